#include "PrinterDrivers/drvcoder/CoderParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QApplication>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "platform/module/Export.h"

namespace {

constexpr int kFontNameRole = Qt::UserRole, kFontUnicodeRole = Qt::UserRole + 1;

QListWidgetItem* FontItem(const CoderPageFont& f) {
  const QString name = QString::fromStdString(f.name);
  auto* item = new QListWidgetItem(QStringLiteral("%1\t%2").arg(f.unicode ? QStringLiteral("x") : QStringLiteral(" "), name));
  item->setData(kFontNameRole, name);
  item->setData(kFontUnicodeRole, f.unicode);
  return item;
}

void ShowEdit(QLineEdit* edit, const std::string& text, bool visible) {
  if (!edit->hasFocus()) edit->setText(QString::fromStdString(text));
  edit->setVisible(visible);
}

}  // namespace

CoderFontDialog::CoderFontDialog(QWidget* parent, const CoderPageFont& font) : DriverDialog(parent, "FONTCHANGE") {
  setWindowTitle(CoderScreenText(IDS_FONTCHANGE_TITLE));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(CoderScreenText(IDS_FONTCHANGE_NAME), this));
  name_ = Add(new QLineEdit(QString::fromStdString(font.name), this), kName);
  layout->addWidget(name_);
  unicode_ = Add(new QCheckBox(CoderScreenText(IDS_FONTCHANGE_UNICODE), this), kUnicode);
  unicode_->setChecked(font.unicode);
  layout->addWidget(unicode_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(CoderScreenText(IDS_OK), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QString::number(kOk));
  ok_->setEnabled(!font.name.empty());
  buttons->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!name_->text().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

CoderPageFont CoderFontDialog::Font() const { return {name_->text().toStdString(), unicode_->isChecked()}; }

void CoderFontDialog::OnCommand(int id, int) {
  if (id == kName) ok_->setEnabled(!name_->text().isEmpty());
}

CoderParamsPage::CoderParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(CoderScreenText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 3);
    return c;
  };
  auto withEdit = [&](int text, int id, int editId, int length, QLineEdit** edit) {
    auto* c = Add(new QCheckBox(CoderScreenText(text), this), id);
    grid->addWidget(c, row, 0);
    *edit = Add(new QLineEdit(this), editId);
    (*edit)->setMaxLength(length);
    grid->addWidget(*edit, row++, 1);
    return c;
  };
  continuous_ = check(IDS_PARAMS_CONTINUOUS, kContinuous);
  multiple_ = check(IDS_PARAMS_MULTIPLE, kMultiple);
  noDelay_ = check(IDS_PARAMS_NODELAY, kNoDelay);
  extraDelay_ = check(IDS_PARAMS_EXTRADELAY, kExtraDelay);
  fastBitmap_ = check(IDS_PARAMS_FASTBITMAP, kFastBitmap);
  spooler_ = check(IDS_PARAMS_SPOOLER, kSpooler);
  noRibbonCheck_ = check(IDS_PARAMS_NORIBBON, kNoRibbonCheck);
  shortEscapes_ = check(IDS_PARAMS_SHORTESC, kShortEscapes);
  heat_ = withEdit(IDS_PARAMS_HEAT, kHeat, kHeatEdit, 4, &heatEdit_);
  width_ = withEdit(IDS_PARAMS_WIDTH, kWidth, kWidthEdit, 5, &widthEdit_);
  widthUnit_ = new QLabel(CoderScreenText(IDS_PARAMS_WIDTHUNIT), this);
  widthUnit_->setObjectName(QString::number(kWidthUnit));
  grid->addWidget(widthUnit_, row - 1, 2);
  quantity_ = withEdit(IDS_PARAMS_QUANTITY, kQuantity, kQuantityEdit, 5, &quantityEdit_);
  pad_ = withEdit(IDS_PARAMS_PAD, kPad, kPadEdit, 3, &padEdit_);
  grid->addWidget(new QLabel(CoderScreenText(IDS_PARAMS_FIRMWARE), this), row, 0);
  firmware_ = Add(new QComboBox(this), kFirmware);
  firmware_->addItems({CoderScreenText(IDS_PARAMS_DEFAULT), QStringLiteral("520"), QStringLiteral("600"),
                       QStringLiteral("700")});
  grid->addWidget(firmware_, row++, 1);
  noHeaders_ = check(IDS_PARAMS_NOHEADERS, kNoHeaders);
  extendedLength_ = check(IDS_PARAMS_EXTLENGTH, kExtendedLength);
  old_ = check(IDS_PARAMS_OLDTT53, kOld);
  lineBreaks_ = check(IDS_PARAMS_LINEBREAKS, kLineBreaks);
  counterLabel_ = new QLabel(CoderScreenText(IDS_PARAMS_COUNTER), this);
  grid->addWidget(counterLabel_, row, 0);
  counter_ = Add(new QComboBox(this), kCounter);
  counter_->addItems(CoderScreenTextList({IDS_PARAMS_NORMAL, IDS_PARAMS_TRIGGER, IDS_PARAMS_RESET}));
  grid->addWidget(counter_, row++, 1);
  auto* box = new QGroupBox(CoderScreenText(IDS_PARAMS_FONTS), this);
  box->setObjectName(QString::number(kFontsGroup));
  fontsBox_ = box;
  auto* fontsLayout = new QGridLayout(box);
  fontsLayout->addWidget(new QLabel(CoderScreenText(IDS_PARAMS_UNICODE), box), 0, 0);
  fontsLayout->addWidget(new QLabel(CoderScreenText(IDS_PARAMS_NAME), box), 0, 1);
  fonts_ = Add(new QListWidget(box), kFonts);
  fontsLayout->addWidget(fonts_, 1, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  add_ = Add(new QPushButton(CoderScreenText(IDS_PARAMS_ADD), box), kAddFont);
  change_ = Add(new QPushButton(CoderScreenText(IDS_PARAMS_CHANGE), box), kChangeFont);
  delete_ = Add(new QPushButton(CoderScreenText(IDS_PARAMS_DELETE), box), kDeleteFont);
  for (QPushButton* b : {add_, change_, delete_}) buttons->addWidget(b);
  fontsLayout->addLayout(buttons, 1, 2);
  grid->addWidget(box, row++, 0, 1, 3);
  askFont = [this](CoderPageFont& font, bool) {
    CoderFontDialog d(this, font);
    d.Start();
    if (d.exec() != QDialog::Accepted) return false;
    font = d.Font();
    return true;
  };
}

