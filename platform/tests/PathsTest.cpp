#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file/Paths.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

using namespace ovn;

TEST(Paths, FileNamesAndExtensions) {
  EXPECT_EQ(GetFileNamePart(u"C:\\labels\\a.lbl"), u"a.lbl");
  EXPECT_EQ(GetFileNamePart(u"C:a.lbl"), u"a.lbl");
  EXPECT_EQ(GetFileNamePart(u"/srv/labels/b.lbld"), u"b.lbld");
  EXPECT_EQ(GetFileNamePart(u"plain"), u"plain");
  EXPECT_EQ(AfterLastSeparator(u"C:\\labels/sub\\a.lbl"), u"a.lbl");
  EXPECT_EQ(AfterLastSeparator(u"C:a.lbl"), u"C:a.lbl");
  EXPECT_EQ(AfterLastSeparator(u"labels/"), u"");

  struct Ext {
    std::u16string name;
    int dot;
  } dots[] = {{u"a.lbl", 1}, {u"..", -1}, {u"a..b", -1}, {u"a.b.c", 3}, {u"a..b.c", 4}, {u"", -1}, {u"...", 2}};
  for (const auto& d : dots) {
    SCOPED_TRACE(plat::Utf16ToUtf8(d.name));
    EXPECT_EQ(FindExtensionDot(d.name), d.dot);
  }

  struct Change {
    std::u16string path, ext, replaced, defaulted;
  } changes[] = {
      {u"C:\\a.b\\c", u"lbl", u"C:\\a.b\\c.lbl", u"C:\\a.b\\c"},
      {u"label.lbl", u"lbld", u"label.lbld", u"label.lbl"},
      {u"/x/label", u"lbl", u"/x/label.lbl", u"/x/label.lbl"},
      {u"up..name", u"lbl", u"up..name.lbl", u"up..name.lbl"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.path));
    std::u16string p = c.path;
    ReplaceExtension(p, c.ext);
    EXPECT_EQ(p, c.replaced);
    p = c.path;
    AddDefaultExtension(p, c.ext);
    EXPECT_EQ(p, c.defaulted);
  }
  std::u16string p = u"name";
  AddDefaultExtension(p, u".bmp");
  EXPECT_EQ(p, u"name.bmp");
}

TEST(Paths, FullPathsAreCutToTheLimit) {
  struct Case {
    std::u16string path, folder, want;
  } cases[] = {
      {u"a.lbl", u"/srv/labels", u"/srv/labels/a.lbl"},
      {u"a.lbl", u"/srv/labels/", u"/srv/labels/a.lbl"},
      {u"/abs/a.lbl", u"/srv", u"/abs/a.lbl"},
      {u"C:\\x\\a.lbl", u"/srv", u"C:\\x\\a.lbl"},
      {u"\\\\server\\share\\a", u"/srv", u"\\\\server\\share\\a"},
      {u"a.lbl", std::u16string(260, u'f'), u"a.lbl"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.path));
    MakeFullPath(c.path, c.folder);
    EXPECT_EQ(c.path, c.want);
  }
  std::u16string longName(300, u'n');
  std::u16string full = longName;
  MakeFullPath(full, u"/srv");
  EXPECT_EQ(full.size(), 259u);
  EXPECT_EQ(CombinePath(u"a.lbl", u"/srv"), u"/srv/a.lbl");
  EXPECT_EQ(CombinePath(u"a.lbl", u""), u"a.lbl");
  EXPECT_EQ(CombinePath(longName, u"/srv").size(), 259u);
}

TEST(Paths, WritableFolders) {
  testsupport::TempFolder dir;
  EXPECT_EQ(IsDirectoryWritable(plat::WideFromPath(dir.path())), 1);
  auto file = dir.Write("f.txt", "x");
  EXPECT_EQ(IsDirectoryWritable(plat::WideFromPath(file)), 0);
  EXPECT_EQ(IsDirectoryWritable(plat::WideFromPath(dir / "missing")), 0);
  EXPECT_EQ(IsDirectoryWritable(u""), 0);
  testsupport::OpenToEveryone(dir.path());
  auto ro = dir / "ro";
  mkdir(ro.c_str(), 0555);
  std::u16string wro = plat::WideFromPath(ro);
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return IsDirectoryWritable(wro); }), 0);
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return IsDirectoryWritable(plat::WideFromPath(dir.path())); }), 1);
}
