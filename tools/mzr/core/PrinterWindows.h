// What the fonts, serial-number and command editor windows do with the printer: the font
// list the printer gives, the serial number written, command files run in cycles.
#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mzr/core/TicketLink.h"

namespace mzr {

// The four fixed places and places 5 to 20 from the answer's lines.
std::vector<std::string> FixedFontLines();
std::vector<std::string> FontLines(const std::string& answer);
// "!S F" and the list it gives; the fixed four alone when nothing came.
std::vector<std::string> ReadFonts(TicketLink& link);
// "!H G" and the ten seconds the printer takes to erase.
bool EraseFonts(TicketLink& link);

inline constexpr std::size_t kSerialNumberChars = 16;
// "!Q", the number, CR LF and "!H A"; false for a number too long or not sent.
bool WriteSerialNumber(TicketLink& link, const std::string& number);

// The control characters the editor inserts: entry n (1 to 31) is the byte n; entry 0
// ("NUL") inserts nothing.
const std::vector<std::string>& ControlCharacterNames();

// A command file is saved with ".txt" unless its name holds it.
std::filesystem::path CommandFileName(const std::filesystem::path& chosen);

// Runs the lines `cycles` times, each line with CR LF, waiting delay seconds (and 10 ms)
// after each cycle; `cycleDone` gets the count. Ends after the cycle in progress when
// cancelled; false when a line did not go out.
bool RunCommands(TicketLink& link, const std::vector<std::string>& lines, int cycles, int delaySeconds,
                 const std::atomic<bool>* cancel, const std::function<void(int)>& cycleDone);

}  // namespace mzr
