// Job start, pass control, label end and job end.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace {

std::string ZplJobNum(int v) { return std::to_string(v); }

// A two-letter command and its one-letter value.
struct Prefixed {
  char text[3];
  Prefixed(const char* command, char value) : text{command[0], command[1], value} {}
  operator std::string_view() const { return std::string_view(text, sizeof text); }
};

char PauseLetter(const ZplState& z) {
  if (z.settings.pauseOverride) return z.settings.pauseOverride;
  return z.pauseCount ? 'Y' : 'N';
}

int LabelsPerValue(const ZplState& z, int copies) {
  if (!z.numberingMarked) return 0;
  return copies > 1 ? std::max(1, z.labelsPerValue) : 1;
}

void QuantityCommand(ZplState& z, int quantity, int pauseValue) {
  if (z.settings.cutCountSet) pauseValue = z.settings.cutCount;
  ZplCommand c;
  c << "PQ" << quantity << ',' << pauseValue << ',' << LabelsPerValue(z, quantity) << ',' << PauseLetter(z);
  z.Format(c.View());
}

void ResetPrefixState(ZplState& z) {
  z.savedFormat = z.chosenFormat = z.settings.formatPrefix;
  z.savedControl = z.chosenControl = z.settings.controlPrefix;
  z.usedPrefixes = {z.settings.formatPrefix, z.settings.controlPrefix};
}

// Sets the prefixes back to the saved ones after a label that changed them.
void RestorePrefixes(ZplState& z) {
  if (z.settings.formatPrefix == z.savedFormat && z.settings.controlPrefix == z.savedControl) return;
  z.FormatStart();
  if (z.settings.formatPrefix != z.savedFormat) {
    z.Format(Prefixed("CC", z.savedFormat));
    z.settings.formatPrefix = z.savedFormat;
  }
  if (z.settings.controlPrefix != z.savedControl) {
    z.Format(Prefixed("CT", z.savedControl));
    z.settings.controlPrefix = z.savedControl;
  }
  z.FormatEnd();
}

void BlankText(PRNIO_SESSION* s) { ZplWriteText(s, PrnRect{10, 10, 10, 10}, " ", 0, 301, 351, 100, 0); }

void PrintModeCommands(ZplState& z) {
  const int m = z.hostPrintMode;
  const char option = z.settings.printMode;
  if (m >= 1 && m <= 6) {
    char letter = m == 2 ? 'R' : (m == 3 || m == 6) ? 'P' : m == 4 ? 'C' : 'T';
    if (m == 4 && z.pauseCount == 0) letter = 'T';
    if (z.settings.backfeedCutting && (m == 5 || z.pauseCount != 0)) z.Format("XB");
    z.Format(Prefixed("MM", option ? option : letter));
  } else if (option) {
    z.Format(Prefixed("MM", option));
  }
}

// The extra label data file (sub-code 37) as it is, in pieces of 512 bytes.
void SendExtraData(ZplState& z) {
  if (z.extraDataFile.empty()) return;
  std::ifstream in(z.extraDataFile, std::ios::binary);
  char piece[512];
  while (in) {
    in.read(piece, sizeof piece);
    if (in.gcount() > 0 && !z.Raw(std::string_view(piece, std::size_t(in.gcount())))) return;
  }
}

void InkjetStart(ZplState& z) {
  const ZplSettings& st = z.settings;
  const auto& c = st.model->col;
  const int heads = std::clamp<int>(st.inkHeads, 1, 4);
  z.FormatStart();
  z.CrLf();
  std::string ut = "UT";
  for (int h = 0; h < heads; ++h) {
    if (h) ut += ',';
    ut += ZplJobNum(c[ZPL_InkHeadUnit] - 1);
  }
  z.FormatLine(ut);
  const int dpi = ZplInkjetDpi(st.inkResolution);
  for (int h = 0; h < heads; ++h)
    z.FormatLine("Uh" + ZplJobNum(h) + "," + ZplJobNum(dpi) + ",64," + ZplJobNum(c[ZPL_InkHeadValue]) + ",2," +
                 ZplJobNum(st.heads[h].photocellOffset) + "," + (st.heads[h].back ? "B" : "F"));
  z.FormatLine("UC" + ZplJobNum(st.inkLeftToRight) + "," + ZplJobNum(st.inkShaftEncoder) + "," +
               ZplJobNum(st.inkLineSpeed) + "," + ZplJobNum(st.inkDraft) + "," + ZplJobNum(st.inkContinuous));
  z.FormatLine("LH0,0");
  z.FormatLine("LT0");
  z.FormatEnd();
  z.CrLf();
  z.FormatStart();
  z.CrLf();
  z.FormatLine("PW" + ZplJobNum(z.labelWidth));
  z.FormatLine("LL" + ZplJobNum(z.labelLength));
  if (!st.extraDataFirst) SendExtraData(z);
}

