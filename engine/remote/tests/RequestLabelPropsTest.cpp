// Label property text requests, barcode settings, driver lists and the picture of one field
// from outside; the closing of the output device and the label model's own file and print
// operations behind the commands.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/pages/ColRow.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/remote/DbConversations.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "engine/remote/ExtProgSimulateData.h"
#include "engine/remote/RequestHandlers.h"
#include "engine/remote/tests/RequestTest.h"
#include "engine/core/setup/SetupBlock.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/host/TempWorkspace.h"

namespace {

namespace fs = std::filesystem;
using remotetest::RemoteFixture;
using remotetest::Request;

std::uint32_t LeWord(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

TEST(RequestLabelProps, LabelBlockOutAndInAgain) {
  RemoteFixture f;
  auto r = Request(f.ep, "GETLABELPROPASSTRING");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "1");
  ASSERT_TRUE(r.hasBlock);
  ASSERT_GE(r.block.size(), 2u);
  EXPECT_EQ(r.block[0], '1');
  EXPECT_EQ(r.block.back(), '\0');
  const std::string text = r.block.substr(1, r.block.size() - 2);
  EXPECT_EQ(text, f.label->LabelFormatText(0));
  EXPECT_NE(text.find("LABELFORMAT"), std::string::npos);

  // one property: the width as the label block writes it
  char expected[5001] = {};
  ASSERT_EQ(f.label->GetSingleLabelPropAsString(3, expected), 1);
  EXPECT_EQ(Request(f.ep, "GET1LABELPROPASSTRING 3").reply, std::string("1") + expected);
  EXPECT_EQ(Request(f.ep, "GET1LABELPROPASSTRING 99999").reply, "0");
  EXPECT_EQ(Request(f.ep, "GET1LABELPROPASSTRING x").reply, "0");

  // the block read back into the label after a change
  f.label->Record().width = 1234;
  f.label->Record().height = 456;
  EXPECT_EQ(Request(f.ep, "STRINGSETLABELPROPS \"\" " + text).reply, "1");
  EXPECT_EQ(f.label->Record().width, 800);
  EXPECT_EQ(f.label->Record().height, 600);

  // without a label
  f.ep.SetLabelContext(nullptr);
  r = Request(f.ep, "GETLABELPROPASSTRING");
  EXPECT_EQ(r.reply, "0");
  EXPECT_FALSE(r.hasBlock);
  EXPECT_EQ(Request(f.ep, "GET1LABELPROPASSTRING 3").reply, "0");
  EXPECT_EQ(Request(f.ep, "STRINGSETLABELPROPS \"\" " + text).reply, "0");
}

TEST(RequestLabelProps, NamedLabelBlockMakesTheInterfacesOwnLabel) {
  RemoteFixture f(false);
  RegisterLabelCreator();
  const std::string text = f.label->LabelFormatText(0);
  fs::create_directories(f.tmp / "elsewhere");
  fs::create_symlink(f.tmp / "elsewhere", f.tmp / "labels" / "out");
  for (const char* name : {"../x.lblu", "out/x.lblu", "/tmp/x.lblu"}) {
    EXPECT_EQ(Request(f.ep, std::string("STRINGSETLABELPROPS ") + name + " " + text).reply, "0") << name;
    EXPECT_EQ(f.ep.MyLabel(), nullptr) << name;
  }
  EXPECT_EQ(Request(f.ep, "STRINGSETLABELPROPS other.lblu " + text).reply, "1");
  CLabel* made = f.ep.MyLabel();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, f.label.get());
  EXPECT_EQ(fs::path(made->GetLabelFileName()), f.tmp / "labels" / "other.lblu");
  EXPECT_EQ(made->Record().width, 800);
  // the same name again uses that label
  EXPECT_EQ(Request(f.ep, "STRINGSETLABELPROPS OTHER.LBLU " + text).reply, "1");
  EXPECT_EQ(f.ep.MyLabel(), made);
}

