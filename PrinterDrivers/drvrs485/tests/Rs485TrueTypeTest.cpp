// The labeller's TrueType fonts: a fixture fonts folder read into the font file list as
// fontTools reads the same files, the labeller's list reply, which faces it holds, and the
// driver answering sub-code 108 from the labeller on a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "PrinterDrivers/drvrs485/Rs485TrueType.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/shared/tests/FontToolsNames.h"
#include "testsupport/Eventually.h"

namespace {

namespace fs = std::filesystem;

// Checks font handling in stages, from a folder on disk to the answer an application gets. One
// shared folder is filled before the first test that uses it; its paths become a font file list,
// and that list supplies the family names both for the fonts offered for download and for matching
// a face against the labeller's slot. Reply parsing and command text are checked on literal
// strings without the folder. The last test runs the whole path through the driver, with the
// labeller's fonts set before the driver is set up.
std::string Corpus() { return testsupport::SourcePath("PrinterDrivers/shared/fuzz/corpus/truetype"); }

// The fixture folder: DejaVu and Liberation faces, faces renamed "Arial" and "Tahoma" by
// fontTools, the Macintosh-first file, the damaged corpus, and what is no font file.
class Rs485FontFolder : public testing::Test {
 public:
  static void SetUpTestSuite() {
    folder = new testsupport::TempFolder;
    const fs::path dir = folder->path();
    const char* system[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
                            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                            "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
                            "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"};
    for (const char* f : system) fs::copy_file(f, dir / fs::path(f).filename());
    // The same font under an upper-case extension must be listed too. It also gives DejaVu Sans a
    // third file beside the plain and bold ones.
    fs::copy_file(system[0], dir / "UPPER.TTF");
    // copy_file fails when the target exists, so a corpus file must not share a name with a font
    // copied above.
    for (const auto& entry : fs::directory_iterator(Corpus())) fs::copy_file(entry.path(), dir / entry.path().filename());
    // A directory that looks like a font file, with a real font inside: neither the directory nor
    // Inside.ttf may reach the list, so the folder is read one level deep.
    fs::create_directory(dir / "sub.ttf");
    fs::copy_file(system[1], dir / "sub.ttf" / "Inside.ttf");
    folder->Write("readme.txt", "not a font");
    const std::string script = testsupport::ShellQuote(OVN_TEST_SOURCE_DIR + "/rename_face.py");
    for (const auto& [file, family] : {std::pair{"FakeArial.ttf", "Arial"}, std::pair{"FakeTahoma.ttf", "Tahoma"}}) {
      // Starts non-zero, so a status that is never filled in fails the check below.
      int status = -1;
      testsupport::RunCommand("/usr/bin/python3 " + script + " " + testsupport::ShellQuote(system[3]) + " " +
                                  testsupport::ShellQuote((dir / file).string()) + " " + testsupport::ShellQuote(family),
                              &status);
      ASSERT_EQ(status, 0) << file;
    }
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  // Owns the list and frees it when the test leaves scope, also when a failed ASSERT returns
  // early. It must not be copied, as both copies would free the same list.
  struct List {
    FontFileList* list;
    ~List() { FreeFontFileList(list); }
  };
  static testsupport::TempFolder* folder;
};
testsupport::TempFolder* Rs485FontFolder::folder = nullptr;

TEST_F(Rs485FontFolder, TheFolderListsAsFontToolsReadsEachFile) {
  const std::vector<std::string> files = Rs485FontFolderFiles({folder->path().string()});
  for (const std::string& f : files) {
    EXPECT_NE(fs::path(f).filename(), "readme.txt");
    EXPECT_NE(fs::path(f).filename(), "sub.ttf");  // a folder, whatever its name
  }
  List h{CreateFontFileListFrom(files)};
  const std::vector<std::string> good = {"DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",
                                         "DejaVuSerif-Italic.ttf",  "LiberationSans-Regular.ttf",
                                         "LiberationSans-BoldItalic.ttf", "LiberationMono-Bold.ttf",
                                         "UPPER.TTF",               "FakeArial.ttf",
                                         "FakeTahoma.ttf",          "mac-first.ttf"};
  std::vector<std::string> paths;
  for (const std::string& g : good) paths.push_back((folder->path() / g).string());
  const auto reference = ReadFontToolsNames(paths);
  // A file the reference could not read stops the test here, before at() throws on its missing
  // path.
  ASSERT_EQ(reference.size(), good.size());
  std::map<std::string, FontFileEntry> listed;
  for (int i = 0; i < FontFileCount(h.list); ++i) {
    FontFileEntry e;
    ASSERT_EQ(GetFontFileEntry(h.list, i, &e), 1);
    listed[e.path] = e;
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Must stay an ASSERT ahead of listed[path]: the operator would insert an empty entry for a
    // missing path and so change the size compared at the end.
    ASSERT_TRUE(listed.count(path));
    const FontFileEntry& e = listed[path];
    EXPECT_EQ(e.family, reference.at(path).family);
    EXPECT_EQ(e.bold, reference.at(path).bold);
    EXPECT_EQ(e.italic, reference.at(path).italic);
    EXPECT_EQ(e.size, fs::file_size(path));
  }
  // the Macintosh-first file, the corpus's good files and nothing damaged
  const std::set<std::string> others = {"good.ttf", "mac-only.ttf", "odd-length.ttf"};
  for (const auto& [path, e] : listed) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
      EXPECT_TRUE(others.count(fs::path(path).filename().string())) << path;
    }
  }
  // Closes the check from both sides: the ten expected files are present, any other entry is one
  // of the three named, so a total of 13 means exactly these. A damaged file or Inside.ttf would
  // break it.
  EXPECT_EQ(listed.size(), good.size() + others.size());
}

