#include "designer/fieldpages/twod/QrCodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <span>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kModelTexts[] = {engtext::IDS_QR_TYPE_MODEL1, engtext::IDS_QR_TYPE_MODEL2, engtext::IDS_QR_TYPE_MICRO};
constexpr int kLevelTexts[] = {engtext::IDS_QR_ERRORLEVEL_L, engtext::IDS_QR_ERRORLEVEL_M, engtext::IDS_QR_ERRORLEVEL_Q,
                               engtext::IDS_QR_ERRORLEVEL_H};
constexpr int kModeTexts[] = {
    engtext::IDS_AUTOMATIC,         engtext::IDS_NUMERIC,           engtext::IDS_FORMCHAR_ALPHANUMERIC,
    engtext::IDS_QR_CHARMODE_8BITS, engtext::IDS_QR_CHARMODE_KANJI, engtext::IDS_MANUAL};
constexpr int kMicro = 2, kLevelQ = 2, kLevelH = 3, kEightBit = 3, kManual = 5;
constexpr std::size_t kManualBytes = 32768;
constexpr char kSegmentLetters[] = {'N', 'A', 'B', 'K'};

// Fills a list with the texts that are not empty, each entry's data its index.
void FillList(QComboBox* list, const DialogHost& host, std::span<const int> texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString text = host.QText(texts[i]);
    if (!text.isEmpty()) list->addItem(text, int(i));
  }
}

void SelectData(QComboBox* list, int value) { list->setCurrentIndex(list->findData(value)); }

std::optional<int> Selected(const QComboBox* list) {
  return list->currentIndex() < 0 ? std::nullopt : std::optional<int>(list->currentData().toInt());
}

}  // namespace

CPrpFldQRCodePage::CPrpFldQRCodePage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                                     QPushButton* okButton)
    : TwoDPage(session, host, {.dialogId = kDialogId, .nativeSymbol = &PrinterQuestions::NativeQrCode, .printerVariable = true},
               okButton),
      dialogs_(std::move(dialogs)) {
  QGridLayout* grid = SettingsGrid();
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXMODEL), this), 0, 0);
  models_ = Named(new QComboBox(this), 4041);
  grid->addWidget(models_, 0, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXERRORCORRECTION), this), 0, 2);
  levels_ = Named(new QComboBox(this), 4042);
  grid->addWidget(levels_, 0, 3);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_QRCODE_CHARACTERMODE), this), 1, 0);
  modes_ = Named(new QComboBox(this), 4043);
  grid->addWidget(modes_, 1, 1);
  hex_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKHEXMODE), this), 4045);
  grid->addWidget(hex_, 1, 2);
  versionCaption_ = Named(new QLabel(host.QText(engtext::IDS_VERSION), this), 4056);
  versions_ = Named(new QComboBox(this), 4046);
  grid->addWidget(versionCaption_, 2, 0);
  grid->addWidget(versions_, 2, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_DATAMAT_TXCELLSIZE), this), 3, 0);
  moduleSize_ = Named(new IntStepper(this), 4040);
  moduleSize_->SetRange(1, 0xFFFF);  // the arrows stop at 1
  grid->addWidget(moduleSize_, 3, 1);
  grid->addWidget(Named(new QLabel(host.QText(engtext::IDS_TXPIXELS), this), 1489), 3, 2);
  inverse_ = Named(new QCheckBox(host.QText(engtext::IDS_INVERSE), this), 1599);
  grid->addWidget(inverse_, 4, 0);
  info_ = Named(new QPushButton(host.QText(engtext::IDS_BTNINFO), this), 4044);
  info_->setEnabled(static_cast<bool>(dialogs_.symbolInformation));
  grid->addWidget(info_, 4, 3);

  connect(models_, &QComboBox::currentIndexChanged, this, [this] {
    if (Initialising()) return;
    ReadPage();
    KeepMicroOffH();
    FillVersions();
    CheckContent();
  });
  connect(levels_, &QComboBox::currentIndexChanged, this, [this] {
    if (Initialising()) return;
    ReadPage();
    KeepMicroOffH();
  });
  connect(modes_, &QComboBox::currentIndexChanged, this, [this] {
    if (Initialising()) return;
    ReadPage();
    if (Selected(modes_) == kManual) ToManualNotation();
    CheckContent();
  });
  connect(hex_, &QCheckBox::clicked, this, [this] { CheckContent(); });
  connect(info_, &QPushButton::clicked, this, [this] { ShowInfo(); });
}

CFldQRCode& CPrpFldQRCodePage::Qr() const { return static_cast<CFldQRCode&>(Copy()); }

