#include "designer/fieldpages/content/GraphicPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/DatabaseQuestion.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/PicturePaths.h"
#include "designer/labeldialogs/DitherSetup.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/MoreBitmap.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/DataTypeCombo.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kItemFile = 0, kItemDb1 = 1, kItemDb2 = 2;
// The picture's yes/no controls; the mirror box has a rule in Fill, the placeholder box
// (which only a database picture has) is the page's rule altogether.
constexpr PageRow kFlagRows[] = {
    {.control = 1599, .caption = engtext::IDS_INVERSE, .kind = ControlKind::Check, .property = graphicprop::kGpInverse},
    {.control = 1453, .caption = engtext::IDS_MIRROR, .kind = ControlKind::Check, .property = graphicprop::kGpMirror},
};
constexpr int kColumnChars = 299, kPathChars = 300;

bool Mono(const BITMAP& bm) { return bm.bmPlanes == 1 && bm.bmBitsPixel == 1; }
using ui::Q;

}  // namespace

CPrpFldGraphicPage::CPrpFldGraphicPage(FieldEditSession& session, const DialogHost& host)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host) {
  auto* grid = new QGridLayout(this);
  int row = AddNameRows(grid, this, host_, &source_, 2);
  path_ = Named(new QLineEdit(this), 2105);
  path_->setEnabled(false);  // shown, not typed
  path_->setMaxLength(kPathChars);
  grid->addWidget(path_, row++, 0, 1, 3);
  columnCaption_ = Named(new QLabel(host_.QText(engtext::IDS_AUTINF_DATABASEFIELD), this), 2111);
  column_ = Named(new QComboBox(this), 1570);
  column_->setEditable(true);
  grid->addWidget(columnCaption_, row, 0);
  grid->addWidget(column_, row++, 1, 1, 2);
  getData_ = Named(new QPushButton(host_.QText(engtext::IDS_DATABASEGETDATA), this), 1573);
  import_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNIMPORTIMAGE), this), 2104);
  more_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNMOREBITMAP), this), 1116);
  dither_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNDITHERING), this), 7312);
  grid->addWidget(getData_, row, 0);
  grid->addWidget(import_, row, 1);
  grid->addWidget(more_, row++, 2);
  grid->addWidget(dither_, row++, 0);
  placeholder_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKDISPLAYPLACEHOLDERBITMAPWHENNOBIT), this), 1115);
  inverse_ = static_cast<QCheckBox*>(BuildRow(this, kFlagRows[0], host_));
  mirror_ = static_cast<QCheckBox*>(BuildRow(this, kFlagRows[1], host_));
  for (QCheckBox* box : {placeholder_, inverse_, mirror_}) grid->addWidget(box, row++, 0, 1, 3);
  auto* group = Named(new QGroupBox(host_.QText(engtext::IDS_COLOR), this), 3800);
  auto* groupLayout = new QGridLayout(group);
  swatch_ = Named(new ui::SwatchButton(group), 3801);
  groupLayout->addWidget(swatch_, 0, 0);
  colourGroup_ = group;
  grid->addWidget(group, row++, 0, 1, 3);
  grid->setRowStretch(row, 1);

  connect(source_, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (!Initialising()) SourceChanged(item);
  });
  connect(column_, &QComboBox::textActivated, this, [this](const QString& text) {
    if (!Initialising()) ColumnChosen(text);
  });
  connect(import_, &QPushButton::clicked, this, [this] { ImportImage(); });
  connect(dither_, &QPushButton::clicked, this, [this] { Dithering(); });
  connect(more_, &QPushButton::clicked, this, [this] { MoreBitmap(); });
  connect(getData_, &QPushButton::clicked, this, [this] {
    const int kind = Item() == kItemDb1 ? 1 : 2;
    Copy().Graphic().databaseNumber = std::uint8_t(kind);
    // the current record shown; its value has no place on this page
    LabelRecordSource records(session_.Label());
    CDlgShowDBData dialog(host_, records, this);
    dialog.database = kind;
    dialog.owner = this;
    RunDialog(dialog);
  });
  connect(swatch_, &QPushButton::clicked, this, [this] {
    CFldGraphic& copy = Copy();
    const int chosen = ChooseColourIndex(this, copy, copy.GetPrinterHeadNumber(), false, host_);
    if (chosen >= 0) copy.SetPrinterHeadNumber(BYTE(chosen));
    ColourRule();
  });
}

