// The file dialog's name rules and the path functions, as tables.
#include <gtest/gtest.h>

#include <fstream>

#include "designer/shell/DesignerFiles.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace {

using designer::NameVerdict;

bool Exists(const std::u16string& path) { return path == u"/labels/old.jpg" || path == u"/labels/old.bmp"; }

TEST(DesignerFiles, ChosenNamesAsTheDialogTakesThem) {
  struct Case {
    const char16_t* path;
    int filter;
    bool overwrite, texts;
    NameVerdict verdict;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"/labels/pic", 2, false, false, NameVerdict::kAccept, u"/labels/pic.jpg"},
      {u"/labels/pic", 1, false, false, NameVerdict::kAccept, u"/labels/pic.bmp"},
      {u"/labels/pic", 0, false, false, NameVerdict::kAccept, u"/labels/pic.bmp"},
      {u"/labels/pic.png", 2, false, false, NameVerdict::kRefuse, u"/labels/pic.png"},
      {u"/labels/PIC.BMP", 2, false, false, NameVerdict::kAccept, u"/labels/PIC.BMP"},
      {u"/labels/old.jpg", 2, true, true, NameVerdict::kAsk, u"/labels/old.jpg"},
      {u"/labels/old", 1, true, true, NameVerdict::kAsk, u"/labels/old.bmp"},
      {u"/labels/old.jpg", 2, true, false, NameVerdict::kKeepOpen, u"/labels/old.jpg"},
      {u"/labels/old.jpg", 2, false, true, NameVerdict::kAccept, u"/labels/old.jpg"},
      {u"/labels.d/pic", 2, false, false, NameVerdict::kAccept, u"/labels.d/pic.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    designer::NameRules rules;
    rules.extensions = designer::SplitExtensions(u"bmp|jpg|");
    rules.filterIndex = c.filter;
    rules.checkExisting = true;
    rules.overwritePrompt = c.overwrite;
    rules.haveQuestionTexts = c.texts;
    const designer::NameCheck check = designer::CheckChosenName(c.path, rules, &Exists);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.path, c.result);
  }
}

TEST(DesignerFiles, ExtractFileNameAndExtensions) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* bare;
  };
  const Case cases[] = {
      {u"/a/b/label.lbld", u"label.lbld", u"label"},
      {u"C:\\labels\\old.lbl", u"old.lbl", u"old"},
      {u"/a/b/noext", u"noext", u"noext"},  // a name without a dot keeps its name
      {u"/a/b/.hidden", u".hidden", u""},
      {u"plain.tar.gz", u"plain.tar.gz", u"plain.tar"},
      {u"/a/b/", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(designer::ExtractFileName(c.path, false), c.name);
    EXPECT_EQ(designer::ExtractFileName(c.path, true), c.bare);
  }
  EXPECT_EQ(designer::FileExtension(u"/x.d/name"), u"");
  EXPECT_EQ(designer::FileExtension(u"/x/name.JPG"), u"JPG");
  EXPECT_EQ(designer::SplitExtensions(u"bmp|jpg"), (std::vector<std::u16string>{u"bmp", u"jpg"}));
}

TEST(DesignerFiles, WildcardsInPathsAreTakenLiterally) {
  testsupport::TempFolder dir;
  std::ofstream((dir / "a1.txt").string()) << "x";
  const std::u16string folder = plat::WideFromPath(dir.path());
  EXPECT_TRUE(designer::FileExists(folder + u"/a1.txt"));
  EXPECT_FALSE(designer::FileExists(folder + u"/a?.txt"));
  EXPECT_FALSE(designer::FileExists(folder + u"/*.txt"));
  EXPECT_FALSE(designer::FileExists(u""));
  EXPECT_TRUE(designer::IsDirectory(folder));
  EXPECT_FALSE(designer::IsDirectory(folder + u"/a1.txt"));
  EXPECT_TRUE(designer::FileReadable(folder + u"/a1.txt"));
  EXPECT_FALSE(designer::FileReadable(folder));
}

}  // namespace
