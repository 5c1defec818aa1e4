#include "testsupport/designer/FakeDesigner.h"

#include <filesystem>
#include <fstream>

#include "platform/pipe/PipeServer.h"

namespace testsupport {

FakeDesigner::FakeDesigner(const std::string& prefix) {
  plat::PipeHandlers handlers;
  handlers.execute = [this](const char* text) {
    std::lock_guard<std::mutex> lock(lock_);
    const std::string t(text);
    log_.push_back("E:" + t);
    if (t.rfind("DEVICE #", 0) == 0) device_ = t.substr(8);
    if (t == "UNLOADLABEL") open_.clear();
    if (t.rfind("PRINT", 0) == 0 && !open_.empty() && !device_.empty() && !failing_.count(open_))
      std::ofstream(device_, std::ios::binary) << "LM1 job of " << open_ << "\n";
    return 1;
  };
  handlers.request = [this](const char* text, plat::PipeReply& reply) {
    std::lock_guard<std::mutex> lock(lock_);
    const std::string t(text);
    if (t != "CHECKIDLE") log_.push_back("R:" + t);
    reply.bytes = "1";
    if (t.rfind("LABEL ", 0) == 0) {
      const std::string path = t.substr(6);
      std::error_code ec;
      const bool exists = std::filesystem::exists(path, ec);
      if (exists) open_ = path;
      reply.bytes = exists ? "1" : "0";
    }
  };
  server_ = plat::PipeServer::Open(prefix + "ORVANE_" + prefix + "COMMAND", std::move(handlers));
}

FakeDesigner::~FakeDesigner() {
  if (server_) server_->Close();
}

std::vector<std::string> FakeDesigner::Log() const {
  std::lock_guard<std::mutex> lock(lock_);
  return log_;
}

void FakeDesigner::ClearLog() {
  std::lock_guard<std::mutex> lock(lock_);
  log_.clear();
}

void FakeDesigner::FailPrintsOf(const std::string& labelPath) {
  std::lock_guard<std::mutex> lock(lock_);
  failing_.insert(labelPath);
}

std::string FakeDesigner::Open() const {
  std::lock_guard<std::mutex> lock(lock_);
  return open_;
}

}  // namespace testsupport