TEST(RequestLabelProps, MakeFullLabelBuildsLabelAndFields) {
  RemoteFixture f(false);
  RegisterLabelCreator();
  ASSERT_TRUE(remotetest::OpenPrinterStore(f, u"DRVTEST"));
  f.name->Record().box = RECT{10, 20, 300, 80};
  f.label->Record().width = 640;
  const std::string text = f.label->LabelFormatText(0) + f.label->LabelFieldsText(0, 0);
  ASSERT_NE(text.find("FIELD("), std::string::npos);

  EXPECT_EQ(Request(f.ep, "MAKEFULLLABEL full.lblu nosuchprinter 0 " + text).reply, "-1");
  EXPECT_EQ(Request(f.ep, "MAKEFULLLABEL full.lblu \"\" x " + text).reply, "1");
  EXPECT_EQ(f.ep.MyLabel(), nullptr);  // an invalid flag does nothing
  EXPECT_EQ(Request(f.ep, "MAKEFULLLABEL ../full.lblu \"\" 0 " + text).reply, "0");
  EXPECT_EQ(f.ep.MyLabel(), nullptr);

  auto r = Request(f.ep, "MAKEFULLLABEL full.lblu \"\" 0 " + text);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "1");
  CLabel* made = f.ep.MyLabel();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Record().width, 640);
  EXPECT_EQ(fs::path(made->GetLabelFileName()), f.tmp / "labels" / "full.lblu");
  CField* name = made->FindFieldFromName(u"NAME");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Record().box.left, 10);
  EXPECT_EQ(name->Record().box.right, 300);
  EXPECT_EQ(made->Data().formatDefined, 1);
  // a second build replaces the first label of the interface
  EXPECT_EQ(Request(f.ep, "MAKEFULLLABEL again.lblu \"\" 0 " + text).reply, "1");
  EXPECT_NE(f.ep.MyLabel(), nullptr);
  EXPECT_EQ(fs::path(f.ep.MyLabel()->GetLabelFileName()).filename(), "again.lblu");
}

TEST(RequestBarcodeDefs, EightNumbersStoredReadBackAndSized) {
  RemoteFixture f;
  RegisterLinearBarcodeFields();
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 2 100 100 400 200 B 1 12345").reply, "1");
  CField* field = f.label->FindFieldFromName(u"B");
  auto* bar = dynamic_cast<CFld1DBar*>(field);
  ASSERT_NE(bar, nullptr);
  std::char_traits<char16_t>::copy(bar->Bar().content, u"12345", 6);
  struct Case {
    const char* numbers;
    int barType, ratio, alignment;
    const char* readBack;
  } cases[] = {
      // Code 128 (9 + 99), height 150, 2 dots, ratio 2:1, centred, check digit, human readable
      {"9 150 2 1 1 1 1 0", bartypes::kCode128, kRatio2to1, 1, "9 150 2 1 1 1 1 0"},
      {"2 120 3 2 2 0 0 0", bartypes::kCode39, kRatio5to2, 2, "2 120 3 2 2 0 0 0"},
      {"2 120 3 3 0 0 0 0", bartypes::kCode39, kRatio3to1, 0, "2 120 3 3 0 0 0 0"},
      {"2 120 3 4 7 0 1 0", bartypes::kCode39, kRatio7to3, 0, "2 120 3 4 0 0 1 0"},
      {"2 120 3 9 0 0 0 0", bartypes::kCode39, kRatio2to1, 0, "2 120 3 1 0 0 0 0"},
      // DataBar keeps its segments per row; 0 counts as 10
      {"22 100 2 1 0 0 0 0", bartypes::kDataBar, kRatio2to1, 0, "22 100 2 1 0 0 0 10"},
      {"22 100 2 1 0 0 0 4", bartypes::kDataBar, kRatio2to1, 0, "22 100 2 1 0 0 0 4"},
  };
  for (const Case& c : cases) {
    bar->Bar().options = 0xFF;
    auto r = Request(f.ep, std::string("DEFINE1DBARCODE B ") + c.numbers);
    EXPECT_EQ(r.result, 1) << c.numbers;
    EXPECT_EQ(r.reply, "1") << c.numbers;
    EXPECT_EQ(bar->Bar().barType, c.barType) << c.numbers;
    EXPECT_EQ(bar->Bar().ratio, c.ratio) << c.numbers;
    EXPECT_EQ(bar->Bar().alignment, c.alignment) << c.numbers;
    EXPECT_EQ(bar->Bar().options & 1, 0) << c.numbers;
    EXPECT_EQ(remotereq::GetLabelIOProp1DBarcodeField(field), c.readBack) << c.numbers;
  }
  // the box follows the symbol: its width for the data, the height asked for
  ASSERT_EQ(Request(f.ep, "DEFINE1DBARCODE B 9 150 2 1 0 0 0 0").reply, "1");
  const RECT box = field->Record().box;
  const int width = bar->GetNormalBarCodeWidth(bartypes::kCode128, u"12345", 0);
  ASSERT_GT(width, 0);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right - box.left, width);
  EXPECT_EQ(box.bottom - box.top, 150);
  EXPECT_EQ(bar->Bar().moduleWidth, 302);

  for (const char* text : {"DEFINE1DBARCODE B 9 150 2 1 0 0 0", "DEFINE1DBARCODE B 9 150 x 1 0 0 0 0",
                           "DEFINE1DBARCODE B 99 150 2 1 0 0 0 0", "DEFINE1DBARCODE B 9 70000 2 1 0 0 0 0",
                           "DEFINE1DBARCODE NAME 9 150 2 1 0 0 0 0", "DEFINE1DBARCODE none 9 150 2 1 0 0 0 0",
                           "DEFINEDATAMATRIX B 1 2 3 4 5 6", "DEFINEDATAMATRIX B 1 2 3"}) {
    auto r = Request(f.ep, text);
    EXPECT_EQ(r.result, 1) << text;
    EXPECT_EQ(r.reply, "0") << text;
  }
  EXPECT_EQ(remotereq::GetLabelIOProp1DBarcodeField(f.name), "0");
}