TwoDRecord CPrpFldQRCodePage::Record() { return DatamatrixRecord(Qr()); }

void CPrpFldQRCodePage::FillPage() {
  const tagQR_SETTINGS& q = Qr().Qr();
  FillList(levels_, Host(), kLevelTexts);
  FillList(models_, Host(), kModelTexts);
  FillList(modes_, Host(), kModeTexts);
  SelectData(levels_, q.errorLevel);
  SelectData(models_, q.model);
  SelectData(modes_, q.characterMode);
  moduleSize_->SetValue(Qr().Dm().moduleWidth);
  StructuredBox()->setChecked(Qr().Dm().structured != 0);
  FillVersions();
  versions_->setCurrentIndex(q.version < versions_->count() ? q.version : 0);
  hex_->setChecked(q.hexMode != 0);
  inverse_->setChecked(Qr().IsInverse());
  VisibilityRule();
}

void CPrpFldQRCodePage::AfterFill() { CheckContent(); }

void CPrpFldQRCodePage::PrintAsBitmapToggled() { VisibilityRule(); }

void CPrpFldQRCodePage::VisibilityRule() {
  // a printer-drawn symbol is never inverted
  const bool bitmap = PictureOnly({inverse_});
  if (!bitmap) Qr().Dm().symbolFlags &= std::uint8_t(~kDmInverse);
  PrinterVariableRule();
  const bool versions = bitmap || LabelPrinter(Session().Label()).KeepQrOption() != 0;
  versions_->setVisible(versions);
  versionCaption_->setVisible(versions);
  if (!versions) Qr().Qr().version = 0;
}

std::optional<ui::Refusal> CPrpFldQRCodePage::ReadPage() {
  const std::optional<int> size = moduleSize_->Value();
  if (!size || *size <= 0 || (*size & 0xFFFF) == 0)
    return ui::Refusal{Host().QText(engtext::IDS_MSG_MODULESIZENUMBER), moduleSize_};
  const std::optional<int> model = Selected(models_), level = Selected(levels_), mode = Selected(modes_);
  if (!model) return ui::Refusal{Host().QText(engtext::IDS_MSG_NOMODEL), models_};
  if (!level) return ui::Refusal{Host().QText(engtext::IDS_MSG_NOERRORCORRECTION), levels_};
  if (!mode) return ui::Refusal{Host().QText(engtext::IDS_MSG_NOCHARACTERMODE), modes_};
  CFldQRCode& f = Qr();
  f.Dm().moduleWidth = f.Dm().moduleHeight = std::uint16_t(*size & 0xFFFF);
  f.Qr().model = std::uint8_t(*model);
  f.Qr().errorLevel = std::uint8_t(*level);
  f.Qr().characterMode = std::uint8_t(*mode);
  f.Qr().hexMode = *mode == kEightBit && hex_->isChecked() ? 1 : 0;
  f.Dm().symbolFlags = std::uint8_t(inverse_->isChecked() && PrintsAsBitmap() ? f.Dm().symbolFlags | kDmInverse
                                                                              : f.Dm().symbolFlags & ~kDmInverse);
  return std::nullopt;
}

void CPrpFldQRCodePage::KeepMicroOffH() {
  if (Selected(models_) == kMicro && Selected(levels_) == kLevelH) SelectData(levels_, kLevelQ);
}

void CPrpFldQRCodePage::FillVersions() {
  const int kept = std::max(0, versions_->currentIndex());
  const int model = Selected(models_).value_or(1);
  const QSignalBlocker blocker(versions_);
  versions_->clear();
  versions_->addItem(Host().QText(engtext::IDS_AUTOMATIC));
  for (int v = 1; v <= twod::QrVersionCount(model); ++v)
    versions_->addItem(QString::fromStdString(twod::QrVersionText(model, v)));
  versions_->setCurrentIndex(kept < versions_->count() ? kept : 0);
}

void CPrpFldQRCodePage::CheckContent() {
  if (Initialising()) return;
  Qr().Dm().structured = StructuredBox()->isChecked() ? 1 : 0;
  const std::optional<int> mode = Selected(modes_);
  const bool hexShown = mode == kEightBit;
  hex_->setVisible(hexShown);
  if (!hexShown) hex_->setChecked(false);
  std::optional<twod::QrMode> qrMode;
  if (mode) {
    Qr().Qr().characterMode = std::uint8_t(*mode);
    qrMode = static_cast<twod::QrMode>(*mode);
  }
  const std::optional<std::u16string> problem =
      twod::QrContentProblem(ContentText(), qrMode, hexShown && hex_->isChecked(), [this](int n) { return Host().Text(n); });
  SetContentVerdict(problem ? std::optional<ui::Refusal>(ui::Refusal{QString::fromStdU16String(*problem)})
                            : std::nullopt);
}

