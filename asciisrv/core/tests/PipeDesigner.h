// A designer instance's command pipe with the prefix "Dq" for the server's tests: it logs
// every command and request ("E:" and "R:", idle checks left out), answers the idle check
// as told, names its label folder when given one, counts the labels it is asked to print and opens label files that
// exist. Editing is told as well: whether the open label changed and its name; saving clears the change.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pipe/PipeServer.h"

namespace asciitest {

class PipeDesigner {
 public:
  PipeDesigner() {
    plat::PipeHandlers h;
    h.execute = [this](const char* text) {
      std::lock_guard<std::mutex> lock(m);
      log.push_back(std::string("E:") + text);
      if (std::string(text).rfind("PRINT ", 0) == 0) printed += std::stoi(std::string(text).substr(6));
      if (std::string(text) == "SAVE") labelChanged = false;
      return 1;
    };
    h.request = [this](const char* text, plat::PipeReply& reply) {
      std::lock_guard<std::mutex> lock(m);
      const std::string t(text);
      if (t == "CHECKIDLE") {
        reply.bytes = busy ? "0" : "1";
        return;
      }
      log.push_back("R:" + t);
      if (t == "GETOVVERSION")
        reply.bytes = "70999001";
      else if (t == "GETPRINTCOUNT")
        reply.bytes = std::to_string(printed);
      else if (t == "GETLABELDIR" && !labelDir.empty())
        reply.bytes = labelDir;
      else if (t == "ISLABCHANGED")
        reply.bytes = labelChanged ? "1" : "0";
      else if (t == "GETLABELNAME")
        reply.bytes = labelName;
      else if (t.rfind("LABEL ", 0) == 0)
        reply.bytes = std::filesystem::exists(t.substr(6)) ? "1" : "0";
      else
        reply.bytes = "1";
    };
    server = plat::PipeServer::Open("DQORVANE_DQCOMMAND", std::move(h));
  }
  ~PipeDesigner() { Stop(); }
  void Stop() {
    if (server) server->Close();
    server.reset();
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(m);
    return log;
  }
  // The print commands, in order.
  std::vector<std::string> Prints() {
    std::vector<std::string> out;
    for (const auto& l : Log())
      if (l.rfind("E:PRINT", 0) == 0) out.push_back(l.substr(2));
    return out;
  }
  std::mutex m;
  std::vector<std::string> log;
  std::atomic<bool> busy{false};
  int printed = 0;
  std::string labelDir;  // the designer's label folder; empty: it answers "1"
  bool labelChanged = false;
  std::string labelName;  // the open label's path
  std::unique_ptr<plat::PipeServer> server;
};

}  // namespace asciitest