bool CoderParamsPage::OnInitDialog() {
  Show();
  Compose(Values());
  return true;
}

CoderPageValues CoderParamsPage::Values() const {
  CoderPageValues v;
  for (int i = 0; i < fonts_->count(); ++i)
    v.fonts.push_back({fonts_->item(i)->data(kFontNameRole).toString().toStdString(),
                       fonts_->item(i)->data(kFontUnicodeRole).toBool()});
  v.fontsVisible = !fontsBox_->isHidden();
  v.pad = pad_->isChecked();
  v.padText = padEdit_->text().toStdString();
  v.quantity = quantity_->isChecked();
  v.quantityText = quantityEdit_->text().toStdString();
  v.width = width_->isChecked();
  v.widthText = widthEdit_->text().toStdString();
  v.heat = heat_->isChecked();
  v.heatText = heatEdit_->text().toStdString();
  v.firmware = firmware_->currentIndex();
  v.extendedLength = extendedLength_->isChecked();
  v.continuous = continuous_->isChecked();
  v.multiple = multiple_->isChecked();
  v.old = old_->isChecked();
  v.noDelay = noDelay_->isChecked();
  v.extraDelay = extraDelay_->isChecked();
  v.fastBitmap = fastBitmap_->isChecked();
  v.spooler = spooler_->isChecked();
  v.noRibbonCheck = noRibbonCheck_->isChecked();
  v.shortEscapes = shortEscapes_->isChecked();
  v.lineBreaks = lineBreaks_->isChecked();
  v.noHeaders = noHeaders_->isChecked();
  v.counter = counter_->currentIndex();
  return v;
}