// The driver fills a list the engine keeps without widgets.
TEST(RequestPrinterLists, DriverFillsTheEnginesList) {
  RemoteFixture f;
  f.driver.handlers[124] = [](char16_t*, std::intptr_t word) {
    IDriverList* list = DriverWindowOf<IDriverList>(word);
    if (!list) return 0;
    for (const char16_t* text : {u"Tear Off", u"Peel Off", u"Cutter"}) list->Add(text, 0);
    return 1;
  };
  f.driver.handlers[126] = [](char16_t*, std::intptr_t word) {
    if (IDriverList* list = DriverWindowOf<IDriverList>(word)) list->Add(u"Gap", 0);
    return 0;  // an answer of 0 empties the list
  };
  auto r = Request(f.ep, "FILLPRINTMODECOMBO");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "1Tear Off\rPeel Off\rCutter");
  r = Request(f.ep, "FILLSENSORCOMBO");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.reply, "0");
  // without a label: the print modes fail, the sensors leave the reply as it was
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "FILLPRINTMODECOMBO", "kept").result, 0);
  r = Request(f.ep, "FILLSENSORCOMBO", "kept");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "kept");
}

// A field that paints its box in its own colour.
class PaintedField : public remotetest::PokeField {
 public:
  PaintedField(CLabel* label, const char16_t* name, COLORREF colour) : PokeField(label, name), colour_(colour) {}
  int Draw(HDC dc, int) override {
    HBRUSH brush = ::CreateSolidBrush(colour_);
    ::FillRect(dc, &Record().box, brush);
    ::DeleteObject(brush);
    return 1;
  }

 private:
  COLORREF colour_;
};

// The pixel (x, y) of a bottom-up 24-bit bitmap block as 0xRRGGBB.
std::uint32_t Pixel(const std::string& dib, int x, int y) {
  const int w = int(LeWord(dib, 4)), h = int(LeWord(dib, 8));
  const std::size_t row = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  const std::size_t at = 40 + row * std::size_t(h - 1 - y) + std::size_t(x) * 3;
  return std::uint32_t(std::uint8_t(dib[at + 2])) << 16 | std::uint32_t(std::uint8_t(dib[at + 1])) << 8 |
         std::uint8_t(dib[at]);
}

