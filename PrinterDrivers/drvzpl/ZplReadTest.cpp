#include "PrinterDrivers/drvzpl/ZplReadTest.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/drvzpl/ZplTexts.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/ini/Profile.h"

using namespace zpltext;

namespace {

constexpr const char* kSection = "ReadTest";

struct Key {
  const char* name;
  const char* missing;
  int notNumber;
  int ZplReadTestSettings::*member;
};
constexpr Key kKeys[] = {
    {"ReadTagId", "0", 0, &ZplReadTestSettings::readTagId},  {"FromBlock", "1", 0, &ZplReadTestSettings::fromBlock},
    {"NoBlocks", "1", 1, &ZplReadTestSettings::noBlocks},    {"xPos", "100", 100, &ZplReadTestSettings::xPos},
    {"yPos", "100", 100, &ZplReadTestSettings::yPos},        {"nFontSize", "20", 100, &ZplReadTestSettings::fontSize},
    {"NoLabels", "1", 1, &ZplReadTestSettings::noLabels},
};

// A whole decimal number, optionally signed; false for anything else.
bool Number(const std::string& text, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end || v < -1000000 || v > 1000000) return false;
  *out = int(v);
  return true;
}


}  // namespace

ZplReadTestSettings ZplReadTestLoad(const std::filesystem::path& ini) {
  ZplReadTestSettings s;
  for (const Key& k : kKeys) {
    const std::string value = plat::ini::Get(ini.string(), kSection, k.name, k.missing);
    if (!Number(value, &(s.*k.member))) s.*k.member = k.notNumber;
  }
  return s;
}

void ZplReadTestSave(const std::filesystem::path& ini, const ZplReadTestSettings& s) {
  for (const Key& k : kKeys) plat::ini::Set(ini.string(), kSection, k.name, std::to_string(s.*k.member));
}

std::string ZplReadTestBlock(const ZplSettings& prefixes, const ZplReadTestSettings& s, int tagType) {
  const std::string f(1, prefixes.formatPrefix);
  const std::string fs = f + "FS";
  std::string out = f + "XA\r\n";
  out += f + "RS" + std::to_string(ZplRfidTagCode(tagType)) + "\r\n";
  out += f + "FO" + std::to_string(s.xPos) + "," + std::to_string(s.yPos);
  out += f + "A0N," + std::to_string(s.fontSize);
  out += f + "FN0" + fs + "\r\n";
  if (s.readTagId)
    out += f + "RI0" + fs + f + "FD \r\n";
  else
    out += f + "RT0," + std::to_string(s.fromBlock) + "," + std::to_string(s.noBlocks) + fs + "\r\n";
  out += f + "PQ" + std::to_string(s.noLabels) + "\r\n";
  out += f + "XZ\r\n";
  return out;
}

ZplReadTestDialog::ZplReadTestDialog(QWidget* owner, std::filesystem::path ini, const ZplSettings& prefixes,
                                     int tagType, std::string port, Message message)
    : DriverDialog(owner, QStringLiteral("READTEST")),
      ini_(std::move(ini)),
      prefixes_(prefixes),
      tagType_(tagType),
      port_(std::move(port)),
      message_(std::move(message)) {
  setWindowTitle(ZplText(IDS_ZPL_RT_HEADING));
  auto* grid = new QGridLayout(this);
  data_ = Add(new QRadioButton(ZplText(IDS_ZPL_RT_READDATA), this), kReadData);
  id_ = Add(new QRadioButton(ZplText(IDS_ZPL_RT_READID), this), kReadId);
  grid->addWidget(data_, 0, 0, 1, 2);
  grid->addWidget(id_, 1, 0, 1, 2);
  int row = 2;
  auto edit = [&](int label, int id) {
    auto* e = Add(new QLineEdit(this), id);
    grid->addWidget(new QLabel(ZplText(label), this), row, 0);
    grid->addWidget(e, row++, 1);
    return e;
  };
  from_ = edit(IDS_ZPL_RT_FROMBLOCK, kFromBlock);
  blocks_ = edit(IDS_ZPL_RT_BLOCKS, kNoBlocks);
  x_ = edit(IDS_ZPL_RT_XPOS, kXPos);
  y_ = edit(IDS_ZPL_RT_YPOS, kYPos);
  font_ = edit(IDS_ZPL_RT_FONTSIZE, kFontSize);
  portEdit_ = edit(IDS_ZPL_RT_PORT, kPort);
  labels_ = edit(IDS_ZPL_RT_LABELS, kNoLabels);
  readPrint_ = Add(new QPushButton(ZplText(IDS_ZPL_RT_READPRINT), this), kReadPrint);
  quit_ = Add(new QPushButton(ZplText(IDS_ZPL_RT_QUIT), this), kQuit);
  grid->addWidget(readPrint_, row, 0);
  grid->addWidget(quit_, row, 1);
}