TEST_F(Rs485FontFolder, AvailableFontsLeaveOutTheFacesTheLabellerHas) {
  List h{CreateFontFileListFrom(Rs485FontFolderFiles({folder->path().string()}))};
  // The numbers under which the style words are asked for; at() throws on any other number, so a
  // request for a fourth word fails the test.
  const std::map<int, std::string> words = {{2214, "Normal"}, {2215, "Bold"}, {2216, "Italic"}};
  std::map<std::string, std::string> items;  // file -> item
  for (const Rs485AvailableFont& f : Rs485AvailableFonts(h.list, [&](int n) { return words.at(n); }))
    items[f.file.fileName] = f.item;
  // Arial is left out as a face the labeller has, while Tahoma stays on offer, although the slot
  // test below finds both without a download.
  EXPECT_FALSE(items.count("FakeArial.ttf"));
  ASSERT_TRUE(items.count("FakeTahoma.ttf"));
  EXPECT_EQ(items["FakeTahoma.ttf"], "Tahoma");  // one plain file of its family
  EXPECT_EQ(items["DejaVuSans.ttf"], "DejaVu Sans\tNormal");  // three files of the family
  EXPECT_EQ(items["DejaVuSans-Bold.ttf"], "DejaVu Sans\tBold");
  // A single file of its family still carries its style word when it is not plain; only a lone
  // plain file is listed by the bare family name.
  EXPECT_EQ(items["DejaVuSerif-Italic.ttf"], "DejaVu Serif\tItalic");
  EXPECT_EQ(items["LiberationSans-BoldItalic.ttf"], "Liberation Sans\tBold,Italic");
  EXPECT_EQ(items["LiberationMono-Bold.ttf"], "Liberation Mono\tBold");

  // The family is the part before the tab, compared without regard to capitals. An empty selection
  // is not one family.
  EXPECT_TRUE(Rs485OneFamily({"DejaVu Sans\tNormal", "DejaVu Sans\tBold"}));
  EXPECT_TRUE(Rs485OneFamily({"DejaVu Sans\tNormal", "dejavu sans\tBold"}));
  EXPECT_FALSE(Rs485OneFamily({"DejaVu Sans\tNormal", "DejaVu Sans\tBold", "Tahoma"}));
  EXPECT_FALSE(Rs485OneFamily({}));
  EXPECT_TRUE(Rs485OneFamily({"Tahoma"}));
}

TEST(Rs485FontListReply, WordsAsTheLabellerSendsThem) {
  using Names = std::vector<std::string>;
  // Commas and runs of spaces both separate names, and a comma followed by a space counts once.
  // Quotes keep spaces and commas inside a name, and a backslash keeps a quote. An empty name or
  // "=" ends the list, so "A.TTF,=,B.TTF" gives A.TTF alone.
  const std::pair<std::string, Names> cases[] = {
      {"", {}},
      {"A.TTF,B.TTF", {"A.TTF", "B.TTF"}},
      {"A.TTF B.TTF  C.TTF", {"A.TTF", "B.TTF", "C.TTF"}},
      {"\"My Font.ttf\",\"Other, One.ttf\"", {"My Font.ttf", "Other, One.ttf"}},
      {"\"Q\\\"uote.ttf\",X.TTF", {"Q\"uote.ttf", "X.TTF"}},
      {"A.TTF,=,B.TTF", {"A.TTF"}},
      {"A.TTF,,B.TTF", {"A.TTF"}},
      {"A.TTF, B.TTF", {"A.TTF", "B.TTF"}},
  };
  for (const auto& [reply, names] : cases) EXPECT_EQ(ParseRs485FontListReply(reply), names) << reply;
  std::string many;
  // 150 names show the cut-off only while the limit is below 150.
  for (int i = 0; i < 150; ++i) many += "F" + std::to_string(i) + ".TTF,";
  EXPECT_EQ(ParseRs485FontListReply(many).size(), kRs485MaxPrinterFonts);
}

