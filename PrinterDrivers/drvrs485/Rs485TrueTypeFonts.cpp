// The TrueType fonts of the labeller on the session's port: its list asked once per port and
// kept in the session's slots, a face found there for sub-code 108, and the list, download
// and delete the TTFONTS dialog runs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485TrueType.h"
#include "platform/trace/Clock.h"

namespace {

constexpr unsigned kFontSilenceMs = 200, kFontStepMs = 10;
// A labeller that has just stored or deleted a font file answers once its memory is written.
constexpr unsigned kFontsChangedMs = 3000;
constexpr std::size_t kFontReplyBytes = 16 * 1024;

// On the open port: the list command, then bytes until CR or 200 ms without one (the first
// byte longer after the labeller's fonts changed).
std::vector<std::string> AskFontList(Rs485State& z) {
  rs485::LineLink link = Rs485LineOf(z);
  if (!rs485::SendCommandLine(link, kRs485ListFontsCommand)) return {};
  std::string reply;
  unsigned silence = std::exchange(z.fontsChanged, false) ? kFontsChangedMs : kFontSilenceMs;
  std::uint32_t last = plat::TickCount();
  while (reply.size() < kFontReplyBytes && !link.Aborted()) {
    char c = 0;
    if (link.read(&c, 1) == 1) {
      if (c == '\r') break;
      reply += c;
      last = plat::TickCount();
      silence = kFontSilenceMs;
      continue;
    }
    if (plat::TickCount() - last >= silence) break;
    link.wait(kFontStepMs);
  }
  return ParseRs485FontListReply(reply);
}

const FontFileList* FontFilesOf(Rs485State& z) {
  if (!z.fontFiles) z.fontFiles.reset(Rs485CreateFontFileList(), &FreeFontFileList);
  return z.fontFiles.get();
}

Rs485PrinterFontSlot* FontSlotOf(Rs485State& z, const std::string& port) {
  for (Rs485PrinterFontSlot& s : z.printerFonts)
    if (s.used && s.port == port) return &s;
  return nullptr;
}

// Fills the first free slot for the port; with openPort the port is opened for the call,
// and a failed open keeps the session from asking again.
bool ReadPrinterFonts(Rs485State& z, const std::string& port, bool openPort) {
  if (!z.settings.trueTypeFonts) return false;
  // a labeller inside a font file would take the list question as the file's rest: asked
  // once it was switched off and on
  if (Rs485AwaitsFontRest(z)) return false;
  auto free = std::find_if(z.printerFonts.begin(), z.printerFonts.end(), [](const auto& s) { return !s.used; });
  if (free == z.printerFonts.end()) return false;
  std::vector<std::string> reported;
  Rs485ClassifyPort(z, z.print, port);
  if (z.print.twoWay && !z.fontOpenFailed) {
    bool opened = !openPort;
    if (openPort) {
      opened = Rs485OpenPort(z, rs485::ThisProcess(), unsigned(z.settings.ipStatusTimeout)) == 1;
      if (!opened) z.fontOpenFailed = true;
    }
    if (opened) reported = AskFontList(z);
    if (openPort && opened) Rs485ClosePort(z);
  }
  FillRs485FontSlot(*free, port, reported, plat::TickCount());
  return true;
}

bool OpenForFonts(Rs485State& z) {
  z.utilMode = false;
  Rs485ApplySettings(z, true);
  return Rs485OpenPort(z, rs485::ThisProcess(), unsigned(z.settings.ipStatusTimeout)) == 1;
}
void CloseForFonts(Rs485State& z) { Rs485ClosePort(z); }

bool DownloadFont(Rs485State& z, const FontFileEntry& file, const std::function<bool(std::uint32_t)>& progress) {
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = Rs485WriteRaw(z, std::string(1, rs485::kEsc) + Rs485DownloadFontHeader(file.fileName, file.size));
  std::uint32_t sent = 0;
  char piece[kRs485FontPieceBytes];
  while (ok && sent < file.size) {
    const std::size_t want = std::min<std::size_t>(kRs485FontPieceBytes, file.size - sent);
    // a short read (the file changed since it was listed) fails the download
    ok = ::pread(fd, piece, want, off_t(sent)) == ssize_t(want) && Rs485WriteRaw(z, std::string_view(piece, want));
    if (ok) sent += std::uint32_t(want);
    if (ok && progress && !progress(sent) && sent < file.size) ok = false;
  }
  ::close(fd);
  // from the header on, a download that stops (a Cancel, a short read, a failed write) leaves
  // the labeller inside the file
  if (!ok) Rs485MarkFontRest(z);
  z.fontsChanged = z.fontsChanged || ok;
  return ok;
}

bool RemoveFont(Rs485State& z, const std::string& name) {
  rs485::LineLink link = Rs485LineOf(z);
  z.fontsChanged = true;
  return rs485::SendCommandLine(link, Rs485DeleteFontCommand(name));
}
bool RemoveAllFonts(Rs485State& z) {
  rs485::LineLink link = Rs485LineOf(z);
  z.fontsChanged = true;
  return rs485::SendCommandLine(link, kRs485DeleteAllFontsCommand);
}
void ForgetFonts(Rs485State& z) {
  z.printerFonts = {};
  z.fontOpenFailed = false;
}
void FontPause(Rs485State& z, unsigned ms) {
  rs485::LineLink link = Rs485LineOf(z);
  rs485::Pause(link, ms);
}

constexpr Rs485FontOps kFontOps = {&OpenForFonts, &CloseForFonts, &AskFontList, &DownloadFont, &RemoveFont,
                                   &RemoveAllFonts,    &FontFilesOf,         &ForgetFonts,  &FontPause,
                                   &Rs485AwaitsFontRest, &Rs485ForgetFontRest};

}  // namespace

const Rs485FontOps* Rs485FontOperations() { return &kFontOps; }

namespace {
// The list a one-way port uses: the one used last.
Rs485PrinterFontSlot* LastUsedSlot(Rs485State& z) {
  Rs485PrinterFontSlot* slot = nullptr;
  if (z.noPauses) {
    for (Rs485PrinterFontSlot& s : z.printerFonts)
      if (s.used && (!slot || s.lastUse > slot->lastUse)) slot = &s;
  }
  return slot;
}
bool SlotHasFace(Rs485State& z, Rs485PrinterFontSlot& slot) {
  slot.lastUse = plat::TickCount();
  return Rs485SlotHasFont(slot, FontFilesOf(z), z.ttFontName);
}
}  // namespace

// The face of sub-code 108 in the labeller's list (the style is not compared).
bool Rs485FindPrinterFont(Rs485State& z) {
  if (!z.settings.trueTypeFonts) return false;
  Rs485PrinterFontSlot* slot = LastUsedSlot(z);
  if (!slot) {
    if (!FontSlotOf(z, z.portName)) ReadPrinterFonts(z, z.portName, true);
    slot = FontSlotOf(z, z.portName);
  }
  return slot && SlotHasFace(z, *slot);
}

std::optional<bool> Rs485KnownPrinterFont(Rs485State& z) {
  if (!z.settings.trueTypeFonts) return false;
  Rs485PrinterFontSlot* slot = LastUsedSlot(z);
  if (!slot) slot = FontSlotOf(z, z.portName);
  if (!slot) return std::nullopt;
  return SlotHasFace(z, *slot);
}
