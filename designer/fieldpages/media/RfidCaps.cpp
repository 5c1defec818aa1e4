#include "designer/fieldpages/media/RfidCaps.h"

#include <QComboBox>
#include <QWidget>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "engine/fields/FldRfid.h"

namespace designer::media {

void RfidDriver::FillTypes(QComboBox* list) const {
  QtDriverList adapter(list);
  printer_.CardTypeList(reinterpret_cast<std::intptr_t>(DriverWindowWord<IDriverList>(&adapter)));
}

int RfidDriver::BlockSize(int type) const { return printer_.RfidBlockSize(type); }

BlockRange RfidDriver::Blocks(int type) const {
  return BlockRange::FromAnswer(printer_.RfidLimits(type));
}

void RfidDriver::PrepareReadTest(QWidget* button) const {
  printer_.RfidWindow(reinterpret_cast<std::intptr_t>(button));
}

bool RfidDriver::ReadTest(const std::string& printerName) const {
  if (printerName.empty()) return false;
  PRNIO_READTEST record{};
  record.tagType = field_.Rf().transponderType;
  record.port = ToPrnWord(printerName.c_str());
  record.owner = ToPrnWord(page_);
  printer_.RfidRecord(reinterpret_cast<std::intptr_t>(&record));
  return true;
}

bool RfidDriver::PositionSettable() const { return printer_.RfidPositionSettable() != 0; }
bool RfidDriver::ChipOffsetSettable() const { return printer_.RfidChipOffsetSettable() != 0; }

int RfidDriver::Ask(Query query) const {
  const std::string text = field_.DataText(field_.Content());
  PRNIO_RFIDENCODE record{};
  field_.FillEncodeRecord(&record, text);
  PrnWord block[3] = {ToPrnWord(&record), static_cast<PrnWord>(query), ToPrnWord(page_)};
  const int answer = printer_.RfidPrePass(reinterpret_cast<std::intptr_t>(block));
  // what the driver may have adjusted, a service panel the transponder position among them
  RfidMembers& rf = field_.Rf();
  rf.firstBlock = record.firstBlock;
  rf.writeProtect = record.writeProtect;
  rf.antennaCentre = record.antennaCentre;
  rf.chipCentre = record.chipCentre;
  return answer;
}

RfidOptionCaps RfidOptionCaps::Read(const RfidDriver& driver) {
  RfidOptionCaps caps;
  caps.position = driver.PositionSettable();
  caps.chipOffset = driver.ChipOffsetSettable();
  caps.retries = OfferedRange::FromAnswer(driver.Ask(RfidDriver::kRetries));
  caps.labelRetriesMax = driver.Ask(RfidDriver::kLabelRetries);
  caps.power = OfferedRange::FromAnswer(driver.Ask(RfidDriver::kPower));
  caps.flags = driver.Ask(RfidDriver::kOptionFlags);
  caps.access = driver.Ask(RfidDriver::kAccess) != 0;
  caps.kill = driver.Ask(RfidDriver::kKill) != 0;
  return caps;
}

}  // namespace designer::media
