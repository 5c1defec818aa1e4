// The RFID field's stored forms: the 693-byte type part (clipboard, merge module record)
// and the 99-byte type part of the binary label file's record.
#include <algorithm>
#include <cstring>

#include "engine/fields/FldRfid.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace rfid {
namespace {

constexpr int kRfidRecordNameChars = 300;
constexpr int kVoidChars = 21;
constexpr std::uint8_t kRfidRecordBackSideBit = 0x80, kLockedBit = 0x10, kPrePrintedBit = 0x01;

enum FileOffset : int {
  kRfidRecordFlags = 14,
  kContentLength = 15,
  kFlags2 = 17,
  kDataType = 18,
  kRfidRecordDbNumber = 20,
  kSourceName = 21,
  kDriverByte = 46,
  kDataFormat = 47,
  kTransponder = 48,
  kFirstBlock = 49,
  kWriteProtect = 50,
  kAntenna = rfid::kFileAntennaOffset,
  kChip = rfid::kFileChipOffset,
  kTagAdjustAt = 64,  // in the zero bytes older writers left: they read back as no adjustment
  kRetries = 76,
  kLabelRetries = 77,
  kPower = 78,
  kAccess = 79,
  kWrite = 83,
  kShowCoding = 87,
  kEpcFields = 88,
  kVoidText = 89,
};
constexpr int kVoidSlot = 10;

void PutWide(std::uint8_t* out, const char16_t* text, int chars) {
  for (int i = 0; i < chars; ++i) plat::PutLe16(out + 2 * i, text[i]);
}
void GetWide(const std::uint8_t* in, char16_t* text, int chars) {
  for (int i = 0; i < chars; ++i) text[i] = plat::Le16(in + 2 * i);
  text[chars - 1] = 0;
}

}  // namespace

void WritePart(std::uint8_t* out, const RfidMembers& m) {
  std::memset(out, 0, kPartBytes);
  out[0] = m.flags;
  out[1] = m.flags2;
  plat::PutLe16(out + 2, m.contentLength);
  out[4] = std::uint8_t(m.dataType);
  out[5] = m.databaseNumber;
  PutWide(out + 6, m.sourceName, kRfidRecordNameChars);
  out[606] = m.driverByte;
  out[607] = m.dataFormat;
  out[608] = m.transponderType;
  out[609] = m.firstBlock;
  out[610] = m.writeProtect;
  out[611] = m.reserved611;
  plat::PutLe32(out + 612, std::uint32_t(m.antennaCentre));
  plat::PutLe32(out + 616, std::uint32_t(m.chipCentre));
  std::memcpy(out + 624, m.reserved624, sizeof m.reserved624);
  out[636] = m.readWriteRetries;
  out[637] = m.labelRetries;
  out[638] = m.power;
  plat::PutLe32(out + 639, m.accessPassword);
  plat::PutLe32(out + 643, m.writePassword);
  out[647] = m.showCodingPos;
  out[648] = m.epcVariableFields;
  PutWide(out + 649, m.voidText, kVoidChars);
  plat::PutLe16(out + 691, std::uint16_t(m.tagAdjust));
}

void ReadPart(const std::uint8_t* in, RfidMembers& m) {
  m.flags = in[0];
  m.flags2 = in[1];
  m.contentLength = plat::Le16(in + 2);
  m.dataType = char(in[4]);
  m.databaseNumber = in[5];
  GetWide(in + 6, m.sourceName, kRfidRecordNameChars);
  m.driverByte = in[606];
  m.dataFormat = in[607];
  m.transponderType = in[608];
  m.firstBlock = in[609];
  m.writeProtect = in[610];
  m.reserved611 = in[611];
  m.antennaCentre = std::int32_t(plat::Le32(in + 612));
  m.chipCentre = std::int32_t(plat::Le32(in + 616));
  std::memcpy(m.reserved624, in + 624, sizeof m.reserved624);
  m.readWriteRetries = in[636];
  m.labelRetries = in[637];
  m.power = in[638];
  m.accessPassword = plat::Le32(in + 639);
  m.writePassword = plat::Le32(in + 643);
  m.showCodingPos = in[647];
  m.epcVariableFields = in[648];
  GetWide(in + 649, m.voidText, kVoidChars);
  m.tagAdjust = std::int16_t(plat::Le16(in + 691));
}

