// The job header, the magnetic tracks, the card frame and the eject command.
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardLog.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace {
constexpr int kStandbyTimerSeconds = 3600;
constexpr const char* kTrack3Lead = "0000000000";
constexpr const char* kTrack3Tail = "000000";

std::string Fmt(const char* format, auto... values) {
  char text[2000];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

bool OnModel(const CardState& z, std::initializer_list<CardModel> models) {
  for (CardModel m : models)
    if (z.options.model == m) return true;
  return false;
}
}  // namespace

bool CardSendJobSetup(CardState& z) {
  const CardOptions& o = z.options;
  if (!z.Flush()) return false;
  CardDrainInput(z);
  if (!z.Command("Pr;" + CardRibbonWord(o.ribbon))) return false;
  if (OnModel(z, {CardModel::Quantum, CardModel::Pebble})) {
    if (!z.Command("Pmi;F")) return false;
  } else if (o.ejectMode && !z.Command(Fmt("Pcem;%c", o.ejectMode))) {
    return false;
  }
  if (z.contrast && !z.Command(Fmt("Pc;a;=;%d", z.contrast))) return false;
  if (z.intensity) {
    if (o.colorPrinter)
      for (char panel : {'y', 'm', 'c', 'o'})
        if (!z.Command(Fmt("Ps;%c;=;%d", panel, z.intensity))) return false;
    if (!z.Command(Fmt("Ps;k;=;%d", z.intensity))) return false;
  }
  if (o.model != CardModel::Primacy) return true;
  return z.Command(o.standbyTimer ? Fmt("Psdc;E;%d", kStandbyTimerSeconds) : std::string("Psdc;D"));
}

namespace {
bool SendTracks(CardState& z, const CardItem& item, bool settings) {
  static constexpr int kOrder[] = {2, 1, 0};
  if (settings) {
    if (item.track[0] || item.track[1] || item.track[2])
      if (!z.Command(std::string("Pmc;") + (z.options.highCoercivity ? "h" : "l"))) return false;
    for (int t : kOrder) {
      if (!item.track[std::size_t(t)]) continue;
      const std::string form = item.formatFlag[std::size_t(t)] ? Fmt("%d;c2", t + 1) : Fmt("%d;%d", t + 1, t + 1);
      if (!z.Command("Pmt;" + form)) return false;
    }
    return true;
  }
  for (int t : kOrder) {
    if (!item.track[std::size_t(t)]) continue;
    std::string text = item.trackText[std::size_t(t)];
    if (t == 2) {
      if (z.options.firmwareV4) text = kTrack3Lead + text;
      if (item.formatFlag[2]) text += kTrack3Tail;
    }
    if (!z.Command(Fmt("Dm;%d;%s", t + 1, text.c_str()))) return false;
  }
  return true;
}
}  // namespace

bool CardSendMagStripes(CardState& z, bool settings) {
  bool all = true;
  for (const CardItem& item : z.items) {
    if (item.kind != CardItemKind::MagStripe) continue;
    if (z.aborted) return false;
    if (!SendTracks(z, item, settings)) all = false;
  }
  return all;
}

bool CardStartSequence(CardState& z, int side, bool withSs) {
  if (withSs && !z.Command("Ss")) return false;
  if (z.options.model == CardModel::Tattoo) return true;
  return z.Command(side == 1 ? "Sr" : "Sv");
}

bool CardSendEnd(CardState& z, int count) {
  if (!z.options.expansionBoard) {
    if (!z.Command("Se")) return false;
    if (z.UsbPort() && !z.Raw(std::string_view("\0", 1))) return false;
  }
  if (count >= 2) return z.Command(Fmt("Sc;%d", count - 1));
  return true;
}

bool CardEject(CardState& z) {
  const bool wasOpen = z.session->port != 0;
  if (!wasOpen && !CardOpenPort(z)) return false;
  const bool sent = z.Command("Ser") && z.Flush();
  if (!wasOpen) CardClosePort(z);
  return sent;
}
