#include "designer/labeldialogs/PrinterModelCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/sql/Sql3If.h"
#include "platform/text/WideStrings.h"
#include "designer/labeldialogs/tests/PrinterCatalogueFixture.h"
#include "engine/labelengine/GuiLessStart.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"

using namespace designer;
using storetest::Sqlite3;
using storetest::N;
using storetest::W;

namespace {

class ModelCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.bound);
    ASSERT_EQ(Sqlite3(file, printertest::kCatalogueFixture), "");
    ASSERT_EQ(db.SQL3_OpenDatabase(&e.engine, W(file).c_str(), 1, 0, u"", 0), 1);
  }
  storetest::Engine e;
  testsupport::TempFolder tmp;
  std::filesystem::path file = tmp / "OvnPrinters.dta";
  CSql3If db;
};

const CatalogueManufacturer* Find(const std::vector<CatalogueManufacturer>& list, const std::u16string& name) {
  for (const auto& m : list)
    if (m.name == name) return &m;
  return nullptr;
}

TEST_F(ModelCatalogue, OneItemPerNameWithoutTheSpoolerPrinter) {
  PrinterModelCatalogue c(db);
  const SpoolerPrinterModel spooler = c.SpoolerModel();
  EXPECT_EQ(spooler.manufacturerId, u"99Z");
  EXPECT_EQ(spooler.manufacturerName, u"Spoolsoft");
  EXPECT_EQ(spooler.modelName, u"Windows Printer");

  const auto list = c.Manufacturers();
  std::vector<std::u16string> names;
  for (const auto& m : list) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Etipack", u"Labelco", u"O'Brien", u"Zebrette"}));
  const auto* zebrette = Find(list, u"Zebrette");
  ASSERT_NE(zebrette, nullptr);
  EXPECT_EQ(zebrette->ids, (std::vector<std::u16string>{u"01A", u"03C"}));
  EXPECT_EQ(c.Models(*zebrette), (std::vector<std::u16string>{u"ZM400", u"ZM400", u"ZT610"}));
}

TEST_F(ModelCatalogue, ModelResolvesToTheFirstIdWithARow) {
  PrinterModelCatalogue c(db);
  const auto list = c.Manufacturers();
  // the model, the manufacturer, what it resolves to
  struct {
    const char16_t* manufacturer;
    const char16_t* model;
    bool found;
    const char16_t* id;
    const char16_t* driver;
    const char16_t* word;
    const char16_t* params;
  } cases[] = {
      {u"Zebrette", u"ZM400", true, u"01A", u"DrvZpl.d32", u"ZM400", u"-dpi 203"},
      {u"Zebrette", u"ZT610", true, u"03C", u"DrvZpl.d32", u"ZT610", u""},
      {u"Labelco", u"I-4208", true, u"02B", u"DrvDpl.d32", u"I4208", u"-h"},
      {u"Etipack", u"Tagger", true, u"04D", u"drvrs485.D32", u"", u"-a"},  // the RS-485 driver keeps no model word
      {u"O'Brien", u"Q'1", true, u"05E", u"DrvZpl.d32", u"Q1", u""},
      {u"Labelco", u"ZM400", false, u"", u"", u"", u""},
      {u"Zebrette", u"x' OR '1'='1", false, u"", u"", u"", u""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.model, k.model + std::char_traits<char16_t>::length(k.model)));
    const auto* m = Find(list, k.manufacturer);
    ASSERT_NE(m, nullptr);
    CatalogueModel out;
    ASSERT_EQ(c.Resolve(*m, k.model, &out), k.found);
    EXPECT_EQ(out.manufacturerId, k.id);
    EXPECT_EQ(out.driverFile, k.driver);
    EXPECT_EQ(out.model, k.word);
    EXPECT_EQ(out.parameters, k.params);
  }
  const CatalogueModel spooler = c.SpoolerEntry();
  EXPECT_EQ(spooler.driverFile, u"DrvWindows.d32");
  EXPECT_EQ(spooler.parameters, u"-w");
  EXPECT_EQ(spooler.manufacturerId, u"99Z");
}