char InkjetPauseLetter(const ZplState& z) { return z.settings.pauseOverride ? z.settings.pauseOverride : 'Y'; }

}  // namespace

PrnWord ZplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  const ZplSettings& st = z.settings;
  z.pass = 0;
  z.fieldPrinted = false;
  z.numberingPending = z.numberingMarked = false;
  z.labelsPerValue = 1;
  z.formatOpen = false;
  z.jobOpen = true;
  // nothing stored yet, unless the last job left its graphics on the port this one takes
  // again; the slots keep their room (a job may be a single label)
  if (!(z.graphicsOnKeptPort && s->keptPort)) std::fill(z.storedGraphics.begin(), z.storedGraphics.end(), 0);
  z.graphicsOnKeptPort = false;
  if (st.noOptimisation) z.fullFormat = true;
  if (z.fullFormat) ResetDriverOutput(&z.out);
  if (z.stopped) {
    // the stop was the last job's; a write that failed keeps its latch
    z.out.cancelled = 0;
    z.stopped = false;
  }
  if (z.Failed()) return 0;
  z.copies = int(a[2] & 0xFFFF);
  z.pauseCount = std::min<int>(z.copies, int(a[8] & 0xFFFF));
  z.charSet = int(a[5] & 0xFF);
  z.portName = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (!ZplOpenPort(s, z.portName.c_str(), FromPrnWord<const char>(a[1]))) return 0;
  ResetPrefixState(z);
  ZplClockReset(z);
  ZplNewLabelImage(z);
  if (st.extraDataFirst) SendExtraData(z);
  if (ZplInkjetMode()) {
    InkjetStart(z);
    return z.JobStartWaits();
  }

  if (st.clearMemory) {
    z.Control("JA");
    z.fullFormat = true;
  }
  z.FormatStart();
  z.Format(z.upsideDown ? "POI" : "PON");
  z.FormatEnd();
  z.FormatStart();
  z.Format("SZ2");
  if (st.tearOffSet && st.tearOff >= -120 && st.tearOff <= 120) {
    // three digits, the sign written only when negative
    const int v = std::abs(st.tearOff);
    char text[8] = {'T', 'A'};
    char* at = text + 2;
    if (st.tearOff < 0) *at++ = '-';
    *at++ = char('0' + v / 100);
    *at++ = char('0' + v / 10 % 10);
    *at++ = char('0' + v % 10);
    z.Control(std::string_view(text, std::size_t(at - text)));
  }
  if (z.hostPrintMode == 6)
    z.Control("JSO");
  else if (st.backfeedValue)
    z.Control((ZplCommand() << "JS" << st.backfeedValue).View());
  else if (st.backfeed != '?')
    z.Control(Prefixed("JS", st.backfeed));
  if (st.resetMargins) {
    z.Format("LT0");
    z.Format("LH0,0");
  }
  z.Format("JMA");
  const char media = st.mediaType ? st.mediaType : z.hostMediaType == 1 ? 'T' : z.hostMediaType == 2 ? 'D' : 0;
  if (media) z.Format(Prefixed("MT", media));
  PrintModeCommands(z);
  // the label's size in the model's dots with every job: a printer left set up for another
  // label or another resolution prints this one at its own size
  if (z.labelWidth > 0) z.Format((ZplCommand() << "PW" << z.labelWidth).View());
  if (z.labelLength > 0) z.Format((ZplCommand() << "LL" << z.labelLength).View());
  z.FormatEnd();

  const auto& c = st.model->col;
  if (c[ZPL_HighEnergy] > 0) {
    z.FormatStart();
    z.Format(st.highEnergy ? "SKY" : "SKN");
    z.FormatEnd();
  }
  const int speed = int(a[6] & 0xFF);
  if (speed >= 1 && speed <= c[ZPL_SpeedSteps]) {
    int value = speed + 1;
    if (c[ZPL_HighEnergy] > 0 && st.highEnergy && !st.halfSpeed) value *= 2;
    z.FormatStart();
    z.Format((ZplCommand() << "PR" << value).View());
    z.FormatEnd();
  }
  const int darkness = int(a[7] & 0xFF);
  if (darkness >= 1 && darkness <= z.darknessSteps) {
    z.FormatStart();
    if (st.absoluteDarkness) {
      char text[16];
      std::snprintf(text, sizeof text, "SD%02d", darkness - 1);
      z.Control(text);
    } else {
      z.Format((ZplCommand() << "MD" << darkness - 31).View());
    }
    z.FormatEnd();
  }
  if (z.fullFormat) {
    z.FormatStart();
    ResetPrefixState(z);
    if (z.haveLabelFormat && z.labelFormat.continuous) {
      z.Format("MNN");
      if (st.trueType) z.Format("COY,300");
      z.Format((ZplCommand() << "LL" << z.labelLength).View());
    } else if (z.mediaSensing == 1) {
      z.Format("MNM");
    } else if (z.mediaSensing == 0) {
      z.Format("MNY");
    }
    z.FormatEnd();
    if (z.charSet != 99) {
      z.FormatStart();
      z.Format((ZplCommand() << "CI" << z.charSet).View());
      z.FormatEnd();
    }
  }
  if (!st.extraDataFirst) SendExtraData(z);
  return z.JobStartWaits();
}

