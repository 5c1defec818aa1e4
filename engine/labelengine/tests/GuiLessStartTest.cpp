// The start-up of the print server run in the test's own process over a temporary
// installation: what it leaves in the workspace (dates and shift codes, the merge module's
// entry, the shared pictures, the fixed font), the instance object seen from outside by
// flock(1), the simulated fields read from the configuration folder, and the stop undoing
// all of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/label/dates/Dates.h"
#include "engine/labelengine/GuiLessStart.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/NamedLock.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/host/RecordingHost.h"

namespace {

namespace fs = std::filesystem;
using enginetest::Installation;

// The start as the library runs it, on a workspace and set-up data of the test.
struct StartedEngine {
  StartedEngine(Installation& inst, const fs::path& moduleFolder, const std::u16string& prefix) {
    // the default label folder and print file go below the installation, not the user's home
    ::setenv("XDG_DATA_HOME", inst.DataHome().c_str(), 1);
    setup.MakeNewDynamicIniFileTable();
    const fs::path program = inst.tmp / "program";
    root = guiless::ReadRootFile(program);
    root.moduleFolder = plat::WideFromPath(moduleFolder);
    const std::u16string settings = plat::WideFromPath(plat::PathFromWide(root.setupFolder) / "Ovn.ini");
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.WS_SetProgramLoadPath(plat::WideFromPath(program).c_str());
    ws.WS_SetDllPath(root.moduleFolder.c_str());
    ws.WS_SetIniFilePath(settings.c_str());
    ws.SetMainDataDir(root.setupFolder.c_str());
    ws.instancePrefix = prefix;
    setup.ReadSetupFromFile(settings.c_str(), root.setupFolder.c_str(), 0);
    rootFile = program / "OvnRoot.ini";
  }
  bool Start(std::string& error) {
    state = std::make_unique<tagOVPROGRAM_FEATURES>();
    state->workspace = &ws;
    state->setup = &setup;
    return guiless::Start(*state, root, rootFile, nullptr, 0, error);
  }
  void Stop() {
    guiless::Stop(*state);
    state.reset();
  }
  CSetupData setup;
  CWorkspace ws;
  guiless::RootSettings root;
  fs::path rootFile;
  std::unique_ptr<tagOVPROGRAM_FEATURES> state;
};

// A module folder with the language file and, when named, one of the merge stand-ins.
fs::path ModuleFolder(Installation& inst, const std::string& mergeVariant) {
  const fs::path folder = inst.tmp / "modules";
  fs::create_directories(folder);
  fs::create_symlink(fs::path(testsupport::BinDir()) / "OvnEng.lng", folder / "OvnEng.lng");
  if (!mergeVariant.empty())
    fs::create_symlink(fs::path(testsupport::ProgramDir()) / ("tagmerge-" + mergeVariant) / "TagMergeLib.so",
                       folder / "TagMergeLib.so");
  return folder;
}

// The colour of a pixel (from the top left) of a bitmap, through its 24-bit DIB.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = GetDC(nullptr);
  const std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(dc, bitmap, 24);
  ReleaseDC(nullptr, dc);
  plat::gdi::DibLayout l;
  if (dib.empty() || !plat::gdi::ReadDibLayout(dib.data(), dib.size(), &l)) return CLR_INVALID;
  const int row = l.topDown ? y : l.height - 1 - y;
  const std::uint8_t* p = dib.data() + l.bitsOffset + l.stride * std::size_t(row) + 3 * std::size_t(x);
  return RGB(p[2], p[1], p[0]);
}

BITMAP SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObjectW(bitmap, sizeof bm, &bm);
  return bm;
}

// flock(1)'s exit status when it tries the mark file without waiting: 0 when nobody holds it.
int TryFromOutside(const std::string& name) {
  int status = -1;
  testsupport::RunCommand("flock -n -x " + testsupport::ShellQuote(plat::NamedLock::OpenMarkFile(name)) + " true",
                          &status);
  return status;
}

std::u16string Prefix(const char* what) {
  const std::string p = std::string(what) + std::to_string(::getpid());
  return std::u16string(p.begin(), p.end());
}

}  // namespace

