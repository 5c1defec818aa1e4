// The multi-line data source: wrapping, paragraphs, re-flow and font tags, and the text
// files a database value names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/TempFolder.h"

namespace {

std::u16string TakeText(plat::HGLOBAL block) {
  if (!block) return u"<none>";
  const auto* p = static_cast<const char16_t*>(plat::GlobalLock(block));
  std::u16string text(p ? p : u"");
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return text;
}

struct DataLabel : labeltest::LabelFixture {
  CMultiLineData& data() { return label->MultiLineData(); }
};

}  // namespace

TEST(MultiLineFormat, WrapsParagraphsReflowsAndKeepsTags) {
  struct Case {
    const char16_t* text;
    int skip, include, limitOn, ignoreFormat, maxChars;
    const char16_t* expected;
  };
  const std::u16string longLine(260, u'x');
  const Case cases[] = {
      {u"one two three four", 0, 0, 1, 0, 10, u"one two\r\nthree four\r\n"},
      {u"abcdefgh", 0, 0, 1, 0, 5, u"abcde\r\nfgh\r\n"},
      {u"a,bcdefg", 0, 0, 1, 0, 6, u"a,\r\nbcdefg\r\n"},
      {u"<b>abcde</b>", 0, 0, 1, 0, 5, u"<b>abcde</b>"},
      {u"<h12>abcde</h> fg", 0, 0, 1, 0, 5, u"<h12>abcde</h>\r\n fg\r\n"},
      {u"<hx>ab", 0, 0, 1, 0, 3, u"<hx>a\r\nb\r\n"},
      {u"p1\r\n\r\np2", 1, 0, 0, 0, 0, u"p2\r\n"},
      // the first paragraph kept keeps its lines and the empty line after it
      {u"p1\r\n\r\n\r\np2\r\n\r\np3", 1, 0, 0, 0, 0, u"p2\r\n \r\np3\r\n"},
      {u"p1\r\n\r\na\r\nb", 1, 0, 0, 0, 0, u"a\r\nb\r\n"},
      {u"p1\r\n\r\na\r\nb\r\n\r\nc", 1, 0, 0, 1, 0, u"a b \r\n \r\nc\r\n"},
      {u"p1\r\n\r\np2\r\n\r\np3", 0, 1, 0, 0, 0, u"p1\r\n"},
      {u"p1\r\n\r\np2", 3, 0, 0, 0, 0, u""},
      {u"a\r\nb\r\n\r\nc\r\n", 0, 0, 0, 1, 0, u"a b \r\n \r\nc \r\n"},
      {u"abcde\r\nfg", 0, 0, 1, 0, 5, u"abcde\r\nfg\r\n"},
      {u"single", 0, 0, 0, 0, 0, u"single"},
  };
  DataLabel fx;
  for (const Case& c : cases) {
    plat::HGLOBAL block = fx.data().FormatMultiText(c.text, c.skip, c.include, c.limitOn, c.ignoreFormat, c.maxChars);
    const std::u16string got = TakeText(block);
    EXPECT_EQ(got, c.expected) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(fx.data().LoadedLength(), got.empty() ? 0u : got.size() + 1);
  }
  // without a limit, lines wrap at 250 counted characters
  const std::u16string wrapped = TakeText(fx.data().FormatMultiText(longLine.c_str(), 0, 0, 0, 0, 0));
  EXPECT_EQ(wrapped, std::u16string(250, u'x') + u"\r\n" + std::u16string(10, u'x') + u"\r\n");
}

TEST(MultiLineFormat, HeightTags) {
  struct Case {
    const char16_t* text;
    int length, height;
  };
  const Case cases[] = {{u"<h12>x", 5, 42}, {u"<h12", 4, 42}, {u"<h>x", 0, 0}, {u"<h0>x", 0, 0},
                        {u"<h1a>", 0, 0},   {u"<b>", 0, 0},    {u"<h8>", 4, 28}};
  for (const Case& c : cases) {
    int height = 0;
    EXPECT_EQ(CMultiLineData::DecodeFontSizeTag(c.text, &height), c.length);
    if (c.length) {
      EXPECT_EQ(height, c.height);
    }
  }
  EXPECT_EQ(CMultiLineData::CheckIfStringStartsWithFontTag(u"</u>x"), 4);
  EXPECT_EQ(CMultiLineData::CheckIfStringStartsWithFontTag(u"<hx"), 2);
  EXPECT_EQ(CMultiLineData::CheckIfStringStartsWithFontTag(u"<x>"), 0);
}

TEST(MultiLineFile, ValueAsTextOrAsAFileName) {
  testsupport::TempFolder folder;
  folder.Write("data/notes.txt", "Caf\xC3\xA9\r\nline two");
  folder.Write("data/ansi.TXT", "Caf\xE9");
  folder.Write("data/wide.txt", std::string("\xFF\xFE" "A\0B\0", 6));
  folder.Write("data/sub/inner.txt", "inner");
  folder.Write("secret.txt", "secret");
  std::filesystem::create_symlink(folder / "secret.txt", folder / "data" / "link.txt");
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(folder / "data").c_str());
  labeltest::BoundLabel b(&ws);
  CMultiLineData& data = b.label->MultiLineData();
  const std::u16string inside = plat::WideFromPath(std::filesystem::canonical(folder / "data")) + u"/";
  struct Case {
    std::u16string value;
    int flags, utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"as it is", 0x10, 0, u"as it is"},
      {u"notes.txt", 0, 1, u"Caf\u00E9\r\nline two\r\n"},
      // UTF-8 without a byte-order mark and the flag clear is read as ANSI
      {u"notes.txt", 0, 0, u"Caf\u00C3\u00A9\r\nline two\r\n"},
      {u"ansi", 0, 1, u"Caf\u00E9"},
      {u"notes", 0, 1, u"Caf\u00E9\r\nline two\r\n"},
      {u"wide.txt", 0, 0, u"AB"},
      {u"sub/inner.txt", 0, 0, u"inner"},
      {u"sub\\inner", 0, 0, u"inner"},
      {u"missing.txt", 0, 0, u"<none>"},
      {u"sub/../notes.txt", 0, 1, u"Caf\u00E9\r\nline two\r\n"},
      // a name of the data folder only: never a whole path, even one inside it, never a
      // step or a link out of it
      {inside + u"notes.txt", 0, 1, u"<none>"},
      {plat::WideFromPath(folder / "secret.txt"), 0, 0, u"<none>"},
      {u"/etc/passwd", 0, 0, u"<none>"},
      {u"C:\\secret.txt", 0, 0, u"<none>"},
      {u"../secret.txt", 0, 0, u"<none>"},
      {u"sub/../../secret.txt", 0, 0, u"<none>"},
      {u"link.txt", 0, 0, u"<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TakeText(data.FillMemFromDBfieldOrDBfile(c.flags, c.value.c_str(), 0, 0, 0, 0, 0, c.utf8)), c.expected)
        << plat::PathFromWide(c.value).string();
}