bool ZplReadTestDialog::OnInitDialog() {
  const ZplReadTestSettings s = ZplReadTestLoad(ini_);
  (s.readTagId ? id_ : data_)->setChecked(true);
  from_->setText(QString::number(s.fromBlock));
  blocks_->setText(QString::number(s.noBlocks));
  x_->setText(QString::number(s.xPos));
  y_->setText(QString::number(s.yPos));
  font_->setText(QString::number(s.fontSize));
  portEdit_->setText(QString::fromStdString(port_));
  labels_->setText(QString::number(s.noLabels));
  Follow();
  return true;
}

bool ZplReadTestDialog::Read(ZplReadTestSettings& s) const {
  s.readTagId = id_->isChecked() ? 1 : 0;
  bool ok = Number(x_->text().toStdString(), &s.xPos) && Number(y_->text().toStdString(), &s.yPos) &&
            Number(font_->text().toStdString(), &s.fontSize) && Number(labels_->text().toStdString(), &s.noLabels);
  const bool from = Number(from_->text().toStdString(), &s.fromBlock);
  const bool blocks = Number(blocks_->text().toStdString(), &s.noBlocks);
  if (!s.readTagId) ok = ok && from && blocks;  // the block numbers count only when data is read
  return ok;
}

bool ZplReadTestDialog::CanReadAndPrint() const {
  ZplReadTestSettings s;
  return !portEdit_->text().trimmed().isEmpty() && Read(s);
}

void ZplReadTestDialog::Follow() {
  const bool blocksShown = !id_->isChecked();
  from_->setVisible(blocksShown);
  blocks_->setVisible(blocksShown);
  readPrint_->setEnabled(CanReadAndPrint());
}

void ZplReadTestDialog::Store() {
  ZplReadTestSettings s = ZplReadTestLoad(ini_);
  ZplReadTestSettings read = s;
  Read(read);  // what is a number is taken, the rest keeps its stored value
  ZplReadTestSave(ini_, read);
}

void ZplReadTestDialog::ReadAndPrint() {
  ZplReadTestSettings s;
  if (!Read(s)) return;
  const std::string port = portEdit_->text().trimmed().toStdString();
  PORT_RECORD* p = PortOpenDefault(port.c_str(), "ReadTest", 1, nullptr, 0);
  if (!p) {
    message_(ZplText(IDS_ZPL_CANNOTOPENPORT) + QString::fromStdString(port), ZplText(IDS_ZPL_ERROR), true);
    return;
  }
  const std::string block = ZplReadTestBlock(prefixes_, s, tagType_);
  PortWriteRaw(p, block.data(), int(block.size()));
  PortRelease(p);
  message_(ZplText(IDS_ZPL_RT_SENT), ZplText(IDS_ZPL_OK), false);
}

void ZplReadTestDialog::accept() {
  Store();
  QDialog::accept();
}

void ZplReadTestDialog::OnCommand(int id, int) {
  switch (id) {
    case kReadPrint:
      ReadAndPrint();
      break;
    case kQuit:
      Store();
      done(QDialog::Rejected);
      break;
    default:
      Follow();
      break;
  }
}