PrnWord ZplPassControl(ZplState& z) {
  const int c = z.pass++;
  z.bitmapNumber = 0;
  if (c == 0) return 1;
  if (c > 1) return 0;
  if (!ZplInkjetMode()) {
    ZplSettings& st = z.settings;
    if (z.chosenFormat != st.formatPrefix || z.chosenControl != st.controlPrefix) {
      z.FormatStart();
      if (z.chosenFormat != st.formatPrefix) {
        z.Format(Prefixed("CC", z.chosenFormat));
        st.formatPrefix = z.chosenFormat;
      }
      if (z.chosenControl != st.controlPrefix) {
        z.Format(Prefixed("CT", z.chosenControl));
        st.controlPrefix = z.chosenControl;
      }
      z.FormatEnd();
    }
    z.FormatStart();
  }
  return 1;
}

PrnWord ZplNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  ZplState& z = State(s);
  if (ZplInkjetMode()) {
    z.Format("PQ1," + ZplJobNum(z.settings.cutCountSet ? z.settings.cutCount : 0) + "," +
             (z.numberingMarked ? "1" : "0") + "," + InkjetPauseLetter(z));
    z.CrLf();
    z.FormatEnd();
    z.CrLf();
    z.FormatStart();
    z.CrLf();
  } else {
    if (!z.settings.noOptimisation) z.fullFormat = false;
    QuantityCommand(z, 1, z.hostPrintMode == 5 ? 1 : z.pauseCount);
    z.FormatEnd();
    // the label ends with its format's line, not after the start of the next: a printer
    // that took the bytes up to here has it
    z.Flush();
    SessionNoteLabelEnd(s);
    RestorePrefixes(z);
    ResetPrefixState(z);
    z.FormatStart();
  }
  z.pass = 0;
  z.bitmapNumber = 0;
  ZplClockReset(z);
  ZplDropLabelImage(z);
  ZplNewLabelImage(z);
  // what went up to here opens the label and holds none of its fields
  const bool written = z.Flush();
  z.labelBytesOut = false;
  return written ? 1 : 0;
}

PrnWord ZplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  const int blankLabels = int(a[0] & 0xFFFF);
  if (z.stopped) {
    // the open label was stopped: neither a part of it nor a filler label in its place goes
    // out; the port is closed
    z.waiting = 0;
    z.formatOpen = false;
    z.jobOpen = false;
    ZplDropLabelImage(z);
    ZplClosePort(s);
    return 0;
  }
  if (ZplInkjetMode()) {
    z.Format("PQ" + ZplJobNum(z.copies) + "," + ZplJobNum(z.settings.cutCountSet ? z.settings.cutCount : 0) + "," +
             ZplJobNum(z.numberingMarked ? LabelsPerValue(z, z.copies) : 0) + "," + InkjetPauseLetter(z));
    z.FormatEnd();
    z.CrLf();
    z.jobOpen = false;
    if (!z.settings.noOptimisation) z.fullFormat = false;
    ZplDropLabelImage(z);
    const bool written = z.Flush();
    return ZplClosePort(s) && written ? 1 : 0;
  }
  if (!z.fieldPrinted) {
    z.FormatStart();
    BlankText(s);
  }
  const bool pauseOne = z.settings.printMode == 'T' || z.hostPrintMode == 5;
  QuantityCommand(z, z.copies, pauseOne ? 1 : z.pauseCount);
  z.FormatEnd();
  z.Flush();
  SessionNoteLabelEnd(s);
  if (z.settings.model->col[ZPL_WaitAfterJob] > 0 && ZplIsLocalPort(z.portName)) {
    z.Flush();  // the pause follows the job's data on the wire
    DelayWithMessages(1000);
  }
  RestorePrefixes(z);
  if (blankLabels != 0) {
    // the blank labels come in the number asked for, not in the job's copies
    z.FormatStart();
    BlankText(s);
    if (z.haveLabelFormat && z.labelFormat.notSkipFlag) z.pauseCount = 0;
    QuantityCommand(z, blankLabels, z.hostPrintMode == 5 ? 1 : z.pauseCount);
    z.FormatEnd();
  }
  z.jobOpen = false;
  if (!z.settings.noOptimisation) z.fullFormat = false;
  ZplDropLabelImage(z);
  const bool written = z.Flush();
  const bool closed = ZplClosePort(s);
  z.graphicsOnKeptPort = written && closed && s->keptPort;
  return closed && written ? 1 : 0;
}
