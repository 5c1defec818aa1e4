/*
 * Checks the profile (INI) functions against real files in a temporary folder. A test typically
 * writes a file, calls the functions by path and then compares what a read returns or the file's
 * exact bytes, so a write that disturbs a neighbouring line fails too. The 8-bit and the wide
 * functions are run on the same kinds of file, since both must find the same names in ANSI, UTF-8
 * and UTF-16 text. Tests share only the sample text and the small helpers, and each makes its own
 * folder, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

using namespace plat;
using testsupport::ReadAll;
using testsupport::TempFolder;

namespace {
// The keys of [Other] stand as b, then a, so that a list in file order differs from a sorted one.
// [Texts] comes back at the end as [texts], which tests both case-blind lookup and the rule that
// the first section of a name wins. Changing a line here changes the lengths and whole-file
// comparisons in the tests below.
const char* kSample =
    "; comment\r\n"
    "[Texts]\r\n"
    "IDS_PROGRAM = \"Orvane\"\r\n"
    "Name='single'\r\n"
    "Empty=\r\n"
    "Count = 42 \r\n"
    "Hex=0x1F\r\n"
    "Neg=-7\r\n"
    "\r\n"
    "[Other]\r\n"
    "b=2\r\n"
    "a=1\r\n"
    "[texts]\r\n"
    "Late=ignored: the first section of a name counts\r\n";

// Takes the path's bytes as UTF-8, giving the wide functions the same file name that the 8-bit
// ones get.
std::u16string WideFromPathHelper(const std::filesystem::path& p) { return Utf8ToUtf16(p.string()); }

// Returns exactly the n characters the call reports, so a wrong length shows up as a wrong string.
std::string Get(const std::string& file, const char* s, const char* k, const char* def, unsigned size = 256) {
  // The filler is not zero, so the check of buf[n] passes only if the call itself wrote the
  // terminator there.
  std::string buf(size, '\xAA');
  unsigned n = GetPrivateProfileStringA(s, k, def, buf.data(), size, file.c_str());
  if (size == 0) return {};
  EXPECT_EQ(buf[n], '\0');
  return std::string(buf.data(), n);
}
}  // namespace

TEST(Profile, ReadsValuesAsTheProfileFunctionsDo) {
  TempFolder t;
  std::string f = t.Write("a.ini", kSample).string();
  // "Late" exists only in the second section, [texts], so its row expects the default "none" and
  // not the text in the file.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::string want;
  } cases[] = {
      {"Texts", "IDS_PROGRAM", "", "Orvane"},  // blanks around "=", quotes stripped
      {"TEXTS", "ids_program", "", "Orvane"},  // names ignore case
      {"Texts", "Name", "", "single"},         // single quotes too
      {"Texts", "Empty", "d", ""},             // present but empty: not the default
      {"Texts", "Count", "", "42"},            // trailing blanks trimmed
      {"Texts", "Missing", "def  ", "def"},    // default, trailing blanks trimmed
      {"Texts", "Late", "none", "none"},
      {"Nope", "b", "x", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(Get(f, c.section, c.key, c.def), c.want);
  }
  // A file that does not exist reads like a missing key: the default comes back.
  EXPECT_EQ(Get((t / "none.ini").string(), "Texts", "IDS_PROGRAM", "dflt"), "dflt");
  EXPECT_EQ(GetPrivateProfileIntA("Texts", "Count", 0, f.c_str()), 42);
  // The 0x prefix is honoured: 1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(GetPrivateProfileIntA("Texts", "Hex", 0, f.c_str()), 31);
  EXPECT_EQ(GetPrivateProfileIntA("Texts", "Neg", 0, f.c_str()), -7);
  // A key that is present but holds no number gives 0; the default 5 is for a missing key only, as
  // the next check shows.
  EXPECT_EQ(GetPrivateProfileIntA("Texts", "Name", 5, f.c_str()), 0);
  EXPECT_EQ(GetPrivateProfileIntA("Texts", "Missing", 5, f.c_str()), 5);
}

TEST(Profile, CutValuesAndListsReportTheProfileLengths) {
  TempFolder t;
  std::string f = t.Write("a.ini", kSample).string();
  // Four bytes hold three characters and the terminator, so "Orvane" is cut to "Orv" and the
  // returned length is 3.
  EXPECT_EQ(Get(f, "Texts", "IDS_PROGRAM", "", 4), "Orv");  // size - 1
  char buf[64];
  // A null key asks for the section's key names. "b" and "a" with a zero after each make the 4
  // that is returned; the zero that closes the list is not counted, which is why the comparison
  // takes n + 1 = 5 bytes.
  unsigned n = GetPrivateProfileStringA("Other", nullptr, "", buf, sizeof buf, f.c_str());
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buf, n + 1), std::string("b\0a\0\0", 5));  // file order
  // A repeated section is listed again although lookups never reach it. Three names of five
  // letters, each with its zero, make 18.
  n = GetPrivateProfileSectionNamesA(buf, sizeof buf, f.c_str());
  EXPECT_EQ(std::string(buf, n), std::string("Texts\0Other\0texts\0", 18));
  // With 8 bytes, 6 are left for names once the two closing zeros are set aside: "Texts" and its
  // zero fill them exactly.
  n = GetPrivateProfileSectionNamesA(buf, 8, f.c_str());  // cut list: size - 2, two zeros
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(std::string(buf, 8), std::string("Texts\0\0\0", 8));
  // Whole lines come back, each with its zero: 4 + 4 = 8 characters.
  n = GetPrivateProfileSectionA("Other", buf, sizeof buf, f.c_str());
  EXPECT_EQ(std::string(buf, n), std::string("b=2\0a=1\0", 8));
}

TEST(Profile, WritesChangeOnlyTheirOwnLines) {
  TempFolder t;
  std::string f = t.Write("a.ini", kSample).string();
  // Section and key are matched without regard to case, but the rewritten line takes the caller's
  // spelling, "B=20", while the header stays [Other]. Comparing the whole file proves that the
  // comment, the blank line and the odd spacing of "Count = 42 " survive.
  ASSERT_TRUE(WritePrivateProfileStringA("other", "B", "20", f.c_str()));
  std::string want = kSample;
  want.replace(want.find("b=2"), 3, "B=20");
  EXPECT_EQ(ReadAll(f), want);

  // The new key must land before the next header; placed at the end of the file it would belong to
  // [texts].
  ASSERT_TRUE(WritePrivateProfileStringA("Other", "c", "3", f.c_str()));  // appended to its section
  EXPECT_NE(ReadAll(f).find("a=1\r\nc=3\r\n[texts]"), std::string::npos);
  // A null value deletes the key; an empty string would be a value.
  ASSERT_TRUE(WritePrivateProfileStringA("Other", "a", nullptr, f.c_str()));  // delete key
  EXPECT_EQ(ReadAll(f).find("a=1"), std::string::npos);
  // A null key deletes the section with its keys. The key c, added to [Other] above, must still be
  // there afterwards.
  ASSERT_TRUE(WritePrivateProfileStringA("Texts", nullptr, nullptr, f.c_str()));  // delete section
  EXPECT_EQ(Get(f, "Texts", "IDS_PROGRAM", "gone"), "gone");
  EXPECT_EQ(Get(f, "Other", "c", ""), "3");

  std::string nf = (t / "new.ini").string();
  // Writing to a missing file creates it, with CRLF line ends and no blank line before the first
  // section.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", nf.c_str()));
  EXPECT_EQ(ReadAll(nf), "[S]\r\nk=v\r\n");
  // The literal's own terminator follows the last \0, giving the double zero that ends the list.
  const char lines[] = "x=1\0y=2\0";
  // The given lines replace the section's old content, so k=v is gone and not merged with them.
  ASSERT_TRUE(WritePrivateProfileSectionA("S", lines, nf.c_str()));
  EXPECT_EQ(ReadAll(nf), "[S]\r\nx=1\r\ny=2\r\n");
}

// Several keys in one replace of the file; a key a single write would refuse is left out.
TEST(Profile, SeveralKeysGoInOneWrite) {
  TempFolder t;
  const std::string f = t.Write("c.ini", "[Lot]\r\nValue=1\r\n").string();
  std::vector<bool> accepted;
  ASSERT_TRUE(WritePrivateProfileStringsW(
      {{u"Lot", u"Value", u"S0002"}, {u"Lot", u"Format", u"S^^^^"}, {u"Lot", u"Bad", u"a\nb"}},
      WideFromPathHelper(f).c_str(), &accepted));
  // One flag for each entry, in the order given. The refused third entry does not make the call
  // fail or hold back the other two.
  EXPECT_EQ(accepted, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(ReadAll(f), "[Lot]\r\nValue=S0002\r\nFormat=S^^^^\r\n");
  // The flags may be left out. A folder that does not exist makes the whole write fail.
  EXPECT_FALSE(WritePrivateProfileStringsW({{u"S", u"k", u"v"}}, WideFromPathHelper(t / "no/such/c.ini").c_str()));
}

TEST(Profile, FailedWriteIsReported) {
  TempFolder t;
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (t / "no/such/folder/a.ini").c_str()));
  testsupport::OpenToEveryone(t.path());
  std::filesystem::create_directory(t / "ro");
  // Mode 0555 lets users list and enter the folder but not create files in it. Root is not bound
  // by these bits, so the write below has to run as an unprivileged user to fail at all.
  chmod((t / "ro").c_str(), 0555);
  std::string ro = (t / "ro/a.ini").string();
  // The lambda turns success into 1, so 0 means the write reported its failure.
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return WritePrivateProfileStringA("S", "k", "v", ro.c_str()) ? 1 : 0; }),
            0);
  EXPECT_FALSE(std::filesystem::exists(ro));
}

TEST(Profile, FileThatCannotBeReadIsNeverReplaced) {
  TempFolder t;
  testsupport::OpenToEveryone(t.path());
  // Writable but not readable for the user: a write would start from an empty document.
  std::string f = t.Write("Ovn.ini", "[Options]\r\nConfig=1\r\n[Texts]\r\nA=1\r\n").string();
  // Mode 0622 gives other users write access without read access, while the owner can still read
  // the file for the comparison at the end.
  chmod(f.c_str(), 0622);
  std::u16string wf = Utf8ToUtf16(f);
  int result = testsupport::AsUnprivileged([&] {
    // The sum grows with each call that returns nonzero, so 0 means that all four writes were
    // refused.
    int failures = 0;
    failures += WritePrivateProfileStringA("Texts", "A", "2", f.c_str());
    failures += WritePrivateProfileStringW(u"Texts", u"A", u"2", wf.c_str());
    failures += WritePrivateProfileSectionA("Texts", "A=2\0", f.c_str());
    failures += WritePrivateProfileStringA("Texts", nullptr, nullptr, f.c_str());
    return failures;
  });
  EXPECT_EQ(result, 0) << "every write reports failure";
  EXPECT_EQ(ReadAll(f), "[Options]\r\nConfig=1\r\n[Texts]\r\nA=1\r\n");
}

// A name or value is stored as part of a line, so a line break in it would start a new line, "="
// in a key would end the key early and "]" would end a section name early. The last case shows
// that a deletion checks its section name too.
TEST(Profile, LineBreaksAndDelimitersInNamesAndValuesAreRefused) {
  TempFolder t;
  std::string f = t.Write("Ovn.ini", "[Options]\r\nConfig=1\r\n").string();
  const std::string before = ReadAll(f);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Texts", "Language", "x.lng\r\n[Options]\r\nConfig=7956"},
      {"Texts", "Language", "x.lng\n[Options]"},
      {"Texts", "Language", "x.lng\r"},
      {"Texts", "Lang\r\nuage", "x"},
      {"Texts", "Lang=uage", "x"},
      {"Te\nxts", "Language", "x"},
      {"Te]xts", "Language", "x"},
      {"Te\r\nxts", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + (c.key ? c.key : "-") + "/" + (c.value ? c.value : "-"));
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, f.c_str()));
    std::u16string s = Utf8ToUtf16(c.section);
    // Null and empty differ for the writers, since null asks for a deletion. The empty string is
    // only a placeholder here; the call below passes null wherever the case has null.
    std::u16string k = c.key ? Utf8ToUtf16(c.key) : u"";
    std::u16string v = c.value ? Utf8ToUtf16(c.value) : u"";
    EXPECT_FALSE(WritePrivateProfileStringW(s.c_str(), c.key ? k.c_str() : nullptr, c.value ? v.c_str() : nullptr,
                                            Utf8ToUtf16(f).c_str()));
  }
  // The section writer takes ready-made lines, so a break inside one entry has to be refused just
  // like one in a single value.
  EXPECT_FALSE(WritePrivateProfileSectionA("Texts", "A=1\r\n[Options]\0", f.c_str()));
  EXPECT_FALSE(WritePrivateProfileSectionA("Te]xts", "A=1\0", f.c_str()));
  EXPECT_EQ(ReadAll(f), before);
  EXPECT_EQ(GetPrivateProfileIntA("Options", "Config", 0, f.c_str()), 1);
  // Delimiters are fine where they cannot end anything: "=" in a value, "]" in a key.
  EXPECT_TRUE(WritePrivateProfileStringA("Texts", "A]", "b=c", f.c_str()));
  // The stored line is "A]=b=c"; it splits at its first "=", giving the key "A]" and the value
  // "b=c".
  EXPECT_EQ(Get(f, "Texts", "A]", ""), "b=c");
}

// Every name a write accepts reads back under the same name; names that would read back
// as something else (a comment, a section) are refused and leave the file as it was.
TEST(Profile, NamesWithBlanksOrCommentMarksReadBackOrAreRefused) {
  TempFolder t;
  std::string f = t.Write("Ovn.ini", "[Options]\r\nConfig=1\r\n").string();
  // ";Sec" is accepted because its line begins with "[", whereas ";Key" would begin its own line
  // and read as a comment, even after a blank. "[Key" would read as a header.
  struct Case {
    const char* section;
    const char* key;
    bool accepted;
  } cases[] = {
      {"Lot ", "Value", true},  // a global counter's section is its field's name
      {" Lot", "Value", true},  {"Pad", "Key ", true},  {"Pad", " Key", true},  {"Pad", "a b", true},
      {"Pad", ";Key", false},   {"Pad", " ;Key", false}, {"Pad", "[Key", false}, {";Sec", "K", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.section + "] " + c.key);
    // Taken anew for each case, because accepted cases change the file.
    const std::string before = ReadAll(f);
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, "42", f.c_str()), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(ReadAll(f), before);
      continue;
    }
    EXPECT_EQ(Get(f, c.section, c.key, "none"), "42");
    EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, 0, f.c_str()), 42);
    const std::u16string s = Utf8ToUtf16(c.section), k = Utf8ToUtf16(c.key), file = Utf8ToUtf16(f);
    // The wide call must find the same line that the 8-bit call wrote and turn 42 into 43.
    EXPECT_TRUE(WritePrivateProfileStringW(s.c_str(), k.c_str(), u"43", file.c_str()));
    char16_t buf[8] = {};
    GetPrivateProfileStringW(s.c_str(), k.c_str(), u"", buf, 8, file.c_str());
    EXPECT_EQ(std::u16string(buf), u"43");
    // Deleting by the same name shows that it matches here too, and leaves the next case without
    // this key.
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, nullptr, f.c_str()));
    EXPECT_EQ(Get(f, c.section, c.key, "gone"), "gone");
  }
  EXPECT_EQ(GetPrivateProfileIntA("Options", "Config", 0, f.c_str()), 1);
}

TEST(Profile, EightBitFunctionsSpeakAnsiInAUtf8File) {
  TempFolder t;
  // UTF-8 with its mark: e-acute is two bytes in the file, one (0xE9) in Windows-1252.
  std::string f = t.Write("u8.ini", "\xEF\xBB\xBF[S]\r\nName=Caf\xC3\xA9\r\nJa=\xE6\x97\xA5\r\n").string();
  EXPECT_EQ(Get(f, "S", "Name", ""), "Caf\xE9");
  // 0xFC is u-umlaut in Windows-1252 and becomes C3 BC in the file. The Ja line holds a character
  // that page lacks, so it survives only if untouched lines are not passed through ANSI.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "Other", "\xFC", f.c_str()));
  // The section name is converted as well, C4 to C3 84, and a section added to a file with content
  // gets a blank line before it.
  ASSERT_TRUE(WritePrivateProfileStringA("\xC4", "K", "1", f.c_str()));
  EXPECT_EQ(ReadAll(f),
            "\xEF\xBB\xBF[S]\r\nName=Caf\xC3\xA9\r\nJa=\xE6\x97\xA5\r\nOther=\xC3\xBC\r\n\r\n[\xC3\x84]\r\nK=1\r\n")
      << "written as UTF-8 under the mark; other lines untouched";
  EXPECT_EQ(Get(f, "S", "Other", ""), "\xFC");
  EXPECT_EQ(GetPrivateProfileIntA("\xC4", "K", 0, f.c_str()), 1);
  std::vector<std::string> sections = ini::Sections(f);
  // Stops the test before sections[1] is read from a list that is too short.
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[1], "\xC4");
  EXPECT_EQ(ini::Get(f, "S", "Name"), "Caf\xE9");
}

TEST(Profile, WideVariantsDecodeTheFile) {
  TempFolder t;
  // ANSI (Windows-1252) file: 0xE9 is e-acute
  std::u16string ansi = WideFromPathHelper(t.Write("ansi.ini", "[S]\nName=Caf\xE9\n"));
  char16_t buf[32];
  unsigned n = GetPrivateProfileStringW(u"s", u"NAME", u"", buf, 32, ansi.c_str());
  EXPECT_EQ(std::u16string(buf, n), u"Caf\u00e9");
  // UTF-16 file with its mark stays UTF-16 when written
  std::string u16 = "\xFF\xFE" + FromUtf16(u"[S]\r\nName=\u65e5\u672c\r\n", 1200);
  std::u16string wf = WideFromPathHelper(t.Write("wide.ini", u16));
  n = GetPrivateProfileStringW(u"S", u"Name", u"", buf, 32, wf.c_str());
  EXPECT_EQ(std::u16string(buf, n), u"\u65e5\u672c");
  // The added line must be in the file's own encoding; 8-bit text after the FF FE mark would be
  // unreadable. The comparison below also shows that the mark is kept and not repeated.
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"Other", u"\u00fc", wf.c_str()));
  EXPECT_EQ(ReadAll(Utf16ToUtf8(wf)), "\xFF\xFE" + FromUtf16(u"[S]\r\nName=\u65e5\u672c\r\nOther=\u00fc\r\n", 1200));
}
