// The execute vocabulary as one table, run on a label under a recording host with the
// recording test driver.
#include <gtest/gtest.h>

#include "engine/core/util/WideText.h"
#include "engine/remote/CommandTable.h"
#include "engine/remote/tests/RemoteFixture.h"

namespace {

using remotetest::RemoteFixture;

TEST(CommandWords, TheVocabularyIsWholeAndInOrder) {
  std::vector<std::string> words;
  for (const CommandEntry& e : CommandVocabulary())
    if (e.kind == CommandKind::kExecute) words.push_back(e.word);
  const std::vector<std::string> expected{
      "NOSAME",      "SETKEEPOPEN",   "CLOSEOUTPUTDEV", "OPENPRINT",  "REOPENPRINT", "CLOSEPRINT",
      "ENDJOB",      "POKE",          "CLIENTNAME",     "CUT",        "SAVE",        "ALIGN",
      "LABELSIZE",   "XYOFFSET",      "VIEWROTATION",   "TEXTFIELD",  "ENABLEFIELD", "PRINT",
      "CANCELPRINT", "LOADCONFIG",    "KEEPCANCEL",     "KILLCANCEL", "LABEL",       "LABELF",
      "DEVICE",      "EDIT",          "PRINTERCONFIG",  "ICON",       "QUIT",        "REFRESH",
      "RIBBONRESET", "NOBATCHLABELS", "NOEMPTY",        "SPEED",      "DENSITY",     "UNLOADLABEL",
      "SETLABELID"};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(FindCommand("print"), FindCommand("PRINT"));
  EXPECT_EQ(FindCommand("PRIN"), nullptr);
  RemoteFixture f;
  EXPECT_EQ(f.app.GetInterpreter(), &f.ep);
  EXPECT_EQ(f.Exec("FOO"), 0);
  EXPECT_EQ(f.Exec(std::string(300, 'A')), 0);
}

TEST(CommandWords, LabelSizeOnATurnedViewSwapsAndRepeatsNothing) {
  RemoteFixture f;
  f.label->Extra().viewRotation = 1;
  f.label->Record().verPitch = 600;
  EXPECT_EQ(f.Exec("LABELSIZE 800 400"), 1);
  EXPECT_EQ(f.label->Record().width, 400);
  EXPECT_EQ(f.label->Record().height, 800);
  EXPECT_EQ(f.label->Record().verPitch, 800);
  const int redraws = f.GuiCount(guiif::kRedrawLabelView);
  EXPECT_GE(redraws, 1);
  EXPECT_EQ(f.Exec("LABELSIZE 800 400"), 1);
  EXPECT_EQ(f.GuiCount(guiif::kRedrawLabelView), redraws);
  // numbers that would be cut to 16 bits, zero and negative sizes are refused
  for (const char* bad : {"LABELSIZE 70000 400", "LABELSIZE -5 400", "LABELSIZE 800 0", "LABELSIZE 800"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(f.Exec(bad), 0);
    EXPECT_EQ(f.label->Record().width, 400);
    EXPECT_EQ(f.label->Record().height, 800);
  }
}

TEST(CommandWords, XYOffset) {
  RemoteFixture f;
  f.label->Record().topMargin = 7;
  EXPECT_EQ(f.Exec("XYOFFSET 10"), 1);
  EXPECT_EQ(f.label->Record().leftMargin, 10);
  EXPECT_EQ(f.label->Record().topMargin, 0);
  EXPECT_EQ(f.Exec("XYOFFSET 20 x"), 1);
  EXPECT_EQ(f.label->Record().leftMargin, 10);
  EXPECT_EQ(f.Exec("XYOFFSET 40000 1"), 0);
  EXPECT_EQ(f.label->Record().leftMargin, 10);
  f.label->Extra().viewRotation = 3;
  EXPECT_EQ(f.Exec("XYOFFSET 5 -6"), 1);
  EXPECT_EQ(f.label->Record().topMargin, 5);
  EXPECT_EQ(f.label->Record().leftMargin, -6);
}

TEST(CommandWords, PrintAndCancel) {
  RemoteFixture f;
  EXPECT_EQ(f.Exec("print 5"), 1);
  EXPECT_EQ(f.label->Data().remote.printQuantity, 5);
  EXPECT_EQ(f.label->Data().remote.printCommand, 1);
  EXPECT_EQ(f.AppEvents(), (std::vector<int>{appif::kPrint, appif::kPrintDone}));
  f.appHost.Clear();
  EXPECT_EQ(f.Exec("PRINT"), 1);
  EXPECT_TRUE(f.AppEvents().empty());
  // a cancelled job blocks printing until KILLCANCEL
  f.label->Data().remote.printCancelled = 1;
  EXPECT_EQ(f.Exec("PRINT 1"), 0);
  EXPECT_EQ(f.Exec("PRINT 1"), 0);
  EXPECT_EQ(f.Exec("KILLCANCEL"), 1);
  EXPECT_EQ(f.GuiCount(guiif::kPrintStateReset), 1);
  EXPECT_EQ(f.Exec("PRINT 1"), 1);
  EXPECT_EQ(f.Exec("PRINT -1"), 0);
}

TEST(CommandWords, PrintWithoutHostRunsThePrintEntry) {
  RemoteFixture f(false);
  EXPECT_EQ(f.Exec("PRINT 3"), 1);
  EXPECT_EQ(f.services.printed, (std::vector<int>{3}));
  EXPECT_EQ(f.label->Data().printing, 0);
}

TEST(CommandWords, PrintSession) {
  RemoteFixture f;
  f.workspace.printedLabels = 9;
  EXPECT_EQ(f.Exec("OPENPRINT"), 1);
  EXPECT_EQ(f.workspace.printedLabels, 0);
  EXPECT_EQ(f.label->Data().remote.firstLabel, 1);
  EXPECT_EQ(f.Exec("OPENPRINT"), 0);
  EXPECT_EQ(f.Exec("REOPENPRINT"), 1);
  EXPECT_EQ(f.Exec("CLOSEPRINT"), 0);
  EXPECT_EQ(f.Exec("OPENPRINT"), 1);
  EXPECT_EQ(f.Exec("ENDJOB"), 0);
  EXPECT_EQ(f.Exec("NOSAME 70000"), 0);
  EXPECT_EQ(f.Exec("NOSAME 3"), 1);
  EXPECT_EQ(f.label->Data().remote.noSame, 3);
}

TEST(CommandWords, PokeWithAQuotedNameAndOverLongInput) {
  RemoteFixture f;
  auto* spaced = new remotetest::PokeField(f.label.get(), u"MY NAME");
  f.label->AddFieldEx(spaced, 0, 0);
  EXPECT_EQ(f.Exec("POKE \"my name\" Hello  world"), 1);
  EXPECT_EQ(spaced->content, u"Hello  world");
  EXPECT_EQ(f.Exec("POKE name Hello"), 1);
  EXPECT_EQ(f.name->content, u"Hello");
  // refused, never cut into a buffer
  EXPECT_EQ(f.Exec("POKE " + std::string(150, 'N') + " x"), 0);
  EXPECT_EQ(f.Exec("POKE NAME " + std::string(600, 'x')), 0);
  EXPECT_EQ(f.name->content, u"Hello");
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(f.Exec("POKE NAME Other"), 0);
}

TEST(CommandWords, ClientNameNamesLaterConversations) {
  RemoteFixture f;
  EXPECT_EQ(f.Exec("CLIENTNAME SrvA:TopicB"), 0);
  EXPECT_EQ(std::u16string(f.label->Data().remote.defaultServer), u"SrvA");
  EXPECT_EQ(std::u16string(f.label->Data().remote.defaultTopic), u"TopicB");
  EXPECT_EQ(std::u16string(f.label->Extra().dbServer[kLabelServerPair]), u"SrvA");
  EXPECT_EQ(std::u16string(f.label->Extra().dbTopic[kLabelServerPair]), u"TopicB");
  EXPECT_EQ(f.Exec("CLIENTNAME " + std::string(250, 'S') + ":T"), 0);
  EXPECT_EQ(std::u16string(f.label->Data().remote.defaultServer), u"SrvA");
}

TEST(CommandWords, WithoutALabelTheOwnBlockKeepsSettings) {
  RemoteFixture f;
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(f.Exec("XYOFFSET 12 13"), 1);
  EXPECT_EQ(f.ep.OwnData().rec.leftMargin, 12);
  EXPECT_EQ(f.Exec("CUT 4"), 1);
  EXPECT_EQ(f.ep.OwnData().extra.cutAfterNo, 4);
  EXPECT_EQ(f.Exec("LABELSIZE 100 100"), 0);
  EXPECT_EQ(f.Exec("ALIGN A B 0 10"), 0);
  EXPECT_EQ(f.Exec("DEVICE COM1"), 0);
  EXPECT_EQ(f.label->Record().leftMargin, 0);
}

TEST(CommandWords, EnableAlignViewRotationAndTextField) {
  RemoteFixture f;
  EXPECT_EQ(f.Exec("ENABLEFIELD NAME"), 0);
  EXPECT_EQ(f.Exec("ENABLEFIELD name 0"), 1);
  EXPECT_EQ(f.name->Record().printDisabled, 1);
  EXPECT_EQ(f.name->Record().skipDisplay, 1);
  EXPECT_EQ(f.Exec("VIEWROTATION 2"), 1);
  EXPECT_EQ(f.label->Extra().viewRotation, 2);
  EXPECT_EQ(f.Exec("VIEWROTATION 7"), 0);
  EXPECT_EQ(f.label->Extra().viewRotation, 2);
  EXPECT_EQ(f.Exec("TEXTFIELD NAME 5 \"Deja Vu\" 12 -65538 13 7 x 9 1 2 3 4"), 1);
  EXPECT_EQ(f.name->lastProperty, 5);
  EXPECT_EQ(f.name->lastFont, u"Deja Vu");
  // b, c, d, e, f, h, i, j, c2, g
  EXPECT_EQ(f.name->lastNumbers, (std::vector<int>{12, 0xFFFE, -1, 0, 1, 7, -1, 9, 0x7FFE, 0}));
  EXPECT_EQ(f.name->lastRect.left, 1);
  EXPECT_EQ(f.name->lastRect.bottom, 4);
}

TEST(CommandWords, SaveAndLabelStayInTheLabelFolder) {
  RemoteFixture f;
  const auto labels = std::filesystem::canonical(f.tmp / "labels");
  f.tmp.Write("secret.lbl", "x");
  std::filesystem::create_symlink(f.tmp / "secret.lbl", labels / "link.lbl");
  for (const char* bad : {"SAVE 0 ../secret.lbl", "SAVE 1 /etc/passwd", "SAVE 0 sub/../../x.lbl", "SAVE 0 link.lbl",
                          "LABEL ../secret.lbl", "LABELF /etc/passwd", "LABEL link.lbl", "LABEL"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(f.Exec(bad), 0);
  }
  EXPECT_TRUE(f.services.saved.empty());
  EXPECT_TRUE(f.services.loaded.empty());
  EXPECT_EQ(f.Exec("SAVE 1 sub/new.lbl"), 1);
  EXPECT_EQ(f.Exec("SAVE"), 1);
  EXPECT_EQ(f.Exec("LABELF a.lbl"), 1);
  EXPECT_EQ(f.services.saved, (std::vector<std::filesystem::path>{labels / "sub/new.lbl", ""}));
  EXPECT_EQ(f.services.savedFlags, (std::vector<int>{1, 0}));
  EXPECT_EQ(f.services.loaded, (std::vector<std::filesystem::path>{labels / "a.lbl"}));
  EXPECT_EQ(f.services.loadModes, (std::vector<int>{1}));
  EXPECT_EQ(f.workspace.externalProgram, 1);
}

TEST(CommandWords, HostEventsAndDriverSubCodes) {
  RemoteFixture f;
  EXPECT_EQ(f.Exec("CANCELPRINT"), 1);
  EXPECT_EQ(f.Exec("PRINTERCONFIG"), 1);
  EXPECT_EQ(f.Exec("RIBBONRESET new ribbon"), 1);
  EXPECT_EQ(std::u16string(f.label->Data().remote.ribbonText), u"new ribbon");
  EXPECT_EQ(f.AppEvents(), (std::vector<int>{appif::kCancelPrint, appif::kPrinterConfiguration, appif::kRibbonReset}));
  f.driver.calls.clear();
  EXPECT_EQ(f.Exec("SETKEEPOPEN 1"), 1);
  EXPECT_EQ(f.label->Data().remote.keepOutputOpen, 1);
  EXPECT_EQ(f.Exec("CLOSEOUTPUTDEV"), 1);
  EXPECT_EQ(f.label->Data().remote.keepOutputOpen, 0);
  EXPECT_EQ(f.Exec("SPEED 4"), 1);
  EXPECT_EQ(f.label->Record().speed, 4);
  EXPECT_EQ(f.Exec("DENSITY 70000"), 0);
  EXPECT_EQ(f.Exec("NOBATCHLABELS 2 3"), 1);
  EXPECT_EQ(f.Exec("NOEMPTY 3"), 1);
  EXPECT_EQ(f.label->Record().noEmptyLabels, 3);
  std::vector<int> subCodes;
  for (auto& [code, parameter] : f.driver.calls) subCodes.push_back(code);
  EXPECT_EQ(subCodes, (std::vector<int>{170, 171, 104, 179}));
  f.guiHost.Clear();
  EXPECT_EQ(f.Exec("EDIT"), 1);
  EXPECT_EQ(f.GuiCount(guiif::kEditLabel), 1);
}

TEST(CommandWords, QuitClosesTheContextLabel) {
  RemoteFixture f;
  f.workspace.externalProgram = 1;
  f.label->SetLabelModified(1);
  EXPECT_EQ(f.Exec("QUIT"), 1);
  EXPECT_EQ(f.label->IsLabelModified(), 0);
  EXPECT_EQ(f.workspace.quitRequested, 1);
  EXPECT_EQ(f.workspace.externalProgram, 0);
  EXPECT_EQ(f.ep.ContextLabel(), nullptr);
  EXPECT_EQ(f.AppCount(appif::kQuit), 1);
}

}  // namespace
