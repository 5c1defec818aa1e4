// A printer on the far side of a pseudo-terminal for the RFID service tests: it answers each
// command line ending in CR with the scripted answer and keeps the lines it read.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/PtyPair.h"

class BixLinePrinter {
 public:
  explicit BixLinePrinter(testsupport::PtyPair& pty) : pty_(pty) {}
  ~BixLinePrinter() { Stop(); }
  void Answer(std::map<std::string, std::string> script) {
    thread_ = std::thread([this, script] {
      std::string line;
      while (!stop_) {
        const std::string piece = pty_.Read(1, 20);
        if (piece.empty() || piece == "\n") continue;
        if (piece != "\r") {
          line += piece;
          continue;
        }
        {
          std::lock_guard lock(mutex_);
          received_.push_back(line);
        }
        const auto it = script.find(line);
        if (it != script.end()) pty_.Write(it->second + "\r\n");
        line.clear();
      }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  testsupport::PtyPair& pty_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> received_;
};
