// Names from outside stay inside their folder, whatever ".." or links they use.
#include <gtest/gtest.h>

#include "platform/file/PathInside.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(PathInside, OnlyPathsBelowTheFolderAreAccepted) {
  testsupport::TempFolder tmp;
  const auto labels = tmp / "labels";
  std::filesystem::create_directories(labels / "sub");
  tmp.Write("labels/a.lbl", "x");
  tmp.Write("secret.txt", "x");
  std::filesystem::create_symlink(tmp / "secret.txt", labels / "link.lbl");
  std::filesystem::create_directory_symlink(tmp.path(), labels / "up");
  const auto real = std::filesystem::canonical(labels);
  struct Case {
    std::string name;
    const char* inside;  // expected path below the folder, or null for refused
  } cases[] = {
      {"a.lbl", "a.lbl"},
      {"new.lbl", "new.lbl"},
      {"sub/new.lbl", "sub/new.lbl"},
      {"sub\\new.lbl", "sub/new.lbl"},
      {"sub/../a.lbl", "a.lbl"},
      {(real / "a.lbl").string(), "a.lbl"},
      {"../secret.txt", nullptr},
      {"sub/../../secret.txt", nullptr},
      {"..\\secret.txt", nullptr},
      {"/etc/passwd", nullptr},
      {(tmp / "labels2/x").string(), nullptr},
      {"link.lbl", nullptr},
      {"up/secret.txt", nullptr},
      {"up/labels/a.lbl", "a.lbl"},
      {".", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = plat::ResolveInside(labels, c.name);
    if (!c.inside) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, real / c.inside);
  }
  EXPECT_FALSE(plat::ResolveInside(tmp / "missing", "a.lbl"));
}

TEST(PathInside, NamesLookedForInSeveralFolders) {
  testsupport::TempFolder tmp;
  tmp.Write("first/a.bmp", "x");
  tmp.Write("second/b.bmp", "x");
  tmp.Write("secret.bmp", "x");
  const std::vector<std::filesystem::path> folders{tmp / "first", tmp / "second"};
  const auto first = std::filesystem::canonical(tmp / "first"), second = std::filesystem::canonical(tmp / "second");
  struct Case {
    std::string name;
    bool wholePathAllowed;
    std::optional<std::filesystem::path> expected;
  } cases[] = {
      {"a.bmp", false, first / "a.bmp"},
      {"b.bmp", false, second / "b.bmp"},
      // a file in none of them: the name in the first folder
      {"c.bmp", false, first / "c.bmp"},
      {(second / "b.bmp").string(), true, second / "b.bmp"},
      // a database value names a file in the folders, never by a whole path
      {(second / "b.bmp").string(), false, std::nullopt},
      {"C:\\first\\a.bmp", false, std::nullopt},
      {(tmp / "secret.bmp").string(), true, std::nullopt},
      {"../secret.bmp", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::ResolveInsideAny(folders, c.name, c.wholePathAllowed), c.expected);
  }
}

}  // namespace
