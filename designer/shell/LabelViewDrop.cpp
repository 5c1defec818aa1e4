#include "designer/shell/LabelViewDrop.h"

#include <memory>

#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <string>
#include <utility>

#include "designer/shell/FieldBlock.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelEdge.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/model/Label.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/util/WideText.h"
#include "platform/event/Beep.h"
#include "platform/gdi/Gdi.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {
namespace {

PictureDitherQuestion& DitherQuestion() {
  static PictureDitherQuestion question;
  return question;
}

ColumnMenuChoice& ColumnChoice() {
  static ColumnMenuChoice choice;
  return choice;
}

constexpr std::uint16_t kMultiLineColumnFont = 16;

// The column's value in the current record: the label's own connection for database 2,
// else database server 1 through the command channel; empty when there is none.
std::u16string ColumnValue(CLabel& label, int database, const std::u16string& column) {
  if (database == 2) {
    std::u16string value;
    label.Db_GetTextData(column.c_str(), value);
    return value;
  }
  std::u16string value;
  ILabelRemoteLink* link = label.GetRemoteLink();
  if (!link || link->RequestData(1, column, value) < 0) return {};
  return value.substr(0, 1000);
}

// The label's default font into a text field's record.
void DefaultFont(CLabel& label, tagLABEL_TEXT& t) {
  unsigned char first = 0;
  unsigned short font = 0, height = 0, width = 0, style = 0, weight = 0;
  char16_t name[kFontNameChars] = {};
  label.GetDefaultFontProperties(first, font, height, width, style, weight, name);
  t.fontId = font;
  t.sizeHeight = height;
  t.sizeWidth = width;
  t.textStyle = style;
  ovn::CopyStringW(t.ttFontName, name, kFontNameChars);
}

bool IsMonochrome(HBITMAP picture) {
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  return bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
}

// Line ends become CR LF; an empty line gets one blank.
std::u16string MultiLineText(const std::u16string& text) {
  std::u16string lines;
  std::u16string out;
  std::u16string line;
  auto end = [&] {
    out += line.empty() ? u" " : line;
    out += u"\r\n";
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      end();
    } else if (c == u'\n') {
      end();
    } else {
      line += c;
    }
  }
  out += line;
  return out;
}

// The text size of dropped text: points from the label's height, as tenths of a millimetre
// with the size mark.
std::uint16_t DroppedTextSize(const CLabel& label) {
  const int points = std::max(8, 22 * int(const_cast<CLabel&>(label).Record().height) / 2500);
  return std::uint16_t(0x4000 | (points * 254 / 72));
}


// A dropped picture's field name: its file name as a field name may be written, with a
// number after it when another field of the label bears that name.
std::u16string PictureFieldName(CLabel& label, const std::u16string& file) {
  const std::u16string base = ui::CEditFieldName::Filter(QString::fromStdU16String(file), ui::CEditFieldName::kName)
                                  .toStdU16String()
                                  .substr(0, kFieldNameChars - 6);
  std::u16string name = base;
  for (int n = 2; !name.empty() && label.FieldNameAlreadyExists(name.c_str()) && n < 10000; ++n) {
    const std::string number = "_" + std::to_string(n);
    name = base + std::u16string(number.begin(), number.end());
  }
  return name;
}

}  // namespace

void SetPictureDitherQuestion(PictureDitherQuestion question) { DitherQuestion() = std::move(question); }

CFldGraphic* NewPictureField(CLabel& label) {
  auto* field = new CFldGraphic(&label);
  if (ShowsBackOnly(label)) field->MoveFieldToSide(1);
  return field;
}

bool InsertPictureField(COVNView& view, HBITMAP picture, const std::u16string& path, std::optional<POINT> at) {
  CLabel* label = view.Label();
  if (!picture || !label) {
    if (picture) DeleteObject(picture);
    MessageBeep(0);
    return false;
  }
  std::uint8_t mode = 0, brightness = 0;
  bool dithered = false;
  if (!label->Printer().ColourPrinter() && !IsMonochrome(picture) && DitherQuestion()) {
    dithered = DitherQuestion()(*label, picture, mode, brightness);
  }
  view.Document().SetModifiedFlag(true);
  CFldGraphic* field = NewPictureField(*label);
  const std::u16string name = path.substr(std::min(path.size(), path.find_last_of(u"/\\") + 1));
  ovn::CopyStringW(field->Graphic().imageName, name.c_str(), kGraphicImageNameChars);
  field->SetFieldName(PictureFieldName(*label, name).c_str());
  if (dithered) {
    field->Graphic().ditherOption = mode;
    field->Graphic().brightness = brightness;
  }
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  const double ppt = view.PixelsPerTenth();
  int w = std::max(1, int(bm.bmWidth / ppt + 0.5)), h = std::max(1, int(bm.bmHeight / ppt + 0.5));
  const auto [labelW, labelH] = ShownLabelSize(*label);
  if (w > labelW && labelW > 0) {
    h = std::max(1, int(std::int64_t(h) * labelW / w));
    w = labelW;
  }
  if (h > labelH && labelH > 0) {
    w = std::max(1, int(std::int64_t(w) * labelH / h));
    h = labelH;
  }
  field->Record().box = at ? fieldblock::PlaceDropped(*at, w, h, labelW, labelH) : RECT{0, 0, w - 1, h - 1};
  field->SetPicture(picture);
  field->OrgBitmapCreate(picture, &field->Record().box, 0);
  label->AddField(field, 1, 1);
  view.LabelChanged();
  return true;
}