void CoderParamsPage::SetValues(const CoderPageValues& v) {
  Filling filling(this);
  const int selected = fonts_->currentRow();
  fonts_->clear();
  for (const CoderPageFont& f : v.fonts) fonts_->addItem(FontItem(f));
  if (selected >= 0 && selected < fonts_->count()) fonts_->setCurrentRow(selected);
  fontsBox_->setVisible(v.fontsVisible);
  pad_->setChecked(v.pad);
  ShowEdit(padEdit_, v.padText, v.pad);
  quantity_->setChecked(v.quantity);
  quantity_->setEnabled(v.quantityEnabled);
  ShowEdit(quantityEdit_, v.quantityText, v.quantity);
  width_->setChecked(v.width);
  ShowEdit(widthEdit_, v.widthText, v.width);
  widthUnit_->setVisible(v.width);
  heat_->setChecked(v.heat);
  ShowEdit(heatEdit_, v.heatText, v.heat);
  firmware_->setCurrentIndex(v.firmware);
  extendedLength_->setChecked(v.extendedLength);
  extendedLength_->setEnabled(v.classFourOnly);
  continuous_->setChecked(v.continuous);
  multiple_->setChecked(v.multiple);
  old_->setChecked(v.old);
  old_->setEnabled(v.oldEnabled);
  noDelay_->setChecked(v.noDelay);
  noDelay_->setEnabled(v.noDelayEnabled);
  extraDelay_->setChecked(v.extraDelay);
  extraDelay_->setEnabled(v.extraDelayEnabled);
  fastBitmap_->setChecked(v.fastBitmap);
  spooler_->setChecked(v.spooler);
  noRibbonCheck_->setChecked(v.noRibbonCheck);
  shortEscapes_->setChecked(v.shortEscapes);
  shortEscapes_->setEnabled(v.classFourOnly);
  lineBreaks_->setChecked(v.lineBreaks);
  noHeaders_->setChecked(v.noHeaders);
  noHeaders_->setEnabled(v.classFourOnly);
  counter_->setCurrentIndex(v.counter);
  counter_->setVisible(v.counterVisible);
  counterLabel_->setVisible(v.counterVisible);
  const bool entry = fonts_->currentRow() >= 0;
  change_->setEnabled(entry);
  delete_->setEnabled(entry);
}

void CoderParamsPage::Show() { ShowFrom(Values()); }

void CoderParamsPage::ShowFrom(CoderPageValues v) {
  CoderShowValues(Model().toStdString(), ParameterText().toStdString(), v, listEdited_);
  listEdited_ = false;
  SetValues(v);
}

// The words go into the host's edit, and the controls then show what the words mean.
void CoderParamsPage::Compose(const CoderPageValues& v) {
  SetParameterText(QString::fromStdString(CoderComposeValues(v)));
  ShowFrom(v);
}

void CoderParamsPage::OnCommand(int id, int) {
  CoderPageValues v = Values();
  const int selected = fonts_->currentRow();
  switch (id) {
    case kFonts: {
      const bool entry = selected >= 0;
      change_->setEnabled(entry);
      delete_->setEnabled(entry);
      return;
    }
    case kAddFont:
    case kChangeFont: {
      const bool change = id == kChangeFont;
      if (change && selected < 0) {
        QApplication::beep();
        return;
      }
      CoderPageFont font = change ? v.fonts[std::size_t(selected)] : CoderPageFont{};
      if (!askFont(font, change) || font.name.empty()) return;
      if (change)
        v.fonts[std::size_t(selected)] = font;
      else
        v.fonts.push_back(font);
      listEdited_ = true;
      break;
    }
    case kDeleteFont:
      if (selected < 0) {
        QApplication::beep();
        return;
      }
      v.fonts.erase(v.fonts.begin() + selected);
      listEdited_ = true;
      break;
    case kContinuous:
      if (v.continuous) v.quantity = false;
      break;
    case kNoDelay:
      if (v.noDelay) v.extraDelay = false;
      break;
    default:
      break;
  }
  Compose(v);
}

OVN_EXPORT PrnWord CoderDialogs_ParamsRequest(CoderState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new CoderParamsPage(r); });
}

OVN_EXPORT void CoderDialogs_DropParamsPage(CoderState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
