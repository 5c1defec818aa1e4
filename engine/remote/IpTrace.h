// The trace file of the TCP server: one line per step, "seconds.milliseconds: text", kept
// in the user's private state folder (never the shared temporary folder), moved to
// "Old_<name>" once it reaches 1 MiB. Payloads are never written, only their sizes.
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace iptrace {

constexpr std::uintmax_t kRollSize = 0x100000;

// Starts writing to the file (empty: no trace file); the folder must exist.
void SetFile(const std::filesystem::path& file);
std::filesystem::path File();
// The default trace file: OvnIpServer.log in the private state folder; empty when there is none.
std::filesystem::path DefaultFile();
// Receives the lines that also go to the start-up callback.
void SetNotify(std::function<void(std::string_view text)> notify);

// Whether a trace file or a receiver is set: lines that cost their making can be left unmade.
bool Active();
// Whether a trace file is set: lines only for the file can be left unmade without one.
bool Writing();

void Line(std::string_view text);
// A line that the start-up callback also gets.
void Notify(std::string_view text);

}  // namespace iptrace