TEST(RequestImages, OneFieldAloneFillsItsPicture) {
  // a host that holds the view's redraws back (the print server's) draws it the same
  for (const HostWord hold : {0, 1}) {
    SCOPED_TRACE(hold ? "redraws held back" : "redraws let through");
    RemoteFixture f;
    f.appHost.Answer(appif::kAskBeforeRedraw, hold);
    auto* black = new PaintedField(f.label.get(), u"BLACK", RGB(0, 0, 0));
    black->Record().box = RECT{400, 300, 600, 400};
    f.label->AddFieldEx(black, 0, 0);
    auto* green = new PaintedField(f.label.get(), u"GREEN", RGB(0, 255, 0));
    green->Record().box = RECT{0, 0, 800, 600};
    f.label->AddFieldEx(green, 0, 0);
    const int number = f.label->GetLogicalFieldNoFromArrayPos(black);
    // the field's box moved to the origin and fitted: black everywhere, neither the red
    // background nor the other field shows
    auto r = Request(f.ep, "GETLABELOBJECT " + std::to_string(number) + " 200 100 255");
    ASSERT_EQ(r.result, 1);
    ASSERT_TRUE(r.hasBlock);
    const std::string dib = r.block.substr(8);
    EXPECT_EQ(LeWord(r.block, 0), dib.size());
    EXPECT_EQ(LeWord(dib, 4), 200u);
    EXPECT_EQ(LeWord(dib, 8), 100u);
    EXPECT_EQ(LeWord(dib, 14) & 0xFFFF, 24u);
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}, {100, 50}}) EXPECT_EQ(Pixel(dib, x, y), 0u) << x;
    // the field and the label are as they were
    EXPECT_EQ(black->Record().box.left, 400);
    EXPECT_EQ(black->Record().box.bottom, 400);
    EXPECT_EQ(f.label->Record().width, 800);
    EXPECT_EQ(f.label->Record().height, 600);
    EXPECT_EQ(f.label->Data().remote.nesting, 0);
    EXPECT_EQ(f.label->Drawing().singleField, 0);
    // a field twice as wide as the picture's height: the background shows below it
    r = Request(f.ep, "GETLABELOBJECT " + std::to_string(number) + " 100 100 255");
    ASSERT_EQ(r.result, 1);
    const std::string square = r.block.substr(8);
    EXPECT_EQ(Pixel(square, 50, 10), 0u);
    EXPECT_EQ(Pixel(square, 50, 90), 0xFF0000u);
    EXPECT_EQ(Request(f.ep, "GETLABELOBJECT " + std::to_string(number) + " 30000 100 0").result, 0);
    // sides within the old limit but more pixels than a label picture may have
    EXPECT_EQ(Request(f.ep, "GETLABELOBJECT " + std::to_string(number) + " 10000 10000 0").result, 0);
    EXPECT_EQ(Request(f.ep, "GETLABELOBJECT " + std::to_string(number) + " 19000 5000 0").result, 0);
  }
}

TEST(CommandOutput, CloseOutputFlushesTheMultiUpPageAndClosesConversations) {
  RemoteFixture f;
  f.label->Record().columns = 3;
  f.label->Record().rows = 1;
  f.label->Record().horPitch = 300;
  f.label->Record().flags = 1;
  std::vector<int> pages;
  f.label->SetMultiUpPrinter(
      [&](const MultiUpRecord&, const MultiUpPrintTexts&, int copies, int) { pages.push_back(copies); });
  CColRow& cells = f.label->ColRow();
  ASSERT_EQ(cells.ColRow_HandleNewPrintCommand(CLabel::MultiUpRecordOf(f.label->Record()), 1, 1, {}), 0);
  ASSERT_EQ(cells.Collected(), 1);
  CExtProgSimulateData fields;
  fields.Fld_AddNewField(CExtProgSimulateData::Fld_CreateNewVariable(u"A", u"1"));
  f.setup.Data().Config = CDbConversations::kConfigCode;
  f.setup.Data().AllowExternalProgSimulator = 1;
  f.setup.Data().EnableExternalProgSimulator = 1;
  f.ep.Conversations().SetSimulatedFields(&fields);
  f.ep.Conversations().connectWait = std::chrono::milliseconds(50);  // no server: the simulator answers
  ASSERT_EQ(f.ep.Conversations().localOpenDBconnection(1), 0);
  ASSERT_TRUE(f.ep.Conversations().IsOpenDBconnection(1));
  f.label->Data().remote.printCancelled = 1;
  f.driver.calls.clear();

  EXPECT_EQ(f.Exec("CLOSEOUTPUTDEV"), 1);
  EXPECT_EQ(pages, (std::vector<int>{1}));
  EXPECT_EQ(cells.Collected(), 0);
  EXPECT_EQ(f.label->Data().remote.nesting, 0);
  EXPECT_FALSE(f.ep.Conversations().IsOpenDBconnection(1));
  EXPECT_EQ(f.label->Data().remote.printCancelled, 0);
  ASSERT_FALSE(f.driver.calls.empty());
  EXPECT_EQ(f.driver.calls.back().first, 171);
  // nothing collected: nothing printed
  EXPECT_EQ(f.Exec("CLOSEOUTPUTDEV"), 1);
  EXPECT_EQ(pages.size(), 1u);
  // KILLCANCEL prints a collected page too
  ASSERT_EQ(cells.ColRow_HandleNewPrintCommand(CLabel::MultiUpRecordOf(f.label->Record()), 2, 1, {}), 0);
  EXPECT_EQ(f.Exec("KILLCANCEL"), 1);
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(cells.Collected(), 0);
  f.ep.Conversations().SetSimulatedFields(nullptr);
}

