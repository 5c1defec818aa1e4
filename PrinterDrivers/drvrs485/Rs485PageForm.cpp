#include "PrinterDrivers/drvrs485/Rs485PageForm.h"

#include <cstdio>

namespace {

constexpr char kParityLetters[] = {'n', 'e', 'o'};

std::string PortText(int speed, int parity, int data, int stop) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%c,%d,%d", kRs485Speeds[speed], kParityLetters[parity], data ? 8 : 7,
                stop ? 2 : 1);
  return text;
}

int Number(const std::string& text) {
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

Rs485PageValues Rs485PageFromSettings(const Rs485Settings& s) {
  Rs485PageValues v;
  const int letter = s.model ? s.model - 64 : 0;
  v.model = letter >= 1 && letter <= kRs485PageModels ? letter : 0;
  if (s.portMode != 0) {
    v.speed = s.SpeedIndex() < int(std::size(kRs485Speeds)) ? s.SpeedIndex() : 9;
    const int parity = s.portMode & kRs485ParityBits;
    v.parity = parity == kRs485ParityOdd ? 2 : parity == kRs485ParityEven ? 1 : 0;
    v.data = (s.portMode & kRs485DataBits) == kRs485SevenBits ? 0 : 1;
    v.stop = (s.portMode & kRs485TwoStopBits) ? 1 : 0;
    const std::string text = PortText(v.speed, v.parity, v.data, v.stop);
    v.port = kRs485CustomPortItem;
    for (int i = 0; i < int(std::size(kRs485PortItems)); ++i)
      if (text == kRs485PortItems[i]) v.port = i + 1;
  }
  v.noDelay = s.noDelay;
  // no communication delay leaves no delays to set
  v.labelDelay = s.labelDelaySet && !s.noDelay;
  v.formatDelay = s.formatDelaySet && !s.noDelay;
  v.labelDelayText = std::to_string(v.labelDelay ? s.labelDelay : 0);
  v.formatDelayText = std::to_string(v.formatDelay ? s.formatDelay : 0);
  v.ipConnect = s.ipConnectSet;
  v.ipStatus = s.ipStatusSet;
  v.ipConnectText = std::to_string(s.ipConnectTimeout);
  v.ipStatusText = std::to_string(s.ipStatusTimeout);
  v.varDataDelay = s.varDataDelay;
  v.skipReady = s.skipReadyCheck;
  v.silent = s.silentMode;
  v.millennium = s.millennium;
  v.rfid = s.rfid;
  v.trueType = s.trueTypeFonts;
  v.optimize = s.optimizeVarData;
  v.noBarcodeTable = !s.barcodeWidthFromTable;
  v.noCounters = s.noPrinterCounters;
  v.rle = s.rleGraphics;
  v.noAckWait = s.noAckWait;
  v.mono = s.colourAsMono;
  v.dayOffset = s.dateOffsets;
  v.resetJob = s.resetJobBeforeLabel;
  v.jobInfo = s.jobInfo;
  v.simulate = s.simulate;
  return v;
}

std::string Rs485PageLine(const Rs485PageValues& v) {
  std::string line;
  auto word = [&](const std::string& w) {
    if (!line.empty()) line += ' ';
    line += w;
  };
  if (v.model >= 1 && v.model <= kRs485PageModels) word(std::string(1, char('A' + v.model - 1)));
  if (v.port >= 1 && v.port < kRs485CustomPortItem) word(kRs485PortItems[v.port - 1]);
  if (v.port == kRs485CustomPortItem) word(PortText(v.speed, v.parity, v.data, v.stop));
  if (v.noDelay) word("nd");
  if (v.labelDelay) word("zl" + std::to_string(Number(v.labelDelayText)));
  if (v.formatDelay) word("zf" + std::to_string(Number(v.formatDelayText)));
  if (v.ipConnect) word("ipft" + std::to_string(Number(v.ipConnectText)));
  if (v.ipStatus) word("ipst" + std::to_string(Number(v.ipStatusText)));
  const std::pair<bool, const char*> flags[] = {
      {v.varDataDelay, "zz"},
      {v.skipReady, "pp"},
      {v.silent, "sm"},
      {v.millennium, "mm"},
      {v.rfid, "rf"},
      {v.trueType, "tt"},
      {true, v.optimize ? "vv" : "nv"},
      {v.noBarcodeTable, "nbt"},
      {v.noCounters, "ns"},
      {v.rle, "rle"},
      {v.noAckWait, "naw"},
      {v.mono, "bw"},
      {v.dayOffset, "ed"},
      {v.resetJob, "rj"},
      {v.jobInfo, "ji"},
      {v.simulate, "si"},
  };
  for (const auto& [on, w] : flags)
    if (on) word(w);
  return line;
}