void WriteFileRecord(std::uint8_t* part, const RfidMembers& m, const tagFIELD& f, unsigned codePage) {
  std::memset(part + kRfidRecordFlags, 0, kFileRecordBytes - kRfidRecordFlags);
  part[kRfidRecordFlags] =
      std::uint8_t((m.flags & ~kRfidRecordBackSideBit) | (f.backSide ? kRfidRecordBackSideBit : 0));
  plat::PutLe16(part + kContentLength, m.contentLength);
  part[kFlags2] = std::uint8_t((m.flags2 & ~(kLockedBit | kPrePrintedBit)) | (f.locked ? kLockedBit : 0) |
                               (f.prePrinted ? kPrePrintedBit : 0));
  plat::PutLe16(part + kDataType, std::uint8_t(m.dataType));
  part[kRfidRecordDbNumber] = m.databaseNumber;
  // a name that does not fit is the caller's long data; its slot gets the header
  const std::string name = plat::FromUtf16(m.sourceName, codePage);
  if (name.size() <= 25 && std::char_traits<char16_t>::length(m.sourceName) < 26)
    std::memcpy(part + kSourceName, name.data(), name.size());
  part[kDriverByte] = m.driverByte;
  part[kDataFormat] = m.dataFormat;
  part[kTransponder] = m.transponderType;
  part[kFirstBlock] = m.firstBlock;
  part[kWriteProtect] = m.writeProtect;
  plat::PutLe32(part + kAntenna, std::uint32_t(m.antennaCentre));
  plat::PutLe32(part + kChip, std::uint32_t(m.chipCentre));
  part[kRetries] = m.readWriteRetries;
  part[kLabelRetries] = m.labelRetries;
  part[kPower] = m.power;
  plat::PutLe32(part + kAccess, m.accessPassword);
  plat::PutLe32(part + kWrite, m.writePassword);
  part[kShowCoding] = m.showCodingPos;
  part[kEpcFields] = m.epcVariableFields;
  plat::PutLe16(part + kTagAdjustAt, std::uint16_t(m.tagAdjust));
  const std::string voidText = plat::FromUtf16(m.voidText, codePage);
  std::memcpy(part + kVoidText, voidText.data(), std::min<std::size_t>(voidText.size(), kVoidSlot));
}

void ReadFileRecord(const std::uint8_t* part, RfidMembers& m, tagFIELD& f, unsigned codePage) {
  auto slot = [part](int offset, int size) {
    const char* p = reinterpret_cast<const char*>(part + offset);
    return std::string(p, std::find(p, p + size, '\0'));
  };
  f.backSide = (part[kRfidRecordFlags] & kRfidRecordBackSideBit) ? 1 : 0;
  m.flags = std::uint8_t(part[kRfidRecordFlags] & ~kRfidRecordBackSideBit);
  m.contentLength = plat::Le16(part + kContentLength);
  f.locked = (part[kFlags2] & kLockedBit) ? 1 : 0;
  f.prePrinted = (part[kFlags2] & kPrePrintedBit) ? 1 : 0;
  m.flags2 = std::uint8_t(part[kFlags2] & ~(kLockedBit | kPrePrintedBit));
  m.dataType = char(plat::Le16(part + kDataType));
  m.databaseNumber = part[kRfidRecordDbNumber];
  std::fill(std::begin(m.sourceName), std::end(m.sourceName), u'\0');
  if (plat::Le32(part + kSourceName) != 0x12345678u) {
    const std::u16string name = plat::ToUtf16(slot(kSourceName, 25), codePage);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kRfidRecordNameChars - 1), m.sourceName);
  }
  m.driverByte = part[kDriverByte];
  m.dataFormat = part[kDataFormat];
  m.transponderType = part[kTransponder];
  m.firstBlock = part[kFirstBlock];
  m.writeProtect = part[kWriteProtect];
  m.antennaCentre = std::int32_t(plat::Le32(part + kAntenna));
  m.chipCentre = std::int32_t(plat::Le32(part + kChip));
  m.readWriteRetries = part[kRetries];
  m.labelRetries = part[kLabelRetries];
  m.power = part[kPower];
  m.accessPassword = plat::Le32(part + kAccess);
  m.writePassword = plat::Le32(part + kWrite);
  m.showCodingPos = part[kShowCoding];
  m.epcVariableFields = part[kEpcFields];
  std::fill(std::begin(m.voidText), std::end(m.voidText), u'\0');
  const std::u16string voidText = plat::ToUtf16(slot(kVoidText, kVoidSlot), codePage);
  std::copy_n(voidText.begin(), std::min<std::size_t>(voidText.size(), kVoidChars - 1), m.voidText);
  m.tagAdjust = std::int16_t(plat::Le16(part + kTagAdjustAt));
}

}  // namespace rfid