TEST(CommandLabelFiles, WithoutServicesTheLabelModelSavesOpensAndCloses) {
  RemoteFixture f(false);
  f.ep.SetLabelServices(nullptr);
  // a label without a view host saves itself
  auto* plain = new CLabel(nullptr, &f.app, &f.workspace, &f.setup);
  plain->SetDriver(&f.driver);
  plain->Record().width = 500;
  plain->Record().height = 300;
  plain->Data().formatDefined = 1;
  plain->AddFieldEx(new remotetest::PokeField(plain, u"NAME"), 0, 0);
  f.ep.AdoptLabel(plain);
  const fs::path file = f.tmp / "labels" / "kept.lblu";
  EXPECT_EQ(f.Exec("SAVE 0 kept.lblu"), 1);
  ASSERT_TRUE(fs::exists(file));
  // outside the folder nothing is written
  EXPECT_EQ(f.Exec("SAVE 0 ../out.lblu"), 0);
  EXPECT_FALSE(fs::exists(f.tmp / "out.lblu"));

  // LABEL without a host: a new label of the interface reads the file in place of the
  // one it had
  f.workspace.remoteStart = 1;  // started for a driving program: no printer check on opening
  auto r = Request(f.ep, "LABEL kept.lblu");
  EXPECT_EQ(r.reply, "1");
  CLabel* opened = f.ep.MyLabel();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Record().width, 500);
  EXPECT_EQ(fs::path(opened->GetLabelFileName()), file);
  EXPECT_NE(opened->FindFieldFromName(u"NAME"), nullptr);
  EXPECT_EQ(Request(f.ep, "LABEL missing.lblu").reply, "0");
  // UNLOADLABEL closes the interface's own label
  EXPECT_EQ(f.Exec("UNLOADLABEL"), 1);
  EXPECT_EQ(f.ep.MyLabel(), nullptr);
}

// The configuration database as Python's sqlite3 writes it.
void WriteOvnDbc(const fs::path& file, const std::string& name) {
  int status = -1;
  testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                          "c.execute('create table EXTPROGFIELDS(NAME text, VALUE text)'); "
                          "c.execute('insert into EXTPROGFIELDS values (?,?)', (sys.argv[2], 'v')); "
                          "c.commit()\" " +
                              testsupport::ShellQuote(file.string()) + " " + name,
                          &status);
  ASSERT_EQ(status, 0);
}