CFldGraphic& CPrpFldGraphicPage::Copy() const { return static_cast<CFldGraphic&>(session_.Copy()); }
int CPrpFldGraphicPage::Item() const { return source_->currentIndex(); }

void CPrpFldGraphicPage::Fill() {
  CFldGraphic& copy = Copy();
  GraphicMembers& g = copy.Graphic();
  const std::pair<int, int> items[] = {
      {engtext::IDS_FLDFIXED, kItemFile}, {engtext::IDS_EXTERNAL, kItemDb1}, {engtext::IDSR_CONNECTIONS, kItemDb2}};
  for (const auto& [text, item] : items) source_->AddDataType(host_.QText(text), item);
  if (session_.IsNew()) {
    g.ditherOption = 0;
    g.brightness = 0;
  }
  path_->setText(Q(g.imageName));
  const bool database = g.dataSource == kDataDatabase || g.dataSource == kDataDatabase2;
  const int item = database ? (g.databaseNumber == 1 ? kItemDb1 : kItemDb2) : kItemFile;
  source_->setCurrentIndex(item);
  if (database) {
    FillFieldNameCombo(session_.Label(), this, 1570, kDataDatabase, g.dbFieldName, item == kItemDb1 ? 1 : 2,
                       FieldNameSources{{}, DatabaseNames(session_.Label())});
    column_->setEditText(Q(g.dbFieldName));
  }
  getData_->setEnabled(database);
  column_->setEnabled(database);
  FillRows(*this, kFlagRows, copy);
  // rule: a picture is shown mirrored only while the setup allows mirroring
  if (!host_.State().setup.Data().EnableMirror) mirror_->setChecked(false);
  // rule: the placeholder stands in for a database picture only
  placeholder_->setChecked(database && PropertyNumber(copy, graphicprop::kGpUsePlaceholder) == 1);
  SourceControlRule();
  DitherRule();
  ColourRule();
}

void CPrpFldGraphicPage::SourceControlRule() {
  const bool database = Item() == kItemDb1 || Item() == kItemDb2;
  for (QWidget* w : std::initializer_list<QWidget*>{columnCaption_, column_, getData_, placeholder_})
    w->setVisible(database);
  import_->setVisible(!database);
}

void CPrpFldGraphicPage::DitherRule() {
  HBITMAP picture = Copy().Picture();
  BITMAP bm{};
  const bool hasPicture = picture && GetObject(picture, sizeof bm, &bm);
  const bool colourPrinter = LabelPrinter(session_.Label()).ColourPrinter() != 0;
  dither_->setVisible(hasPicture && !Mono(bm) && !colourPrinter);
}

void CPrpFldGraphicPage::ColourRule() {
  CFldGraphic& copy = Copy();
  const std::size_t colours = FieldPalette(session_, 1).size();
  HBITMAP picture = copy.Picture();
  BITMAP bm{};
  const bool mono = picture && GetObject(picture, sizeof bm, &bm) && Mono(bm);
  colourGroup_->setVisible(mono && colours > 1);
  swatch_->setVisible(mono && colours > 1);
  if (!copy.CanFieldHaveColorValueAsRGB()) copy.Record().colorMarker = 0;
  swatch_->SetFill(IndexColour(copy, copy.GetPrinterHeadNumber(), false));
}

SIZE CPrpFldGraphicPage::PictureSize() const {
  const BITMAP& bm = Copy().Graphic().description;
  POINT size{bm.bmWidth, bm.bmHeight};
  session_.Label().ConvertXYfromPixelToMM10(&size);
  return SIZE{size.x, size.y};
}