void DropFile(COVNView& view, POINT at, const std::u16string& path) {
  CLabel* label = view.Label();
  LabelDocuments& hub = view.Document().Hub();
  if (!label || hub.EditLock()) return;
  const std::size_t dot = path.find_last_of(u'.');
  const std::size_t slash = path.find_last_of(u"/\\");
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) {
    MessageBeep(0);
    return;
  }
  const std::u16string ext = LowerExtension(path);
  // labels open; a template opens as a new, unnamed label made from it
  if (ext == u"lbl" || ext == u"lblu" || ext == u"lbld" || ext == u"lbtu" || ext == u"lbtd") {
    const LabelFileKind kind = GetLabelFileKind(path, hub.State().workspace.SqlEngine());
    hub.OpenDocumentFile(path, kind);
    return;
  }
  static const char16_t* const kPictures[] = {u"bmp", u"jpg", u"pcx", u"msp", u"jif", u"gif"};
  if (std::find(std::begin(kPictures), std::end(kPictures), ext) != std::end(kPictures)) {
    CWorkspace* ws = label->GetWorkspace();
    HBITMAP picture = label->GraphUtils().LoadGraphicFile(path, ws ? &ws->Jpg() : nullptr);
    if (!picture) {
      MessageBeep(0);
      return;
    }
    InsertPictureField(view, picture, path, at);
  }
}

namespace {
CField* AddDroppedText(COVNView& view, POINT at, const std::u16string& text) {
  CLabel* label = view.Label();
  if (!label || text.empty() || view.Document().Hub().EditLock()) return nullptr;
  view.Document().SetModifiedFlag(true);
  const auto [labelW, labelH] = ShownLabelSize(*label);
  const bool single = text.find_first_of(u"\r\n") == std::u16string::npos && text.size() < 301;
  CField* added = nullptr;
  SIZE size{};
  if (single) {
    auto* field = new CFldText(label);
    ovn::CopyStringW(field->Text().ttFontName, u"Arial", kFontNameChars);
    field->Text().sizeHeight = DroppedTextSize(*label);
    field->SetFieldContent(text.c_str(), nullptr);
    if (!field->CalcFieldDimension(text.c_str(), &size)) size = SIZE{field->Record().box.right, field->Record().box.bottom};
    added = field;
  } else {
    auto* field = new CFldMultiLineText(label);
    ovn::CopyStringW(field->MultiText().ttFontName, u"Arial", kMtFontNameChars);
    field->MultiText().fontId = 0;
    field->MultiText().fontIdHigh = 0;
    field->MultiText().heightCode = DroppedTextSize(*label);
    const std::u16string lines = MultiLineText(text);
    field->SetContent(lines);
    size = field->MeasureContent(lines);
    // a text wider or higher than the label is made smaller to fit, as an edit would
    field->resizeIfOverflow(nullptr, &size, label->Extra().viewRotation, lines, nullptr);
    added = field;
  }
  if (ShowsBackOnly(*label)) added->MoveFieldToSide(1);
  added->Record().box = fieldblock::PlaceDropped(at, std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy), labelW, labelH);
  label->AddField(added, 1, 1);
  view.LabelChanged();
  return added;
}
}  // namespace

bool DropText(COVNView& view, POINT at, const std::u16string& text) { return AddDroppedText(view, at, text) != nullptr; }

bool DropDatabaseName(COVNView& view, POINT at, const std::u16string& payload) {
  int database = 0;
  std::vector<std::u16string> columns;
  if (!ReadDroppedColumns(payload, &database, &columns) || columns.size() != 1) return false;
  return NewFieldFromColumn(view, kColumnText, database, columns.front(), at);
}

