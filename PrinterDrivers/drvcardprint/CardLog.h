// The card driver's trace of sessions, jobs, RFID steps and errors: DrvCardPrintLog.txt in
// the user's state folder, started anew at 1 MiB with the older lines kept in the "Old_"
// file. `[Log] Enabled=0` in DrvCardPrint.ini of the user's configuration folder switches it
// off. Keys and lock codes are never written.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr std::uintmax_t kCardLogLimit = 0x100000;

// One line: the tick-count prefix, the formatted message, CR LF. A file that cannot be
// opened loses the line.
void CardLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The prefix of a line written at the tick count.
std::string CardLogPrefix(std::uint32_t tick);
// Where the log goes; none when it is switched off or the state folder cannot be had.
std::optional<std::filesystem::path> CardLogFile();
// Runs of twelve or more hexadecimal digits (keys, lock codes, block data) as "*".
std::string CardLogRedacted(const std::string& text);