TEST(GuiLessStart, FillsTheWorkspaceAndTheStopEmptiesIt) {
  Installation inst;
  std::string settings = enginetest::ReadFile(inst.tmp / "setup" / "Ovn.ini");
  settings += "[Shifts]\r\nNumberOfShiftCodes=2\r\nShiftName1=Early\r\nShiftStart1=600\r\nShiftName2=Late\r\n"
              "ShiftStart2=1400\r\n[DateChange]\r\nChangeMode=1\r\nChangeWeekday=3\r\n";
  inst.tmp.Write("setup/Ovn.ini", settings);
  StartedEngine e(inst, ModuleFolder(inst, "WithEntry"), Prefix("T"));
  const std::string lockName = plat::Utf16ToUtf8(e.ws.instancePrefix) + "Orvane_Mutex";
  EXPECT_EQ(TryFromOutside(lockName), 0);
  std::string error;
  ASSERT_TRUE(e.Start(error)) << error;

  // dates: the settings file's rollover and shifts, used by a label of the workspace
  const CDates* dates = WorkspaceDates(&e.ws);
  ASSERT_NE(dates, nullptr);
  EXPECT_EQ(dates->RolloverMode(), CDates::kWeekly);
  EXPECT_EQ(dates->RolloverWeekday(), 3);
  ASSERT_EQ(dates->ShiftCount(), 2);
  EXPECT_EQ(dates->GetShiftNumber(2)->name, u"Late");
  {
    testsupport::RecordingHost host;
    CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), host.UserValue());
    CLabel label(nullptr, &app, &e.ws, &e.setup);
    EXPECT_EQ(label.GetDates(), dates);
    char16_t text[64] = u"<<dS>>";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(label.Filler_ExpandSpecialFields(text, 64, 0), 1);
    EXPECT_EQ(std::u16string(text), local.tm_hour >= 6 && local.tm_hour < 14 ? u"Early" : u"Late");
  }

  // the merge module's entry, called as a tag field would
  CWorkspace::TagMergeFunction merge = e.ws.TagMergeVariableData();
  ASSERT_NE(merge, nullptr);
  std::int32_t record[4] = {-1, 0, 0, 0};
  EXPECT_EQ(merge(record, u"EPC1234"), 0);
  EXPECT_EQ(record[0], 7);

  // the shared pictures: the tag picture on the band colours, the crossed placeholder
  struct Picture {
    int which, width, height;
    COLORREF inside, corner;
  };
  for (const Picture& p : {Picture{CWorkspace::kBitmapRfid, 64, 32, RGB(252, 182, 200), RGB(128, 0, 48)},
                           Picture{CWorkspace::kBitmapRfidGray, 64, 32, RGB(192, 192, 192), RGB(96, 96, 96)},
                           Picture{CWorkspace::kBitmapPlaceholder, 32, 32, RGB(255, 255, 255), RGB(128, 128, 128)}}) {
    SCOPED_TRACE(p.which);
    HBITMAP bitmap = e.ws.SharedBitmapHandle(p.which);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeOf(bitmap).bmWidth, p.width);
    EXPECT_EQ(SizeOf(bitmap).bmHeight, p.height);
    EXPECT_EQ(PixelOf(bitmap, 4, 9), p.inside);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), p.corner);
  }

  // the default fixed font
  ASSERT_NE(e.ws.DefaultFixedFont(), nullptr);
  LOGFONTW lf{};
  ASSERT_NE(GetObjectW(e.ws.DefaultFixedFont(), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Courier New");
  // the installed faces are not listed at start: the list opens when someone asks for it
  int faces = -1;
  e.ws.Fonts().GetTrueTypeFontnameBuffer(&faces);
  EXPECT_EQ(faces, 0);
  ASSERT_EQ(e.ws.Fonts().OpenFonts(), 1);
  e.ws.Fonts().GetTrueTypeFontnameBuffer(&faces);
  EXPECT_GT(faces, 0);

  // the instance object exists for other processes, and holding it open owns nothing
  EXPECT_NE(TryFromOutside(lockName), 0);
  EXPECT_TRUE(plat::NamedLock::IsOpenAnywhere(lockName));
  {
    plat::NamedLock other(lockName);
    EXPECT_TRUE(other.TryLock());
    other.Unlock();
  }

  e.Stop();
  EXPECT_EQ(TryFromOutside(lockName), 0);
  EXPECT_FALSE(plat::NamedLock::IsOpenAnywhere(lockName));
  EXPECT_EQ(e.ws.Dates(), nullptr);
  EXPECT_EQ(e.ws.TagMergeVariableData(), nullptr);
  for (int i = 0; i < CWorkspace::kSharedBitmaps; ++i) EXPECT_EQ(e.ws.SharedBitmapHandle(i), nullptr);
  EXPECT_EQ(e.ws.DefaultFixedFont(), nullptr);
}

// A merge module without its entry is let go; none at all is no failure either.
TEST(GuiLessStart, MergeModuleWithoutItsEntryIsNotBound) {
  for (const std::string variant : {"NoEntry", ""}) {
    SCOPED_TRACE(variant);
    Installation inst;
    StartedEngine e(inst, ModuleFolder(inst, variant), Prefix("M"));
    std::string error;
    ASSERT_TRUE(e.Start(error)) << error;
    EXPECT_EQ(e.ws.TagMergeVariableData(), nullptr);
    EXPECT_NE(e.ws.SharedBitmapHandle(CWorkspace::kBitmapRfid), nullptr);
    e.Stop();
  }
}

// The encoder and picture modules are bound from the module folder and let go by the stop;
// one that lacks its entry point is not bound, and that is no failure.
TEST(GuiLessStart, BindsTheModulesOfTheModuleFolder) {
  Installation inst;
  const fs::path folder = ModuleFolder(inst, "");
  const fs::path bin = testsupport::BinDir();
  for (const char* name : {"QuickRespEnc.so", "DmEnc.so", "StackedEnc.so", "JpegIO.so", "PillCodeEnc.so"})
    fs::create_symlink(bin / name, folder / name);
  fs::create_symlink(bin / "DmEnc.so", folder / "UpsCodeEnc.so");  // no MaxiCode_Encode in it
  StartedEngine e(inst, folder, Prefix("B"));
  std::string error;
  ASSERT_TRUE(e.Start(error)) << error;
  symbols::EncoderModules& m = symbols::Encoders();
  EXPECT_TRUE(m.qr.OkLoaded());
  EXPECT_TRUE(m.dataMatrix.OkLoaded());
  EXPECT_TRUE(m.pdf.OkLoaded());
  EXPECT_TRUE(m.pharma.OkLoaded());
  EXPECT_TRUE(e.ws.Jpg().jpgModuleOK());
  EXPECT_FALSE(m.maxi.OkLoaded());
  EXPECT_FALSE(m.dataBar.OkLoaded());
  EXPECT_FALSE(m.mail.OkLoaded());
  e.Stop();
  EXPECT_FALSE(m.qr.OkLoaded() || m.dataMatrix.OkLoaded() || m.pdf.OkLoaded() || m.pharma.OkLoaded());
  EXPECT_FALSE(e.ws.Jpg().jpgModuleOK());
}

// The simulated fields come from the configuration folder that the settings name.
TEST(GuiLessStart, SimulatedFieldsComeFromTheConfigurationFolder) {
  Installation inst;
  const fs::path config = inst.tmp / "config";
  fs::create_directories(config);
  inst.SetSetting("ConfigFileDirectory=", "ConfigFileDirectory=" + config.string());
  StartedEngine e(inst, ModuleFolder(inst, ""), Prefix("S"));
  std::string error;
  ASSERT_TRUE(e.Start(error)) << error;  // makes the stores in the configuration folder
  EXPECT_EQ(e.state->simulatedFields.Fld_GetNoFields(), 0);
  e.Stop();
  ASSERT_TRUE(fs::exists(config / "Ovn.dbc"));
  int status = -1;
  testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                          "c.execute('create table EXTPROGFIELDS(NAME text, VALUE text)'); "
                          "c.executemany('insert into EXTPROGFIELDS values (?,?)', [('A','1'),('B','2')]); "
                          "c.commit()\" " +
                              testsupport::ShellQuote((config / "Ovn.dbc").string()),
                          &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(e.Start(error)) << error;
  EXPECT_EQ(e.state->simulatedFields.Fld_GetNoFields(), 2);
  const CExtProgSimulatedDbField* b = e.state->simulatedFields.Find(u"b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->value, u"2");
  e.Stop();
}
