#include "platform/file/FileNameTurn.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace plat {
namespace {

struct Turns {
  std::mutex lock;
  std::condition_variable ended;
  std::set<std::string> names;
};

Turns& AllTurns() {
  static Turns turns;
  return turns;
}

std::string NameOf(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path name = std::filesystem::weakly_canonical(file, ec);
  if (ec) name = std::filesystem::absolute(file, ec).lexically_normal();
  return name.string();
}

}  // namespace

FileNameTurn::FileNameTurn(const std::filesystem::path& file) : name_(NameOf(file)) {
  Turns& t = AllTurns();
  std::unique_lock hold(t.lock);
  t.ended.wait(hold, [&] { return !t.names.count(name_); });
  t.names.insert(name_);
}

FileNameTurn::~FileNameTurn() {
  Turns& t = AllTurns();
  {
    std::lock_guard hold(t.lock);
    t.names.erase(name_);
  }
  t.ended.notify_all();
}

}  // namespace plat