bool CPrpFldGraphicPage::LoadPicture(const std::u16string& path, bool keepSize) {
  CFldGraphic& copy = Copy();
  CLabel& label = session_.Label();
  CWorkspace* ws = label.GetWorkspace();
  HBITMAP picture = label.GraphUtils().LoadGraphicFile(path, ws ? &ws->Jpg() : nullptr);
  if (!picture) {
    host_.Error(host_.Text(engtext::IDS_READIMAGE), window());
    return false;
  }
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  if (LabelPrinter(label).ColourPrinter() == 0 && !Mono(bm)) {
    CDlgDitherSetup dialog(copy.Graphic().ditherOption, copy.Graphic().brightness, picture, label, host_, this);
    RunDialog(dialog);
  }
  if (host_.State().setup.Data().LimitBitmapSize)
    if (HBITMAP limited = copy.PossiblyMakeNewLimitedBitmapSize(picture)) {
      DeleteObject(picture);
      picture = limited;
    }
  copy.SetPicture(picture);
  if (!keepSize) {
    const SIZE size = PictureSize();
    RECT& box = copy.Record().box;
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
  }
  DitherRule();
  ColourRule();
  return true;
}

void CPrpFldGraphicPage::ImportImage() {
  const QString chosen = Dialogs().choosePicture ? Dialogs().choosePicture(this, path_->text())
                                                 : QFileDialog::getOpenFileName(this, QString(), path_->text());
  if (chosen.isEmpty()) return;
  CFldGraphic& copy = Copy();
  const RECT box = copy.Record().box;
  if (!LoadPicture(chosen.toStdU16String(), false)) return;
  copy.Record().box = box;
  path_->setText(chosen);
  fixedtext::Store(copy.Graphic().imageName, chosen.toStdU16String());
  // a landscape picture in a portrait box (or the other way round) is turned to fit it
  const BITMAP& bm = copy.Graphic().description;
  const long boxW = box.right - box.left, boxH = box.bottom - box.top;
  if (boxH > 0 && bm.bmHeight > 0) {
    const long boxRatio = 1000 * boxW / boxH, pictureRatio = 1000L * bm.bmWidth / bm.bmHeight;
    if ((boxRatio < 800 && pictureRatio > 1200) || (boxRatio > 1200 && pictureRatio < 800)) {
      HBITMAP turned = CGraphUtils::CopyBitmap(copy.Picture());
      for (int i = 0; i < 3 && turned; ++i) turned = CRotate::RotateGivenBitmap(turned);
      if (turned) copy.SetPicture(turned);
    }
  }
  ColourRule();
}

void CPrpFldGraphicPage::Dithering() {
  CFldGraphic& copy = Copy();
  HBITMAP working = CGraphUtils::CopyBitmap(copy.Picture());
  if (!working) return;
  CDlgDitherSetup dialog(copy.Graphic().ditherOption, copy.Graphic().brightness, working, session_.Label(), host_,
                         this);
  if (RunDialog(dialog) == QDialog::Accepted) {
    copy.SetPicture(working);
  } else {
    DeleteObject(working);
  }
  DitherRule();
  ColourRule();
}

void CPrpFldGraphicPage::MoreBitmap() {
  CFldGraphic& copy = Copy();
  auto* field = dynamic_cast<CFldGraphic*>(&session_.Field());
  CMoreBitmap dialog(
      &copy, field, &session_.Label(), [this](int n) { return host_.Text(n); }, {}, this);
  // what the dialog gives goes into the copy; the sheet stays open for the other pages
  RunDialog(dialog);
  DitherRule();
  ColourRule();
}

