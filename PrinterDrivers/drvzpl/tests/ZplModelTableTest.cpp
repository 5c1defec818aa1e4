// The model rows whose values are given in full: every column but the font table (14).
#include <gtest/gtest.h>

#include <array>

#include "PrinterDrivers/drvzpl/ZplModels.h"

namespace {

TEST(ZplModelTable, RowsGivenInFull) {
  struct Row {
    const char* name;
    std::array<int, 21> col;  // columns 0-13 and 15-21
  };
  const Row rows[] = {
      {"105S6", {110, 60, 1040, 6600, -1, -1, -1, 0, 0, 5, 1, 0, 0, 1, 1, 1, -1, 0, -1, -1, -1}},
      {"T312M", {118, 118, 1040, 16710, -1, -1, -1, 0, 0, 7, 1, 1, 0, 1, 1, 0, -1, 0, -1, -1, -1}},
      {"110XI4-8", {250, 80, 1020, 9910, -1, 38100, -1, 0, 0, 13, 1, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"172PAX2", {400, 80, 1680, 5080, 9900, 5080, 65535, 0, 0, 11, 1, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"GC420", {550, 80, 1040, 9900, -1, -1, -1, 1, 0, 3, 1, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"R402", {603, 80, 1040, 5590, -1, -1, -1, 1, -8, 3, 1, 0, 1, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"S4M_8", {652, 80, 1040, 39880, -1, -1, -1, 0, 0, 5, 0, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"506", {654, 60, 1040, 4572, -1, -1, -1, 0, 0, 4, 1, 0, 0, 0, 0, 0, -1, 0, -1, -1, -1}},
      {"ZD621R_8", {817, 80, 1040, 9910, -1, -1, -1, 1, 0, 5, 1, 0, 2, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"ZT610_24", {813, 236, 1056, 9910, -1, 7620, -1, 0, 0, 5, 1, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"TSC_MX240P", {3001, 80, 1039, 65535, -1, -1, -1, 0, 0, 17, 1, 0, 0, 1, 0, 0, -1, 0, -1, -1, -1}},
      {"IJ384E", {5000, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 64, 1, 4, 200, 2000}},
      {"IJ768E", {5001, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 64, 2, 2, 400, 4000}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const ZplModel* model = FindZplModel(r.name);
    ASSERT_NE(model, nullptr);
    for (int c = 0, i = 0; c < ZPL_Columns; ++c) {
      if (c == 14) continue;
      EXPECT_EQ(model->col[c], r.col[std::size_t(i++)]) << "column " << c;
    }
  }
  // every model of the list is there, in its order, with ids that never repeat
  const auto models = ZplModels();
  ASSERT_EQ(models.size(), 190u);
  EXPECT_STREQ(models.front().name, "105S6");
  EXPECT_STREQ(models.back().name, "IJ768E");
  for (std::size_t i = 0; i < models.size(); ++i)
    for (std::size_t j = i + 1; j < models.size(); ++j) {
      EXPECT_STRNE(models[i].name, models[j].name);
      EXPECT_NE(models[i].col[0], models[j].col[0]) << models[i].name << " " << models[j].name;
    }
}

}  // namespace
