#include "tools/mzr/core/ParameterSet.h"

#include <fstream>
#include <sstream>

namespace mzr {

namespace {

std::vector<std::string> Range(int first, int last) {
  std::vector<std::string> out;
  for (int n = first; n <= last; ++n) out.push_back(std::to_string(n));
  return out;
}

}  // namespace

const std::vector<ParameterInfo>& Parameters() {
  static const std::vector<ParameterInfo> table{
      {1, "Baud rate", {"12 (1200)", "24 (2400)", "48 (4800)", "96 (9600)", "19 (19200)", "38 (38400)", "56 (57600)", "11 (115200)", "23 (230400 not recommended)", "46 (460800 not recommended)"}, "11 (115200)"},
      {2, "Flow control", {"0 (Off)", "1 (Xon/Xoff)", "2 (Hardware)"}, "2 (Hardware)"},
      {3, "Printer type", {"1 (Single)", "2 (Dual)", "3 (Dispenser)", "4 (Fixed length)", "5 (Black mark mode)"}, "1 (Single)"},
      {4, "Network enable", {"0 (Disabled)", "1 (Enabled)"}, "1 (Enabled)"},
      {5, "Burn time", Range(16, 40), "26"},
      {6, "ACK/NAK + error code", {"0 (Disabled)", "1 (Enabled)"}, "1 (Enabled)"},
      {7, "Clear memory after print", {"0 (Disabled)", "1 (Enabled)"}, "0 (Disabled)"},
      {8, "Clear ticket path at startup", {"0 (Disabled)", "1 (Enabled)"}, "0 (Disabled)"},
      {9, "Mag.stripe verification read", {"111 (Track 1, 2 and 3)", "110 (Track 1 and 2)", "011 (Track 2 and 3)", "010 (Track 2)", "000 (No verification)"}, "111 (Track 1, 2 and 3)"},
      {10, "Encode start speed", Range(0, 200), "1"},
      {11, "Encode full speed", Range(100, 200), "140"},
      {12, "Print low speed", Range(60, 150), "61"},
      {13, "Print high speed", Range(60, 150), "90"},
      {14, "Print resolution", {"0 (Low)", "1 (High)"}, "1 (High)"},
      {15, "Encoding retries", Range(0, 255), "1"},
      {16, "Encoding attempts, No. of tickets", Range(0, 255), "3"},
      {17, "Beak feed length", Range(0, 255), "0"},
      {18, "Feed to cut", Range(0, 255), "1"},
      {19, "Bit order for !B 1 command", Range(0, 255), "1"},
      {20, "Bit order for !B 2 command", Range(0, 255), "1"},
      {21, "Bit order for !B 3 command", Range(0, 255), "1"},
      {22, "Density track 1", Range(0, 255), "0"},
      {23, "Density track 2", Range(0, 255), "0"},
      {24, "Density track 3", Range(0, 255), "0"},
      {25, "Bits per char. 1", Range(0, 255), "0"},
      {26, "Bits per char. 2", Range(0, 255), "0"},
      {27, "Bits per char. 3", Range(0, 255), "0"},
      {28, "Leading zeroes 1", Range(0, 255), "1"},
      {29, "Leading zeroes 2", Range(0, 255), "5"},
      {30, "Leading zeroes 3", Range(0, 255), "1"},
      {31, "Character sent after print", Range(0, 255), "0"},
      {32, "Ticket length", Range(0, 255), "0"},
      {33, "Top margin short ticket", Range(0, 255), "0"},
      {34, "Fix ticket length", Range(0, 255), "0"},
      {35, "Feed after black mark", Range(0, 255), "0"},
      {36, "Character pitch for font 1", Range(0, 255), "1"},
      {37, "Paper out behaviour", Range(0, 5), "1"},
      {38, "Not used", Range(0, 512), "1"},
      {39, "Feed to cut long tickets", Range(0, 255), "2"},
      {40, "Top margin long ticket", Range(0, 255), "0"},
      {41, "Dump front/rear", {"0 (Front)", "1 (Rear)"}, "0 (Front)"},
      {42, "Dump on mag.error", {"0 (Disabled)", "1 (Enabled)"}, "0 (Disabled)"},
      {43, "Number of zeroes in hex mode", Range(0, 255), "0"},
      {44, "Reverse start speed", Range(0, 200), "0"},
      {45, "Reverse full speed", Range(100, 200), "120"},
      {46, "Delay after cut", Range(0, 255), "0"},
      {47, "Mag. encode voltage", Range(0, 250), "2"},
      {48, "Mag. encode start offset", Range(0, 255), "0"},
      {49, "Reserved", Range(0, 255), "0"},
      {50, "Reserved", Range(0, 255), "2"},
  };
  return table;
}

std::string ParameterCode(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

void ParameterSet::Clear() {
  for (std::string& s : selected_) s.clear();
}

void ParameterSet::Select(int number, std::string_view text) {
  if (number < 1 || number > kParameterCount) return;
  std::string& chosen = selected_[std::size_t(number - 1)];
  chosen.clear();
  const std::string code = ParameterCode(text);
  if (code.empty()) return;
  for (const std::string& choice : Parameters()[std::size_t(number - 1)].choices)
    if (ParameterCode(choice) == code) {
      chosen = choice;
      return;
    }
}

void ParameterSet::SelectDefaults(int first, int last) {
  for (int n = std::max(first, 1); n <= std::min(last, kParameterCount); ++n)
    Select(n, Parameters()[std::size_t(n - 1)].defaultText);
}

void ParameterSet::FromLines(const std::vector<std::string>& lines) {
  for (int n = 1; n <= kParameterCount; ++n) Select(n, std::size_t(n - 1) < lines.size() ? lines[std::size_t(n - 1)] : "");
}

void ParameterSet::FromAnswer(std::string_view answer) {
  std::vector<std::string> lines;
  while (!answer.empty()) {
    const std::size_t end = answer.find("\r\n");
    lines.emplace_back(answer.substr(0, end));
    if (end == std::string_view::npos) break;
    answer.remove_prefix(end + 2);
  }
  FromLines(lines);
}

std::vector<std::string> ParameterSet::Lines() const { return {selected_.begin(), selected_.end()}; }

std::vector<std::string> ParameterSet::SetCommands() const {
  std::vector<std::string> out;
  for (int n = 1; n <= kParameterCount; ++n)
    if (const std::string& s = selected_[std::size_t(n - 1)]; !s.empty())
      out.push_back("!H P " + std::to_string(n) + " " + ParameterCode(s) + "\r\n");
  out.push_back("!H P 63 11 \r\n");
  out.push_back("!H P 64 46 \r\n");
  return out;
}

std::filesystem::path ParameterSet::FileName(const std::filesystem::path& chosen) {
  const std::string name = chosen.string();
  return name.find(".MZR") == std::string::npos ? std::filesystem::path(name + ".MZR") : chosen;
}

bool ParameterSet::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : selected_) out << line << "\r\n";
  out.close();
  return bool(out);
}

bool ParameterSet::Open(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  FromLines(lines);
  return true;
}

}  // namespace mzr
