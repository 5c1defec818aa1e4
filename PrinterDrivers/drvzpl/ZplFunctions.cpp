// The printer-function sub-codes the ZPL driver answers.
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/SubCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

int Col(const ZplState& z, int column) { return z.settings.model ? z.settings.model->col[column] : 0; }

PrnWord PrintOffset(const ZplState& z, int width) {
  int offset = 0;
  if (Col(z, ZPL_Desktop))
    offset = Col(z, ZPL_CentreOffset) + (z.maxWidth - width) / 2;
  else if (z.settings.rightJustified)
    offset = z.maxWidth - width;
  return std::max(offset, 0);
}

}  // namespace

PrnWord ZplPrinterFunction(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  const PrnWord p = a[0];
  switch (a[1]) {
    case 0: {
      const std::string base = DriverModuleFile().filename().string();
      const std::string name = base.substr(0, base.find('.'));
      if (p) std::memcpy(FromPrnWord<char>(p), name.c_str(), name.size() + 1);
      return PrnWord(name.size());
    }
    case 1:
      return z.settings.realTimeClock ? 0x81DFE : 0x81C7E;
    case 3:
      return (PrnWord(Col(z, ZPL_SpeedSteps)) << 8) + 1;
    case 4:
      return z.darknessSteps ? (PrnWord(z.darknessSteps) << 8) + 1 : 0;
    case 5:
      return 109;
    case 6:
      s->pServer = reinterpret_cast<PrnServerProc>(p);
      return 0;
    case 221:
      if (auto* entry = FromPrnWord<PRNIO_SERVERENTRY>(p)) {
        s->pServerEx = entry->serverEx;
        s->serverObject = entry->object;
      }
      return 1;
    case 7:
      return ZplPassControl(z);
    case 9:
      return p == 104 || p == 108 ? 1 : 0;
    case 10:
    case 57: {
      const bool scalable = ZplInkjetMode() || p == kZplScalableFont;
      return a[1] == 10 ? (scalable ? 1 : 0) : (scalable ? 0 : 1);
    }
    case 13:
      if (auto* record = FromPrnWord<const PrnWord>(p)) {
        std::memcpy(&z.numbering, record, sizeof z.numbering);
        // a cleared record (no step) numbers nothing: the next text field prints its data
        z.numberingPending = z.numbering.step != 0;
      }
      return 1;
    case 14:
      return 12;
    case 20:
    case 51:
    case 77:
    case 146:
    case 254:
      return 1;
    case 22:
      return PrintOffset(z, int(p));
    case 29:
      z.labelLength = int(p & 0xFFFF);
      z.labelWidth = int((p >> 16) & 0xFFFF);
      return 0;
    case 30:
      z.parameterText = p ? FromPrnWord<const char>(p) : "";
      ParseZplParams(z.parameterText, z.settings);
      ApplyZplModel(z, s);
      return 0;
    case 31:
      z.clockPort = p ? FromPrnWord<const char>(p) : "";
      return 0;
    case 11:
      for (int id : {106, 105, 124}) EnableDriverMenuItem(p, id, false);
      return 0;
    case 25:
      if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(p))
        for (int id = 304; id <= 320; ++id) EnableDriverMenuItem(record->menu, id, true);
      return 1;
    case 44:
      if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(p))
        for (int id : {4096, 4098, 4100, 4104}) EnableDriverMenuItem(record->menu, id, false);
      z.numberingPending = false;
      return 0;
    case 32:
      return p == 101 || p == 108 ? 1 : 0;
    case 33:
      if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(p)) z.barcodeType = record->barType;
      return 1;
    case 36:
      if (auto* info = FromPrnWord<const tagPRINTERINFO>(p)) {
        z.labelFormat = *info;
        z.haveLabelFormat = true;
      }
      ApplyZplModel(z, s);
      return 0;
    case 37:
      z.extraDataFile = p ? FromPrnWord<const char>(p) : "";
      z.fullFormat = z.fullFormatNext != 0;
      z.writeFailed = false;
      return 0;
    case 42:
      z.checkDigit = std::int32_t(p);
      return 1;
    case 43:
      if (char* buffer = FromPrnWord<char>(p)) {
        buffer[0] = '0';
        buffer[6] = '3';
      }
      return 1;
    case 58:
      // the port stops at its next write, and nothing more of this job is written
      if (PORT_RECORD* port = SessionPort(s)) PortSetAbortFlag(port, 1);
      z.writeFailed = true;
      return 1;
    case 170:
      return SessionSetHostRecord(s, p);
    case 171:
      z.Flush();
      return SessionReleasePorts(s);
    case 59:
    case 94:
    case 113:
      return 2;
    case 60:
      z.mediaSensing = int(p);
      return 1;
    case 74:
      return z.settings.noOptimisation ? 0 : 1;
    case 76:
      z.variableNext = true;
      return 1;
    case 91:
      if (ZplInkjetMode()) return 0x1008;
      return z.settings.singleImage ? 0x91018 : 0x90018;
    case 95:
      return 6;
    case 96:
      z.hostMediaType = int(p);
      return 1;
    case 97:
      z.hostPrintMode = int(p);
      return 1;
    case 100:
      return z.settings.monochrome ? 1 : 0;
    case 108:
      return ZplTrueTypeCheck(z, FromPrnWord<const char>(p));
    case 143:
      return PrnWord(ZplClockCheck(p ? FromPrnWord<const char>(p) : "", z.settings.realTimeClock));
    case 185:
      return ZplServiceOperation(s, FromPrnWord<const PrnWord>(p));
    case 116:
      z.palette = p;
      return 0;
    case 121:
      // each pass's set-up sends the label's flip byte: 0 upright, anything else upside down
      z.upsideDown = p != 0;
      return 1;
    case 123:
      return Col(z, ZPL_OlderSeries) ? 1 : 0;
    case 125:
      return Col(z, ZPL_OlderSeries) ? 2 : 0;
    case 133:
      z.fullFormatNext = int(p);
      return 0;
    case 139:
      if (auto* record = FromPrnWord<PrnWord>(p)) *record = ToPrnWord(kZplOptionWords);
      return 1;
    case 182:
      return -1;
    case 192:
      return Col(z, ZPL_Rfid) ? 1 : 0;
    case 194:
    case 195:
    case 196:
    case 197:
    case 198:
    case 199:
    case 214:
      return ZplRfidFunction(s, int(a[1]), p);
    case 162:
      return ZplParamsRequest(s, FromPrnWord<const PRNIO_DRIVERPARAMS>(p));
    case 122:
    case 124:
    case 126:
      return ZplSetupList(int(a[1]), p);
    case 227:
      return z.charSet == 0 ? 1252 : z.charSet == 12 ? 850 : 0;
    default:
      return 0;
  }
}
