#include "tools/mzr/core/CustomerConfig.h"

#include <fstream>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/core/ParameterExchange.h"

namespace mzr {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// The three characters after the last ".", in capitals.
std::string Extension3(const std::string& line) {
  const std::size_t dot = line.rfind('.');
  return dot == std::string::npos ? std::string() : Upper(line.substr(dot + 1, 3));
}

std::string Leaf(const std::string& line) {
  const std::size_t slash = line.find_last_of("/\\");
  return slash == std::string::npos ? line : line.substr(slash + 1);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Keeps the watch's text from growing: the last line is all a wait reads.
constexpr std::size_t kRecentBytes = 1024;

}  // namespace

CustomerStep StepOf(std::size_t index, const std::string& line) {
  if (line.empty()) return CustomerStep::Skip;
  if (index == 0) return CustomerStep::FirstFirmware;
  if (index == 1) return CustomerStep::SecondFirmware;
  const std::size_t dot = line.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : line.substr(dot, 4);
  const std::string leaf = Leaf(line);
  if (ext == ".tpf" || ext == ".TPF") return CustomerStep::Font;
  if (ext == ".mzr" || ext == ".MZR") return CustomerStep::Parameters;
  if (StartsWith(leaf, "Ytterligare_kommandon.txt") || StartsWith(leaf, "Ytterligare_kommandon.TXT"))
    return CustomerStep::Commands;
  if (StartsWith(leaf, "Serial.txt") || StartsWith(leaf, "Serial.TXT")) return CustomerStep::SerialNumbers;
  return CustomerStep::Other;
}

std::vector<std::string> ReadCustomerList(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path CheckedPath(const CustomerFolders& folders, const std::string& line) {
  const std::string ext = Extension3(line);
  return (ext == "HEX" ? folders.hex : ext == "TPF" ? folders.fonts : folders.files) / line;
}

bool CheckCustomerFiles(const std::vector<std::string>& lines, const CustomerFolders& folders,
                        const std::function<bool(const std::string& line)>& missing) {
  bool all = true;
  std::error_code ec;
  for (const std::string& line : lines) {
    if (line.empty() || std::filesystem::is_regular_file(CheckedPath(folders, line), ec)) continue;
    all = false;
    if (missing && !missing(line)) break;
  }
  return all;
}

void PrinterLineWatch::Add(const std::string& bytes) {
  recent_ += bytes;
  if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
}

bool PrinterLineWatch::Ended(const std::string& awaited) const {
  const std::size_t lf = recent_.rfind('\n');
  if (lf == std::string::npos) return false;
  std::string line = recent_.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
  // The boot banner carries a version of four characters after its words.
  const std::size_t after = awaited == "MZR Boot ver" ? 4 : 0;
  return line.size() >= awaited.size() + after && line.compare(line.size() - after - awaited.size(), awaited.size(), awaited) == 0;
}

namespace {

struct Loader {
  TicketLink& link;
  const CustomerLoadHooks& hooks;
  PrinterLineWatch watch;

  bool Cancelled() const { return hooks.cancel && hooks.cancel->load(); }
  void Progress(int position, int maximum) {
    if (hooks.progress) hooks.progress(position, maximum);
  }
  // Waits for the awaited line, the progress bar one step a round.
  bool WaitFor(const std::string& awaited, int maximum) {
    const auto until = std::chrono::steady_clock::now() + hooks.lineDeadline;
    for (int round = 0; !Cancelled(); ++round) {
      if (!link.PollAnswer().empty()) watch.Add(link.LastAnswer());
      if (watch.Ended(awaited)) {
        watch.Clear();
        return true;
      }
      if (std::chrono::steady_clock::now() > until) return false;
      Progress(round % (maximum + 1), maximum);
      link.Wait(50);
    }
    return false;
  }
};

}  // namespace

CustomerLoadResult LoadCustomer(TicketLink& link, const std::filesystem::path& folder,
                                const std::vector<std::string>& lines, const CustomerLoadHooks& hooks) {
  CustomerLoadResult result;
  Loader l{link, hooks, {}};
  auto fail = [&](std::string words) {
    result.failure = std::move(words);
    l.Progress(0, 0);
    return result;
  };
  auto waitFor = [&](const std::string& awaited, int maximum) {
    if (l.WaitFor(awaited, maximum)) return true;
    result.failure = l.Cancelled() ? "Cancelled" : "The printer did not answer \"" + awaited + "\" in time";
    return false;
  };
  link.ForgetAnswer();
  if (!link.Send("!H G\r\n")) return fail("The printer did not take the erase command");
  l.Progress(0, 10000);
  if (!waitFor("Erased", 10000)) return fail(result.failure);
  link.Wait(2000);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const CustomerStep step = StepOf(i, line);
    if (step == CustomerStep::Skip) continue;
    if (hooks.highlight) hooks.highlight(i);
    const std::filesystem::path file = folder / line;
    auto sendFile = [&](bool font) {
      const FileSend sent = font ? LoadFontFile(link, file) : SendFileToPrinter(link, file);
      if (sent != FileSend::Sent) result.failure = FileSendMessage(sent, line);
      return sent == FileSend::Sent;
    };
    switch (step) {
      case CustomerStep::FirstFirmware:
      case CustomerStep::SecondFirmware: {
        const bool first = step == CustomerStep::FirstFirmware;
        if (!link.Send("!H F\r\n")) return fail("The printer did not take the load command");
        link.Wait(2000);
        if (!sendFile(false)) return fail(result.failure);
        l.Progress(0, first ? 10000 : 1000);
        if (!waitFor(first ? "MZR Boot ver" : "Program stored", first ? 10000 : 1000)) return fail(result.failure);
        link.Wait(first ? 2000 : 4000);
        break;
      }
      case CustomerStep::Font:
        if (!sendFile(true)) return fail(result.failure);
        l.Progress(0, 10000);
        if (!waitFor("Program stored", 10000)) return fail(result.failure);
        link.Wait(3000);
        break;
      case CustomerStep::Parameters: {
        ParameterSet set;
        if (!set.Open(file)) return fail("File not found: " + line);
        if (!SendParameters(link, set) || !StoreParameters(link)) return fail("The printer did not take the parameters");
        if (hooks.parametersSent) hooks.parametersSent(file);
        link.Wait(3000);
        break;
      }
      case CustomerStep::Commands:
        if (!sendFile(false)) return fail(result.failure);
        link.Wait(3000);
        break;
      case CustomerStep::SerialNumbers:
        if (hooks.serialNumbers) hooks.serialNumbers();
        break;
      default:
        break;
    }
    l.Progress(0, 0);
    if (hooks.highlight) hooks.highlight(0);
    if (l.Cancelled()) return fail("Cancelled");
  }
  result.done = true;
  return result;
}

}  // namespace mzr
