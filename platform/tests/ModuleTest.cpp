#include <gtest/gtest.h>

#include "platform/module/Export.h"
#include "platform/module/Module.h"

using plat::Module;

TEST(Module, BindsByNameAndOrdinal) {
  std::string err;
  auto m = Module::Open(TEST_MODULE, &err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->Get<int (*)()>("First")(), 1);
  EXPECT_EQ(m->GetOrdinal<int (*)()>(2)(), 2);
  EXPECT_EQ(m->GetOrdinal<int (*)()>(7)(), 3);
  EXPECT_EQ(m->Symbol("Hidden"), nullptr);
  EXPECT_EQ(m->Ordinal(3), nullptr);
  EXPECT_EQ(m->Ordinal(0), nullptr);
}

TEST(Module, RequiredSetIsAllOrNothing) {
  auto ok = plat::OpenWithSymbols(TEST_MODULE, {"First", "Second"});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->symbols.size(), 2u);
  std::string err;
  EXPECT_FALSE(plat::OpenWithSymbols(TEST_MODULE, {"First", "Missing"}, &err));
  EXPECT_NE(err.find("Missing"), std::string::npos);
  EXPECT_TRUE(plat::OpenWithOrdinals(TEST_MODULE, {1, 2, 7}));
  EXPECT_FALSE(plat::OpenWithOrdinals(TEST_MODULE, {1, 4}));
}

// The dependency's ordinal table and exports are not the module's own.
TEST(Module, LookupsStayInsideTheModule) {
  std::string err;
  auto m = Module::Open(TEST_MODULE_USER, &err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->Get<int (*)()>("Own")(), 11);
  EXPECT_EQ(m->Symbol("First"), nullptr);
  EXPECT_EQ(m->Symbol(OVN_ORDINAL_TABLE_NAME), nullptr);
  EXPECT_EQ(m->Ordinal(1), nullptr);
  EXPECT_FALSE(plat::OpenWithOrdinals(TEST_MODULE_USER, {1}));
  EXPECT_FALSE(plat::OpenWithSymbols(TEST_MODULE_USER, {"Own", "First"}, &err));
  EXPECT_TRUE(plat::OpenWithSymbols(TEST_MODULE_USER, {"Own"}));
  // Only when asked for, the search goes on into what the module loaded.
  EXPECT_NE(m->SymbolWithDependencies("First"), nullptr);
  EXPECT_NE(m->SymbolWithDependencies("Own"), nullptr);
  EXPECT_EQ(m->SymbolWithDependencies("Missing"), nullptr);
}

TEST(Module, MissingFileFailsWithReason) {
  std::string err;
  EXPECT_FALSE(Module::Open("/nonexistent/X.so", &err));
  EXPECT_FALSE(err.empty());
}

TEST(Module, FileNames) {
  EXPECT_EQ(plat::ModuleFileName("JpegIO.dll"), "JpegIO.so");
  EXPECT_EQ(plat::ModuleFileName("dither.DLL"), "dither.so");
  EXPECT_EQ(plat::ModuleFileName("DrvZpl.d32"), "DrvZpl.d32");
}