TEST_F(Rs485FontFolder, ABuiltInFaceMatchesInAnyCapitalsADownloadedOneExactly) {
  List h{CreateFontFileListFrom({(folder->path() / "DejaVuSans.ttf").string()})};
  Rs485PrinterFontSlot slot;
  FillRs485FontSlot(slot, "COM1", {"DejaVuSans.ttf", "Gone.ttf"}, 1);
  // Two downloaded names plus four built-in ones, which come first and carry a "^".
  ASSERT_EQ(slot.names.size(), 6u);
  EXPECT_EQ(slot.names.front(), "^Arial");
  // A downloaded file is matched by the family the font list gives for it, so DejaVuSans.ttf
  // answers to "DejaVu Sans" but not to the shorter "DejaVu". Gone.ttf is in the slot but not in
  // the list, so no family name is known for it.
  const std::pair<const char*, bool> cases[] = {
      {"Arial", true},        {"ARIAL", true},       {"times new roman", true}, {"Tahoma", true},
      {"DejaVu Sans", true},  {"dejavu sans", false}, {"DejaVu", false},        {"Gone", false},
      {"Liberation Sans", false},
  };
  for (const auto& [face, found] : cases) EXPECT_EQ(Rs485SlotHasFont(slot, h.list, face), found) << face;
}

TEST(Rs485FontCommands, TheCommandsAsTheLabellerReadsThem) {
  EXPECT_EQ(Rs485DeleteFontCommand("A B.ttf"), "F,0,\"A B.ttf\"");
  // The byte count follows the quoted name, and this header carries its own carriage return,
  // unlike the two delete commands.
  EXPECT_EQ(Rs485DownloadFontHeader("DejaVuSans.ttf", 759720), "F,1,\"DejaVuSans.ttf\",759720\r");
  EXPECT_STREQ(kRs485DeleteAllFontsCommand, "F,0,\"*\"");
}

// Sub-code 108 through the loaded driver: the labeller's list is asked once for its port.
class Rs485TrueTypeDriverTest : public Rs485DriverTest {
 public:
  // The driver gets the address of the characters as a number, so the string must outlive the
  // call.
  PrnWord Face(const std::u16string& face) {
    return Function(subcode::TrueTypeFont, reinterpret_cast<PrnWord>(face.c_str()));
  }
};

TEST_F(Rs485TrueTypeDriverTest, SubCode108FindsTheFacesTheLabellerHolds) {
  peer.Change([](testsupport::LabellerModel& m) { m.fonts = {"DejaVuSans.ttf", "Unknown.ttf"}; });
  Setup(u"nd F");
  EXPECT_EQ(Face(u"DejaVu Sans"), 0);  // without "TT"
  Setup(u"nd F tt");
  // 2 means the labeller holds the face, 0 that it does not. Unknown.ttf is on the labeller, yet
  // "Unknown" gets 0, because a file name alone does not make a face.
  const std::pair<std::u16string, PrnWord> cases[] = {
      {u"DejaVu Sans", 2}, {u"dejavu sans", 0},     {u"tahoma", 2},
      {u"Courier New", 2}, {u"Liberation Sans", 0}, {u"Unknown", 0},
  };
  // A UTF-16 string cannot be streamed into the message, so its length stands in; three of the
  // faces share length 11.
  for (const auto& [face, answer] : cases) EXPECT_EQ(Face(face), answer) << face.size();
  const std::string received = peer.Received();
  // Counts over everything received since the start, so seven face queries and two setups may
  // cause just one list request.
  std::size_t asks = 0;
  for (std::size_t at = received.find("\x1b?NAME_FONT_TTF\r\n"); at != std::string::npos;
       at = received.find("\x1b?NAME_FONT_TTF\r\n", at + 1))
    ++asks;
  EXPECT_EQ(asks, 1u);
  EXPECT_EQ(Refused(peer.Model()), "");
}

}  // namespace