TEST(SimulatedFieldsSetup, ReadFromTheConfigurationFolderAndCheckedForKindOne) {
  testsupport::TempWorkspace tw;
  ASSERT_TRUE(tw.bound);
  fs::create_directories(tw.tmp / "setup");
  fs::create_directories(tw.tmp / "config");
  WriteOvnDbc(tw.tmp / "setup" / "Ovn.dbc", "INSETUP");
  WriteOvnDbc(tw.tmp / "config" / "Ovn.dbc", "INCONFIG");
  tagINIFILE_SETUPDATA setup{};
  CExtProgSimulateData fields;
  ASSERT_EQ(fields.ReadExtProgSimulateFields(tw.ws, setup, tw.tmp / "setup"), 1);
  ASSERT_EQ(fields.Fld_GetNoFields(), 1);
  EXPECT_EQ(fields.Fld_GetField(0)->name, u"INSETUP");
  const std::u16string config = plat::WideFromPath(tw.tmp / "config");
  std::char_traits<char16_t>::copy(setup.ConfigFileDirectory, config.c_str(), config.size() + 1);
  ASSERT_EQ(fields.ReadExtProgSimulateFields(tw.ws, setup, tw.tmp / "setup"), 1);
  EXPECT_EQ(fields.Fld_GetField(0)->name, u"INCONFIG");

  CExtProgSimulateData empty;
  struct Case {
    int config, allow, enable, kind;
    const CExtProgSimulateData* list;
    int expected;
  } cases[] = {
      {7956, 1, 1, 1, &fields, 1}, {7956, 1, 1, 0, &fields, 0}, {7956, 1, 1, 2, &fields, 0},
      {7955, 1, 1, 1, &fields, 0}, {7956, 0, 1, 1, &fields, 0}, {7956, 1, 0, 1, &fields, 0},
      {7956, 1, 1, 1, &empty, 0},  {7956, 1, 1, 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    setup.Config = c.config;
    setup.AllowExternalProgSimulator = c.allow;
    setup.EnableExternalProgSimulator = c.enable;
    EXPECT_EQ(CExtProgSimulateData::CheckIfExtprogFakeFieldsDefined(setup, c.list, c.kind), c.expected)
        << c.config << " " << c.allow << " " << c.enable << " " << c.kind;
  }
}

TEST(ExternProgHelpers, BlocksRotationsDataKindsAndDibInfo) {
  RemoteFixture f;
  int size = -1;
  EXPECT_EQ(CExternProg::LockGlobalHandle(nullptr, &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(CExternProg::UnlockGlobalHandle(nullptr), 0);
  auto r = Request(f.ep, "GETCOLORTABLE");
  ASSERT_TRUE(r.hasBlock);
  plat::HGLOBAL block = plat::GlobalFromBytes(r.block.data(), r.block.size());
  const void* p = CExternProg::LockGlobalHandle(block, &size);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(size, int(r.block.size()));
  EXPECT_EQ(std::memcmp(p, r.block.data(), r.block.size()), 0);
  EXPECT_EQ(CExternProg::UnlockGlobalHandle(block), 1);
  plat::GlobalFree(block);

  EXPECT_EQ(CExternProg::GetRealRotation(3), 270);
  EXPECT_EQ(CExternProg::GetRealRotation(int(0x80000000u | (45u << 2))), 45);  // a free angle
  EXPECT_EQ(CExternProg::GetLabelIoDataType('!', 0, 0), 2);
  EXPECT_EQ(CExternProg::GetLabelIoDataType('#', 1, 0), 3);
  EXPECT_EQ(CExternProg::GetLabelIoDataType('#', 0, 1), 6);
  EXPECT_EQ(CExternProg::GetLabelIoDataType('#', 0, 0), 4);
  EXPECT_EQ(CExternProg::GetLabelIoDataType('"', 0, 0), 5);
  EXPECT_EQ(CExternProg::GetLabelIoDataType(' ', 0, 0), 1);

  f.appHost.Clear();
  f.ep.EXTPrinterConfigMode();
  EXPECT_EQ(f.AppEvents(), (std::vector<int>{appif::kPrinterConfiguration}));

  f.label->Data().viewRect = RECT{0, 0, 30, 20};
  r = Request(f.ep, "SCREEN2DIB");
  ASSERT_TRUE(r.hasBlock);
  plat::HGLOBAL dib = plat::GlobalFromBytes(r.block.data() + 8, r.block.size() - 8);
  const std::string info = CExternProg::ShowDibInfo(dib);
  EXPECT_EQ(info.rfind("Dib Info: w=30, h=20, bit count=24, size=", 0), 0u) << info;
  plat::GlobalFree(dib);
}

TEST(ExternProgHelpers, DatabaseServerPresentOpensAndClosesKindOne) {
  RemoteFixture f(false);
  CDbConversations& db = f.ep.Conversations();
  db.connectWait = std::chrono::milliseconds(50);  // no server answers
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresent(), 0);
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresentEx(2, 1), 0);
  // the simulator stands in for the absent server
  CExtProgSimulateData fields;
  fields.Fld_AddNewField(CExtProgSimulateData::Fld_CreateNewVariable(u"A", u"1"));
  f.setup.Data().Config = CDbConversations::kConfigCode;
  f.setup.Data().AllowExternalProgSimulator = 1;
  f.setup.Data().EnableExternalProgSimulator = 1;
  db.SetSimulatedFields(&fields);
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresent(), 1);
  EXPECT_FALSE(f.ep.IsOpenDBconnection(1));  // opened for the test and closed again
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresentEx(1, 0), 1);
  EXPECT_TRUE(f.ep.IsOpenDBconnection(1));
  EXPECT_EQ(f.ep.OpenDBconnection(1), 0);  // already open
  db.CloseDataBaseServers();
  db.SetSimulatedFields(nullptr);
}

TEST(ExternProgHelpers, TheHostMayRefuseADatabaseConnection) {
  RemoteFixture f;
  f.ep.Conversations().connectWait = std::chrono::milliseconds(50);
  f.appHost.Answer(appif::kMayOpenDatabaseConnection, 0);
  EXPECT_EQ(f.ep.OpenDBconnection(1), -1);
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresent(), 0);
}

}  // namespace
