// Writers of one file name in this process take turns; writers of other names do not wait.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/file/FileNameTurn.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(FileNameTurn, OneNameIsWrittenByOneWriterAtATime) {
  testsupport::TempFolder tmp;
  std::filesystem::create_directory(tmp / "sub");
  std::atomic<bool> second{false};
  std::thread waiter;
  {
    plat::FileNameTurn first(tmp / "a.lbld");
    // another spelling of the same name waits; another name is had at once
    waiter = std::thread([&] {
      plat::FileNameTurn same(tmp / "sub" / ".." / "a.lbld");
      second = true;
    });
    std::thread other([&] { plat::FileNameTurn b(tmp / "b.lbld"); });
    other.join();
    EXPECT_FALSE(second.load()) << "the second writer went on while the first held the name";
  }
  waiter.join();
  EXPECT_TRUE(second.load());
  // the name is free again once both have ended
  plat::FileNameTurn again(tmp / "a.lbld");
}

}  // namespace
