/*
 * Binds the client module's entry points by ordinal and drives one designer connection through
 * them. Connect has to succeed first: while handle_ is null the other calls return false or do
 * nothing. A job then runs OpenLabel, LabelReady and PrintToFile, which prints whatever label is
 * open and can be repeated for it. openPath_ remembers that label, so asking for it again sends no
 * second open. End, which the destructor also runs, clears the handle and the path but keeps the
 * module bound, so a later Connect only has to reconnect.
 */
#include "PrinterDrivers/drvlm1/Lm1Link.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/module/Module.h"

namespace {

using Handle = void*;

// Form of a path used for comparing: outer white space goes and letters are lowered, so " A.lbld"
// and "a.lbld" give the same key. The characters pass as unsigned char because the ctype functions
// are undefined for negative values.
std::string Key(std::string s) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Connect fills this struct as a plain array of pointers, so it may hold nothing but function
// pointers. A member added or moved needs the same change in both ordinal lists.
struct Lm1Link::Api {
  Handle (*connectTcp)(const char*, int, const char*, std::uint32_t, const char*, const char*);
  int (*disconnect)(Handle);
  int (*openLabel)(Handle, const char*, const char*, const char*, const char*);
  int (*closeLabel)(Handle);
  int (*labelReady)(Handle);
  int (*printLabel)(Handle, int, int, int, int);
  int (*connectionAlive)(Handle);
  int (*checkConnection)(Handle);
  int (*preparePrint)(Handle);
  int (*setState)(Handle, int);
  int (*releaseLabel)(Handle);
  int (*endLabel)(Handle);
  int (*setClientName)(Handle, const char*);
  int (*sendExecute)(Handle, int, int, int, const char*);
  int (*setOption)(Handle, int);
  int (*setPrintFile)(Handle, const char*);
};

namespace {
// The ordinals in the order of Lm1Link::Api's members.
constexpr unsigned kOrdinals[] = {314, 101, 102, 103, 108, 112, 131, 134, 141, 150, 153, 154, 207, 263, 270, 306};
}  // namespace

Lm1Link::Lm1Link() = default;
Lm1Link::~Lm1Link() { End(); }

bool Lm1Link::Connect(const std::filesystem::path& folder) {
  if (handle_) return true;
  if (!module_) {
    module_ = plat::OpenWithOrdinals(folder / "CmdLink.so", {314, 101, 102, 103, 108, 112, 131, 134, 141, 150, 153,
                                                             154, 207, 263, 270, 306});
    if (!module_) return false;
    api_ = std::make_unique<Api>();
    void** table = reinterpret_cast<void**>(api_.get());
    // Slot i takes symbol i: i = 2 puts ordinal 102 into openLabel, the third member.
    for (std::size_t i = 0; i < std::size(kOrdinals); ++i) table[i] = module_->symbols[i];
  }
  const std::string service = std::string(kPrefix) + "ORVANE", topic = std::string(kPrefix) + "COMMAND";
  const std::string commandLine = (folder / "OVN").string() + " -#" + kPrefix;
  handle_ = api_->connectTcp(kLoopback, kPort, commandLine.c_str(), kStartMode, service.c_str(), topic.c_str());
  if (!handle_) return false;
  if (!api_->checkConnection(handle_)) {
    api_->disconnect(handle_);
    // Nulled so that Connected() stays false and the destructor does not disconnect the same
    // handle again.
    handle_ = nullptr;
    return false;
  }
  api_->setClientName(handle_, kPrefix);
  api_->setState(handle_, 1);
  api_->setOption(handle_, 1);
  return true;
}

bool Lm1Link::OpenLabel(const std::string& path) {
  if (!handle_) return false;
  if (!openPath_.empty() && Key(openPath_) == Key(path) && Key(openSecond_).empty()) return true;
  if (!api_->connectionAlive(handle_)) return false;
  // Whatever label was open is closed before the new one is requested.
  api_->closeLabel(handle_);
  const std::string server = std::string(kPrefix) + "LABELSERVER", topic = std::string(kPrefix) + "LABELDATA";
  if (api_->openLabel(handle_, path.c_str(), "", server.c_str(), topic.c_str())) {
    api_->setState(handle_, 2);
    openPath_ = path;
    openSecond_.clear();
    return true;
  }
  api_->closeLabel(handle_);
  api_->releaseLabel(handle_);
  api_->endLabel(handle_);
  // With the path forgotten, the next request for this label tries a real open again.
  openPath_.clear();
  openSecond_.clear();
  return false;
}

bool Lm1Link::LabelReady() { return handle_ && api_->labelReady(handle_) != 0; }

void Lm1Link::PrintToFile(const std::string& path) {
  if (!handle_) return;
  // The target has to be set before printLabel, since that call carries no file name.
  api_->setPrintFile(handle_, ("#" + path).c_str());
  api_->preparePrint(handle_);
  api_->setState(handle_, 2);
  api_->printLabel(handle_, 1, 1, 0, 1);
  std::this_thread::yield();
  api_->endLabel(handle_);
}

void Lm1Link::End() {
  if (!handle_) return;
  api_->sendExecute(handle_, 0, 0, 0, "?");
  api_->closeLabel(handle_);
  api_->releaseLabel(handle_);
  api_->disconnect(handle_);
  handle_ = nullptr;
  openPath_.clear();
  openSecond_.clear();
}