bool NewFieldFromColumn(COVNView& view, int command, int database, const std::u16string& column, POINT at) {
  CLabel* label = view.Label();
  if (!label || column.empty() || view.Document().Hub().EditLock()) return false;
  // a column's name fits the fields' record and is one line
  if (column.size() >= std::size_t(kDataNameChars) || column.find_first_of(u"\r\n") != std::u16string::npos) return false;
  const auto [labelW, labelH] = ShownLabelSize(*label);
  CField* field = nullptr;
  SIZE size{};
  switch (command) {
    case kColumnText: {
      auto* f = new CFldText(label);
      DefaultFont(*label, f->Text());
      std::u16string value = ColumnValue(*label, database, column);
      if (value.empty()) value = u"?";
      f->SetFieldContent(value.c_str(), nullptr);
      f->Text().dataSource = kDataDatabase;
      if (!f->CalcFieldDimension(value.c_str(), &size)) size = SIZE{f->Record().box.right, f->Record().box.bottom};
      field = f;
      break;
    }
    case kColumnMultiLine: {
      auto* f = new CFldMultiLineText(label);
      f->AddGeneralIntoEditField(1, nullptr);
      f->MultiText().fontId = kMultiLineColumnFont;
      std::u16string value = database == 2 ? ColumnValue(*label, database, column) : std::u16string();
      if (value.empty()) value = u"?";
      f->SetContent(value);
      f->MultiText().dataSource = kDataDatabase;
      size = f->MeasureContent(value);
      field = f;
      break;
    }
    case kColumnBarcode: {
      std::unique_ptr<CField> made(label->GetNewFieldFromType(kFieldBarcode));
      auto* f = dynamic_cast<CFld1DBar*>(made.get());
      if (!f) return false;
      made.release();
      f->AddGeneralIntoEditField(1);
      std::u16string value = ColumnValue(*label, database, column);
      if (value.empty()) value = u"01";
      f->SetFieldContent(value.c_str(), nullptr);
      f->Bar().dataSource = kDataDatabase;
      size = SIZE{f->Record().box.right - f->Record().box.left, f->Record().box.bottom - f->Record().box.top};
      field = f;
      break;
    }
    case kColumnPicture: {
      // no picture now: it comes from the column when the label is drawn
      CFldGraphic* f = NewPictureField(*label);
      f->Graphic().dataSource = kDataDatabase;
      size = SIZE{f->Record().box.right - f->Record().box.left, f->Record().box.bottom - f->Record().box.top};
      field = f;
      break;
    }
    default:
      MessageBeep(0);
      return false;
  }
  field->SetDatabaseNumber(static_cast<BYTE>(database));
  field->SetDatabaseFieldName(column.c_str());
  if (command != kColumnPicture && ShowsBackOnly(*label)) field->MoveFieldToSide(1);
  field->Record().box = fieldblock::PlaceDropped(at, std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy), labelW, labelH);
  view.Document().SetModifiedFlag(true);
  label->AddField(field, 1, 1);
  label->DoRefreshLabel(-1);
  // the field list shows the new field as it shows one the field commands make
  if (const auto& update = view.Document().Hub().Panes().updateFieldTree) update(label);
  view.LabelChanged();
  return true;
}

void SetColumnMenuChoice(ColumnMenuChoice choice) { ColumnChoice() = std::move(choice); }

void ShowDatabaseColumnMenu(COVNView& view, QPoint viewportPoint, int database, const std::u16string& column) {
  LabelDocuments& hub = view.Document().Hub();
  if (!view.Label() || hub.EditLock()) return;
  QMenu menu(&view);
  // a picture column of the label's own database makes only a picture field
  const bool picture = database == 2 && view.Label()->Db_CheckIfBinaryData(column.c_str());
  for (const MenuText& item : hub.State().menus.newFieldCommands) {
    QAction* a = menu.addAction(QString::fromStdU16String(item.text));
    a->setData(item.id);
    a->setEnabled(!picture || item.id == kColumnPicture);
  }
  const QPoint global = view.viewport()->mapToGlobal(viewportPoint);
  int chosen = 0;
  if (ColumnChoice()) {
    chosen = ColumnChoice()(menu, global);
  } else if (QAction* a = menu.exec(global)) {
    chosen = a->data().toInt();
  }
  if (chosen) NewFieldFromColumn(view, chosen, database, column, view.ViewToLabel(viewportPoint));
}

bool ReadDroppedColumns(const std::u16string& text, int* database, std::vector<std::u16string>* columns) {
  if (text.size() < 3 || text.compare(0, 2, u"::") != 0) return false;
  *database = text[2] == u'0' ? 1 : 2;
  columns->clear();
  for (std::size_t at = 3; at < text.size();) {
    const std::size_t end = std::min(text.find(u'\0', at), text.size());
    if (end == at) break;
    columns->push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

bool AcceptsDrop(COVNView& view, const QMimeData* mime) {
  if (!mime || !view.Label() || view.Document().Hub().EditLock()) return false;
  return mime->hasUrls() || mime->hasText();
}

void Drop(COVNView& view, const QMimeData* mime, QPoint viewportPoint) {
  if (!AcceptsDrop(view, mime)) return;
  const POINT at = view.ViewToLabel(viewportPoint);
  std::vector<std::u16string> files, columns;
  std::u16string text;
  int database = 0;
  if (mime->hasUrls()) {
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdU16String());
  } else {
    text = mime->text().toStdU16String();
    // columns dragged from the database pane: each gets its menu rather than becoming text
    if (ReadDroppedColumns(text, &database, &columns)) text.clear();
  }
  // the work is done after the drop has returned to the dragging program
  QPointer<COVNView> guard(&view);
  QTimer::singleShot(0, &view, [guard, at, viewportPoint, database, files = std::move(files),
                                columns = std::move(columns), text = std::move(text)] {
    if (!guard) return;
    for (const std::u16string& f : files) DropFile(*guard, at, f);
    for (const std::u16string& c : columns) ShowDatabaseColumnMenu(*guard, viewportPoint, database, c);
    if (!text.empty() && DropText(*guard, at, text)) guard->Document().SetModifiedFlag(true);
  });
}

}  // namespace designer