TEST_F(ModelCatalogue, ADefinitionWithoutCatalogueNamesFindsThemByItsDriver) {
  PrinterModelCatalogue c(db);
  struct {
    const char16_t *driver, *model, *params;
    bool found;
    const char16_t *manufacturer, *nickname, *modelAfter, *paramsAfter;
  } cases[] = {
      {u"DrvZpl.d32", u"ZM400X", u"-x", true, u"Zebrette", u"ZM400", u"ZM400X", u"-x"},
      {u"DrvZpl.d32", u"ZX9", u"-x", true, u"Zebrette", u"ZM400", u"", u"ZX9 -x"},  // no such model word
      {u"DrvZpl.d32", u"ZX9", u"", true, u"Zebrette", u"ZM400", u"", u"ZX9"},
      {u"DrvDpl.d32", u"", u"-h", true, u"Labelco", u"I-4208", u"", u"-h"},
      {u"DrvNone.d32", u"", u"", false, u"", u"", u"", u""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(storetest::N(k.driver) + " " + storetest::N(k.model));
    std::u16string model = k.model, params = k.params, manufacturer, nickname;
    EXPECT_EQ(c.LookUpEntry(k.driver, model, params, &manufacturer, &nickname), k.found);
    EXPECT_EQ(manufacturer, k.manufacturer);
    EXPECT_EQ(nickname, k.nickname);
    EXPECT_EQ(model, k.modelAfter);
    EXPECT_EQ(params, k.paramsAfter);
  }
}

TEST_F(ModelCatalogue, ATypedAliasStaysAndAManufacturerAliasFollows) {
  const auto list = PrinterModelCatalogue(db).Manufacturers();
  EXPECT_TRUE(AliasFollowsChoice(u"", list));
  EXPECT_TRUE(AliasFollowsChoice(u"Zebrette - ZM400", list));
  EXPECT_TRUE(AliasFollowsChoice(u"Labelco - I-4208", list));
  EXPECT_FALSE(AliasFollowsChoice(u"Packing line 2", list));
  EXPECT_FALSE(AliasFollowsChoice(u"zebrette - ZM400", list));
}

TEST(ModelCatalogueWithoutSpooler, EveryManufacturerIsListed) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  const auto file = tmp / "OvnPrinters.dta";
  ASSERT_EQ(Sqlite3(file, "CREATE TABLE MANUFACTURER (ID TEXT, Name TEXT);"
                          "CREATE TABLE PRINTERMODEL (ManufacturerID TEXT, ModelName TEXT, OvDriverFile TEXT,"
                          " OvDriverModel TEXT, OvDriverParams TEXT);"
                          "INSERT INTO MANUFACTURER VALUES ('99Z','Spoolsoft');"),
            "");
  CSql3If db;
  ASSERT_EQ(db.SQL3_OpenDatabase(&e.engine, W(file).c_str(), 1, 0, u"", 0), 1);
  PrinterModelCatalogue c(db);
  EXPECT_TRUE(c.SpoolerModel().manufacturerId.empty());
  ASSERT_EQ(c.Manufacturers().size(), 1u);
  EXPECT_TRUE(c.Models(c.Manufacturers().front()).empty());
  EXPECT_TRUE(c.SpoolerEntry().parameters.empty());
}

// The catalogue file shipped with the program, opened read-only.
// The shipped catalogue's model rows of drivers with models, counted by the sqlite3 tool.
int ModelRowsBySqlite() {
  const std::string cmd = "sqlite3 '" + testsupport::SourceDir() +
                          "/data/setup/OvnPrinters.dta' \"SELECT COUNT(*) FROM PRINTERMODEL WHERE "
                          "OvDriverFile <> 'DrvWindows.d32'\"";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int n = -1;
  if (fscanf(p, "%d", &n) != 1) n = -1;
  pclose(p);
  return n;
}

