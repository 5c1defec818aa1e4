// Files made only where nothing stands yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(FileIO, ANewFileIsMadeEmptyAndNeverOverAnother) {
  testsupport::TempFolder tmp;
  const auto fresh = tmp / "fresh.db";
  ASSERT_TRUE(plat::CreateNewFile(fresh));
  EXPECT_TRUE(std::filesystem::is_regular_file(fresh));
  EXPECT_EQ(std::filesystem::file_size(fresh), 0u);
  EXPECT_FALSE(plat::CreateNewFile(fresh)) << "a second make of the same name";

  tmp.Write("taken.db", "bytes");
  EXPECT_FALSE(plat::CreateNewFile(tmp / "taken.db"));
  EXPECT_EQ(plat::ReadFileBytes(tmp / "taken.db"), "bytes");
  std::filesystem::create_directory(tmp / "folder");
  EXPECT_FALSE(plat::CreateNewFile(tmp / "folder"));
  EXPECT_FALSE(plat::CreateNewFile(tmp / "missing" / "x.db"));
}

}  // namespace