void CPrpFldGraphicPage::SourceChanged(int item) {
  CFldGraphic& copy = Copy();
  GraphicMembers& g = copy.Graphic();
  if (item == kItemFile) {
    placeholder_->setChecked(false);
    g.dataSource = kDataFixed;
    SourceControlRule();
    if (path_->text().isEmpty()) {
      const QString chosen =
          Dialogs().choosePicture ? Dialogs().choosePicture(this, QString()) : QFileDialog::getOpenFileName(this);
      if (!chosen.isEmpty() && LoadPicture(chosen.toStdU16String(), true)) {
        path_->setText(chosen);
        fixedtext::Store(g.imageName, chosen.toStdU16String());
      }
    }
    return;
  }
  const int kind = item == kItemDb1 ? 1 : 2;
  g.dataSource = kDataDatabase;
  g.databaseNumber = std::uint8_t(kind);
  SourceControlRule();
  path_->clear();
  LabelRecordSource records(session_.Label());
  if (OpenOrAskDBconnection(records, host_, this, kind) == 0) {
    // the database is given up: back to a picture file
    g.dataSource = kDataFixed;
    g.databaseNumber = 0;
    const QSignalBlocker blocker(source_);
    source_->setCurrentIndex(kItemFile);
    SourceControlRule();
    return;
  }
  column_->clear();
  column_->setEnabled(true);
  getData_->setEnabled(true);
  FillFieldNameCombo(session_.Label(), this, 1570, kDataDatabase, u"", kind,
                     FieldNameSources{{}, DatabaseNames(session_.Label())});
  column_->setEditText(QString());
}

void CPrpFldGraphicPage::ColumnChosen(const QString& column) {
  const int kind = Item() == kItemDb1 ? 1 : Item() == kItemDb2 ? 2 : 0;
  std::u16string value;
  if (!kind || !DatabaseValue(session_.Label(), kind, column.toStdU16String(), value)) return;
  path_->setText(Q(value).left(kPathChars));
  fixedtext::Store(Copy().Graphic().imageName, value);
}

std::optional<ui::Refusal> CPrpFldGraphicPage::LoadDatabasePicture() {
  CFldGraphic& copy = Copy();
  const std::u16string value = path_->text().left(kPathChars).toStdU16String();
  const std::filesystem::path folder(
      QString::fromStdU16String(host_.State().setup.Data().GraphicDirectory).toStdString());
  QString why;
  std::optional<std::filesystem::path> file = DatabasePicturePath(folder, value, host_, why);
  if (file && !CheckPictureFile(*file, host_, why)) file.reset();
  // a value that may not be read leaves the placeholder; the column is still stored
  if (!file) {
    host_.Error(why.toStdU16String(), window());
    return std::nullopt;
  }
  const std::u16string whole = QString::fromStdString(file->string()).toStdU16String();
  if (!LoadPicture(whole, !session_.IsNew())) return std::nullopt;
  // the whole path when it fits the record, else the value inside the graphics folder
  fixedtext::Store(copy.Graphic().imageName, whole.size() < kGraphicImageNameChars ? whole : value);
  return std::nullopt;
}

std::optional<ui::Refusal> CPrpFldGraphicPage::Apply() {
  CFldGraphic& copy = Copy();
  GraphicMembers& g = copy.Graphic();
  ColourRule();
  const int item = Item();
  const bool database = item == kItemDb1 || item == kItemDb2;
  const std::u16string column = column_->currentText().left(kColumnChars).toStdU16String();
  if (database && column.empty())
    return ui::Refusal{host_.QText(engtext::IDS_MSG_CHOOSEPICTURECOLUMN), column_};
  g.dataSource = database ? kDataDatabase : kDataFixed;
  if (database) g.databaseNumber = std::uint8_t(item == kItemDb1 ? 1 : 2);
  ApplyRows(*this, kFlagRows, copy);
  SetPropertyNumber(copy, graphicprop::kGpUsePlaceholder, database && placeholder_->isChecked());
  if (database) {
    fixedtext::Store(g.dbFieldName, column);
    if (!path_->text().isEmpty()) return LoadDatabasePicture();
    return std::nullopt;
  }
  if (copy.Picture() && session_.IsNew()) {
    const SIZE size = PictureSize();
    RECT& box = copy.Record().box;
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
  }
  return std::nullopt;
}

}  // namespace designer
