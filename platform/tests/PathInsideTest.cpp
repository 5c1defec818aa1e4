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

}  // namespace