struct ShippedFile {
  storetest::Engine e;
  CSql3If db;
  bool open = e.bound && db.SQL3_OpenDatabase(&e.engine, W(testsupport::SourceDir() + "/data/setup/OvnPrinters.dta").c_str(),
                                              1, 0, u"", 0) == 1;
};

// The catalogue shipped with the program: a spooler printer, and every model's driver is one
// the build makes.
TEST(ShippedCatalogue, HasTheSpoolerPrinterAndBuiltDriversOnly) {
  ShippedFile shipped;
  ASSERT_TRUE(shipped.open);
  PrinterModelCatalogue c(shipped.db);
  EXPECT_FALSE(c.SpoolerModel().manufacturerName.empty());
  const auto list = c.Manufacturers();
  ASSERT_FALSE(list.empty());
  for (const auto& m : list) {
    const auto models = c.Models(m);
    EXPECT_FALSE(models.empty()) << N(m.name);
    for (const auto& model : models) {
      CatalogueModel out;
      ASSERT_TRUE(c.Resolve(m, model, &out)) << N(model);
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(testsupport::BinDir()) / N(out.driverFile)))
          << N(out.driverFile);
    }
  }
}

// The dots per 10 mm the driver module answers for a parameter text (the model word and the
// parameters as a printer slot holds them), asked as the print server asks: a 10 mm square
// converted to printer units, then to the dots of a picture.
int DotsPer10mm(const std::u16string& driverFile, const std::u16string& parameters) {
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  const std::u16string name = driverFile.substr(0, driverFile.find(u'.'));
  if (label.printer.LoadLabelDriver(name.c_str(), nullptr) != 1) return -1;
  std::u16string text = parameters;
  label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(text.data()), subcode::DriverParameters, 0);
  RECT tenMm{0, 0, 100, 100}, dots{};
  label.printer.IO_ActualToPrinter(&dots, &tenMm);
  label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(&dots), subcode::BitmapRect, 0);
  return dots.right == dots.bottom ? dots.right : -2;
}

// Every row of a driver with models names one of its driver's models, and that model gives
// the resolution the row's name says; printer slot 0 until configured is the 203 dpi row's.
TEST(ShippedCatalogue, EachModelRowGivesItsDriverTheResolutionOfItsName) {
  ShippedFile shipped;
  ASSERT_TRUE(shipped.open);
  PrinterModelCatalogue c(shipped.db);
  struct Resolution {
    const char* inName;
    int dots;
  };
  constexpr Resolution kResolutions[] = {{"203 dpi", 80}, {"300 dpi", 118}};
  int rows = 0;
  for (const auto& m : c.Manufacturers())
    for (const auto& model : c.Models(m)) {
      SCOPED_TRACE(N(model));
      CatalogueModel out;
      ASSERT_TRUE(c.Resolve(m, model, &out));
      if (ovn::CompareNoCase(out.driverFile, u"DrvWindows.d32") == 0) continue;  // a driver without models
      ++rows;
      // the labeller driver takes no model word: its settings line names the model
      if (ovn::CompareNoCase(out.driverFile, u"DrvRs485.d32") != 0) EXPECT_FALSE(out.model.empty());
      int wanted = 0;
      for (const Resolution& r : kResolutions)
        if (N(model).find(r.inName) != std::string::npos) wanted = r.dots;
      ASSERT_NE(wanted, 0) << "the row's name says no resolution";
      // the slot as the set-up stores it: the model word, one blank, the parameters
      EXPECT_EQ(DotsPer10mm(out.driverFile, out.model + u" " + out.parameters), wanted) << N(out.model);
      if (out.driverFile == u"DrvZpl.d32" && wanted == 80) EXPECT_EQ(out.model, guiless::kDefaultModel);
    }
  EXPECT_EQ(rows, ModelRowsBySqlite());
  // without a model word each driver takes its first model row: not the catalogue's
  EXPECT_EQ(DotsPer10mm(u"DrvZpl.d32", u""), 60);
  EXPECT_EQ(DotsPer10mm(u"DrvZpl.d32", u"ZT410_12"), 118);
}

}  // namespace
