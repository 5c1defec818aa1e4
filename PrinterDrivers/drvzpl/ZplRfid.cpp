// RFID tag writing of the ZPL driver's RFID models, the answers about tag types, the
// read-and-print test, and the lists the driver fills for the host's set-up page.
#include <cstring>
#include <string>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplDialogs.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

constexpr int kTagEpcGen2 = '0';  // tag type 48

struct NamedItem {
  int data;
  const char* text;
};

// The module's string table texts of the set-up lists.
const char* ModuleText(int id) {
  switch (id) {
    case 1000: return " ";
    case 1001: return "ThermTransfer";
    case 1002: return "DirectThermal";
    case 1003: return "Tear Off";
    case 1004: return "Rewind";
    case 1005: return "Peel Off";
    case 1006: return "Cutter";
    case 1007: return "Applicator";
    case 1008: return "Peel Off, No Backfeed";
    case 1018: return "Default";
    case 1019: return "Texas Instrument Tag-it";
    case 1020: return "Philips I-Code";
    case 1021: return "Inside Technologies Picotag 2K";
    case 1022: return "ISO 15693";
    case 1028: return "Default";
    case 1029: return "Gap";
    case 1030: return "Black Mark";
    default: return "";
  }
}

PrnWord FillList(PrnWord list, std::initializer_list<int> texts) {
  for (int id : texts)
    if (!AddDriverListEntry(list, ModuleText(id))) return 0;
  return 1;
}


int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex data: steps of three characters, two hex digits and a separator; each valid pair
// gives one byte.
std::string HexBytes(const char* text) {
  std::string out;
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i + 1 < n; i += 3) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi >= 0 && lo >= 0) out.push_back(char(hi << 4 | lo));
  }
  return out;
}

PrnWord WriteTag(PRNIO_SESSION* s, const PRNIO_RFIDENCODE* record) {
  ZplState& z = State(s);
  if (!record) return 0;
  if (z.ScanPass()) return 1;
  const char* text = FromPrnWord<const char>(record->data);
  if (!text) text = "";
  bool ok = true;
  if (record->tagType == kTagEpcGen2) {
    ok = z.Format("RFW,H,,,A") && z.Format(std::string("FD") + text);
  } else {
    const std::string data = record->hexData ? HexBytes(text) : ZplConvertCharset(z.charSet, text);
    ok = z.Format("RS" + std::to_string(ZplRfidTagCode(record->tagType))) && z.CrLf() &&
         z.Format("WT" + std::to_string(record->firstBlock) + ",0,0," + (record->writeProtect ? "1" : "0") +
                  ",0") &&
         z.Format("FD" + data);
  }
  ok = ok && z.FieldSeparator() && z.CrLf();
  return ok ? 1 : 0;
}

}  // namespace

int ZplRfidTagCode(int tagType) {
  switch (tagType) {
    case 1: return 5;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 1;
  }
}

PrnWord ZplRfidFunction(PRNIO_SESSION* s, int subCode, PrnWord p) {
  ZplState& z = State(s);
  if (subCode == subcode::RfidPrePass) {
    const auto* words = FromPrnWord<const PrnWord>(p);
    if (!words || words[1] != 8) return 0;
    const auto* record = FromPrnWord<const PRNIO_RFIDENCODE>(words[0]);
    return record && record->tagType == kTagEpcGen2 ? 1 : 0;
  }
  const int rfid = z.settings.model->col[ZPL_Rfid];
  if (!rfid) return 0;
  switch (subCode) {
    case subcode::RfidEncode:
      return WriteTag(s, FromPrnWord<const PRNIO_RFIDENCODE>(p));
    case subcode::CardTypeList: {
      const NamedItem hf[] = {{0, ModuleText(1018)}, {1, ModuleText(1022)}, {2, ModuleText(1019)},
                              {3, ModuleText(1020)}, {4, ModuleText(1021)}};
      if (rfid == 1)
        for (const NamedItem& item : hf) AddDriverListEntry(p, item.text, item.data);
      if (rfid == 1 || rfid == 2) AddDriverListEntry(p, "EPC Class 1, Gen 2", kTagEpcGen2);
      return 0;
    }
    case subcode::RfidBlockSize:
      switch (int(p)) {
        case 2:
        case 3: return 4;
        case 4: return 8;
        case kTagEpcGen2: return 2;
        default: return 32;
      }
    case subcode::RfidLimits:
      switch (int(p)) {
        case 2: return 0x70000;
        case 3: return 0xF0003;
        case 4: return 0x1F0002;
        case kTagEpcGen2: return 0x70002;
        default: return 0xFF0000;
      }
    case subcode::RfidRecord:
      return ZplRunReadTest(z, FromPrnWord<const PRNIO_READTEST>(p));
    case subcode::RfidWindow:
      if (p && ZplShowHostWindow(p)) z.rfidWindow = p;
      return 0;
    default:
      return 0;
  }
}

PrnWord ZplSetupList(int subCode, PrnWord p) {
  switch (subCode) {
    case subcode::MediaTypeList:
      return FillList(p, {1000, 1001, 1002});
    case subcode::PrintModeList:
      return FillList(p, {1000, 1003, 1004, 1005, 1006, 1007, 1008});
    case subcode::SensorList:
      return FillList(p, {1029, 1030, 1028});
    default: return 0;
  }
}