void CPrpFldQRCodePage::ToManualNotation() {
  const std::u16string content = ContentText();
  if (content.empty()) return;
  // the segments come from 8-bit text: content beyond it stays as typed (and is refused
  // with its reason) rather than changed into other characters
  if (std::any_of(content.begin(), content.end(), [](char16_t c) { return c > 0xFF; })) return;
  std::string bytes;
  for (char16_t c : content.substr(0, kManualBytes)) bytes.push_back(static_cast<char>(c & 0xFF));
  auto block = std::make_unique<tagQR_PARAMDATABLOCK>();
  block->model = Qr().Qr().model;
  block->data = bytes.data();
  block->length = static_cast<std::uint32_t>(bytes.size());
  const int segments = symbols::Encoders().qr.QRCodeMakeDataBlocks(block.get());
  if (segments <= 0) return;
  std::u16string manual;
  for (int i = 0; i < std::min(segments, 200); ++i) {
    const QrSegmentRecord& s = block->segments[i];
    manual += u'>';
    manual += char16_t(kSegmentLetters[std::min<int>(s.mode, 3)]);
    for (std::uint32_t k = 0; k < s.length; ++k) {
      const char16_t c = static_cast<unsigned char>(s.data[k]);
      manual += c;
      if (c == u'>') manual += u'>';
    }
  }
  ShowContent(manual);
}

SIZE CPrpFldQRCodePage::SymbolDots(const std::u16string& content) {
  const CFldQRCode& f = Qr();
  SIZE dots{0, 0};
  symbols::Encoders().qr.QRCodeCalcSize(&dots, f.Dm().moduleWidth, f.Dm().moduleHeight, f.Qr().model,
                                        f.Qr().errorLevel, f.Qr().characterMode, f.Qr().version, 0, content,
                                        f.Dm().structured, f.Qr().hexMode);
  return dots;
}

void CPrpFldQRCodePage::ShowInfo() {
  if (auto refused = ReadPage()) return ui::ShowRefusal(*refused);
  Qr().Dm().structured = StructuredBox()->isChecked() ? 1 : 0;
  Qr().Qr().version = std::uint8_t(std::max(0, versions_->currentIndex()));
  const std::u16string content = ContentText();
  const SIZE dots = SymbolDots(content);
  if (dots.cx <= 0) return ui::ShowNote({Host().QText(engtext::IDS_MSG_NOQRSYMBOL), ContentEdit()});
  POINT size{dots.cx, dots.cy};
  Session().Label().ConvertXYfromPixelToMM10(&size);
  SymbolInformation info;
  info.kind = SymbolInformation::Kind::kQrCode;
  info.widthMm10 = size.x;
  info.heightMm10 = size.y;
  info.data = TypedContent();
  info.structured = StructuredBox()->isChecked();
  if (dialogs_.symbolInformation) dialogs_.symbolInformation(this, info);
}

std::optional<ui::Refusal> CPrpFldQRCodePage::ApplyPage() {
  if (auto refused = ReadPage()) return refused;
  CFldQRCode& f = Qr();
  f.Dm().structured = StructuredBox()->isChecked() ? 1 : 0;
  int version = std::max(0, versions_->currentIndex());
  // a printer that draws the symbol keeps the version only when it takes one
  if (!PrintsAsBitmap() && !LabelPrinter(Session().Label()).KeepQrOption()) version = 0;
  f.Qr().version = std::uint8_t(version);
  if (TypedContent().empty()) return EmptyContent();
  const std::u16string content = ContentText();
  if (auto problem = twod::QrContentProblem(content, static_cast<twod::QrMode>(f.Qr().characterMode), f.Qr().hexMode,
                                            [this](int n) { return Host().Text(n); }))
    return ui::Refusal{QString::fromStdU16String(*problem), ContentEdit()};
  const SIZE dots = SymbolDots(content);
  if (dots.cx <= 0 || dots.cy <= 0)
    return ui::Refusal{Host().QText(engtext::IDS_MSG_NOQRSYMBOLOFSETTINGS),
                       ContentEdit()};
  f.SetContent(content);
  // a new field has no place yet: its box starts at the corner
  if (Session().IsNew()) f.Record().box = RECT{0, 0, 0, 0};
  f.UpdateFieldSizeAfterRefresh(content);
  TakePrinterVariable();
  Session().Label().LastUsed().Keep(LastUsedKind::kQrCode, f.Dm(), f.Qr());
  TakeOtherFieldsExpression();
  TakeDataSource();
  return std::nullopt;
}

}  // namespace designer
