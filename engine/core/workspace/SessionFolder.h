// The folder that one session takes relative label names from. Each host interface (the
// designer's, each TCP client's of the server) owns one, so that sessions served at once
// never move each other's folder; the process's current directory is never changed.
#pragma once
#include <mutex>
#include <string>

class CSessionFolder {
 public:
  void Set(std::u16string folder) {
    std::lock_guard<std::mutex> guard(lock_);
    folder_ = std::move(folder);
  }
  std::u16string Get() const {
    std::lock_guard<std::mutex> guard(lock_);
    return folder_;
  }

 private:
  mutable std::mutex lock_;
  std::u16string folder_;
};
