#include "designer/shell/LabelViewDrop.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

#include "designer/shell/FieldBlock.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/util/WideText.h"
#include "platform/event/Beep.h"
#include "platform/gdi/Gdi.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

namespace designer {
namespace {

PictureDitherQuestion& DitherQuestion() {
  static PictureDitherQuestion question;
  return question;
}

bool IsMonochrome(HBITMAP picture) {
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  return bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
}

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return s;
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

bool BackSideOnly(CLabel& label) {
  const std::uint32_t flags = label.Record().flags;
  return (flags & 0x1C) == 0x14;
}

}  // namespace

void SetPictureDitherQuestion(PictureDitherQuestion question) { DitherQuestion() = std::move(question); }

bool InsertPictureField(COVNView& view, HBITMAP picture, const std::u16string& path, std::optional<POINT> at) {
  CLabel* label = view.Label();
  if (!picture || !label) {
    if (picture) DeleteObject(picture);
    MessageBeep(0);
    return false;
  }
  std::uint8_t mode = 0, brightness = 0;
  bool dithered = false;
  if (!label->GetPrinterName(nullptr, subcode::ColourPrinter, 0) && !IsMonochrome(picture) && DitherQuestion()) {
    dithered = DitherQuestion()(*label, picture, mode, brightness);
  }
  view.Document().SetModifiedFlag(true);
  auto* field = new CFldGraphic(label);
  const std::u16string name = path.substr(std::min(path.size(), path.find_last_of(u"/\\") + 1));
  ovn::CopyStringW(field->Graphic().imageName, name.c_str(), kGraphicImageNameChars);
  if (BackSideOnly(*label)) field->MoveFieldToSide(1);
  if (dithered) {
    field->Graphic().ditherOption = mode;
    field->Graphic().brightness = brightness;
  }
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  const double ppt = view.PixelsPerTenth();
  int w = std::max(1, int(bm.bmWidth / ppt + 0.5)), h = std::max(1, int(bm.bmHeight / ppt + 0.5));
  const bool turned = (label->Extra().viewRotation & 1) != 0;
  const int labelW = turned ? label->Record().height : label->Record().width;
  const int labelH = turned ? label->Record().width : label->Record().height;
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
  const std::u16string ext = Lower(path.substr(dot + 1));
  // labels open; a template opens as a new, unnamed label made from it
  if (ext == u"lbl" || ext == u"lblu" || ext == u"lbld" || ext == u"lbtu" || ext == u"lbtd") {
    const LabelFileKind kind = GetLabelFileKind(path, hub.State().workspace.SqlEngine());
    if (kind != kKindRefused) hub.OpenLabelDocument(path, kind == kKindTemplate ? kKindNewFromTemplate : kind);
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
  const bool turned = (label->Extra().viewRotation & 1) != 0;
  const int labelW = turned ? label->Record().height : label->Record().width;
  const int labelH = turned ? label->Record().width : label->Record().height;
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
  if (BackSideOnly(*label)) added->MoveFieldToSide(1);
  added->Record().box = fieldblock::PlaceDropped(at, std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy), labelW, labelH);
  label->AddField(added, 1, 1);
  view.LabelChanged();
  return added;
}
}  // namespace

bool DropText(COVNView& view, POINT at, const std::u16string& text) { return AddDroppedText(view, at, text) != nullptr; }

bool DropDatabaseName(COVNView& view, POINT at, const std::u16string& payload) {
  // "::", the source digit (1 the label's database, 0 the database server program), the name
  if (payload.size() < 4 || payload.rfind(u"::", 0) != 0 || (payload[2] != u'0' && payload[2] != u'1')) return false;
  const std::u16string name = payload.substr(3);
  if (name.size() >= std::size_t(kDataNameChars) || name.find_first_of(u"\r\n") != std::u16string::npos) return false;
  auto* field = dynamic_cast<CFldText*>(AddDroppedText(view, at, name));
  if (!field) return false;
  CLabel* label = view.Label();
  field->Text().dataSource = kDataDatabase;
  field->Text().databaseNumber = payload[2] == u'1' ? 2 : 1;
  ovn::CopyStringW(field->Text().dataName, name.c_str(), kDataNameChars);
  label->DoRefreshLabel(-1);
  view.LabelChanged();
  return true;
}

bool AcceptsDrop(COVNView& view, const QMimeData* mime) {
  if (!mime || !view.Label() || view.Document().Hub().EditLock()) return false;
  return mime->hasUrls() || mime->hasText();
}

void Drop(COVNView& view, const QMimeData* mime, QPoint viewportPoint) {
  if (!AcceptsDrop(view, mime)) return;
  const POINT at = view.ViewToLabel(viewportPoint);
  std::vector<std::u16string> files;
  std::u16string text;
  if (mime->hasUrls()) {
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdU16String());
  } else {
    text = mime->text().toStdU16String();
  }
  // a name dragged from the database pane binds a field to it rather than becoming text
  const bool database = text.rfind(u"::", 0) == 0;
  // the work is done after the drop has returned to the dragging program
  QPointer<COVNView> guard(&view);
  QTimer::singleShot(0, &view, [guard, at, database, files = std::move(files), text = std::move(text)] {
    if (!guard) return;
    for (const std::u16string& f : files) DropFile(*guard, at, f);
    if (database) DropDatabaseName(*guard, at, text);
    else if (!text.empty() && DropText(*guard, at, text)) guard->Document().SetModifiedFlag(true);
  });
}

}  // namespace designer
