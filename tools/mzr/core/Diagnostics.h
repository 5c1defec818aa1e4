// The main window's working functions without the window: the firmware version number, the
// sensor lamps, the test print with its pattern block, files sent in blocks of 100 bytes
// (firmware, fonts), and the production test ticket.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/mzr/core/TicketLink.h"

namespace mzr {

// The four characters n - 6 to n - 3 of a firmware text of n characters, its first "."
// taken out, as a number ("... 2.30 \r\n" gives 230); none when they are no number.
std::optional<int> FirmwareVersion(const std::string& firmwareText);
// From this version on the printer gives two status bytes ("!S G").
inline constexpr int kTwoByteStatusVersion = 230;

enum class Lamp { Hidden, Green, Red };
// The 16 lamps S1 to S16 for a status answer: which are shown at the version, and their
// colour from the answer's bits (shown lamps without a bit in the answer stay red).
std::array<Lamp, 16> SensorLamps(int version, const std::string& status);
std::string StatusCommand(int version);

// The test print's pattern: 86 graphic rows and zero bytes up to 3968 bytes.
std::string TestPatternBlock();
// The five values "!S P" answered, split at CR; the four text lines built from them.
std::vector<std::string> TestPrintTextLines(const std::string& answer);
// Runs the test print on the link; false when a command did not go out.
bool TestPrint(TicketLink& link);

// The production test ticket's lines, each sent with CR LF.
std::vector<std::string> ProductionTicket();

inline constexpr std::uintmax_t kMaxPrinterFile = 262144;
enum class FileSend { Sent, CannotOpen, TooBig, CannotRead, WriteFailed };
// The words the tool shows for a send that did not succeed (file name in place of %s).
std::string FileSendMessage(FileSend result, const std::string& file);
// A file's bytes in blocks of 100 and the rest; `progress` gets (blocks sent, blocks).
FileSend SendFileToPrinter(TicketLink& link, const std::filesystem::path& file,
                           const std::function<void(int, int)>& progress = {});
// "!H E", a second's wait, then the font file.
FileSend LoadFontFile(TicketLink& link, const std::filesystem::path& file,
                      const std::function<void(int, int)>& progress = {});

// "!H F", a second's wait, the firmware file, then the version asked again: done only when
// the printer answers with a version after the load.
struct FirmwareLoad {
  FileSend send = FileSend::Sent;
  std::optional<int> versionAfter;
  std::string firmwareText;
  bool Done() const { return send == FileSend::Sent && versionAfter.has_value(); }
};
FirmwareLoad LoadFirmware(TicketLink& link, const std::filesystem::path& file, bool withLoadCommand = true,
                          const std::function<void(int, int)>& progress = {});

}  // namespace mzr
