// The model table: the rows given in full (every column but the font table, 14), the list of
// names, and the rules the column descriptions set for every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
}

// The model names in the order the table lists them.
constexpr const char* kNames =
    "105S6, 105S, 105S12, 105SE6, 105SE, 105SE12, 105SL, 105SL12, T312M, 105SLP-8, 105SLP-12, 110PAX3-8, "
    "110PAX3-12, 110PAX3-24, 110PAX4-8, 110PAX4-12, 110XI4-8, 110XI4-12, 110XI4-24, 140XI, 140XI2, "
    "140XIIII, 140XI4, 170XI, 170XI2, 170XIIII, 170XI4-8, 170XI4-12, 172PAX2, 173PAX2, 170PAX3-8, "
    "170PAX3-12, 170PAX4-8, 170PAX4-12, 220XI, 220X2, 220XIIII, 220XI4-8, 220XI4-12, 90XI2, 90XIIII, "
    "96XIIII, GC420, GK420, GT800, GX420T, GX430T, HC100, LP2824PLUS, TLP2824PLUS, R402, S400, S600, "
    "S4M_8, S4M_12, 506, 508, Z4000-200, Z4000-300, Z6000-200, Z6000-300, Z4M-200, Z4M-300, Z6M-200, "
    "Z6M-300, ZD420_8, ZD420_12, ZD621R_8, ZD621R_12, ZE500-4-200, ZE500-4-300, ZE500-6-200, "
    "ZE500-6-300, ZM400-8, ZM400-12, ZM400-24, ZM600-8, ZM600-12, ZT200_8, ZT200_12, ZT300_8, ZT300_12, "
    "ZT410_8, ZT410_12, ZT410_24, ZT420_8, ZT420_12, ZT510_8, ZT510_12, ZT610_8, ZT610_12, ZT610_24, "
    "ZT620_8, ZT620_12, TSC_MX240P, TSC_MX340P, TSC_MX640P, TSC_TTP2410MT, TSC_TTP346MT, TSC_TTP644MT, "
    "TSC_MH240, TSC_MH340, TSC_MH640, TSC_MH240P, TSC_MH340P, TSC_MH640P, TSC_MH240T, TSC_MH340T, "
    "TSC_MH640T, TSC_ME240, TSC_ME340, TSC_TTP2610MT, TSC_TTP368MT, TSC_TTP286MT, TSC_TTP384MT, "
    "TSC_TDP225, TSC_TDP324, TSC_TDP225W, TSC_TDP324W, TSC_DA210, TSC_DA310, TSC_DA220, TSC_DA320, "
    "TSC_TDP247, TSC_TDP345, TSC_TDP244, TSC_TTP225, TSC_TTP323, TSC_TX200, TSC_TX300, TSC_TX600, "
    "TSC_TC200, TSC_TC300, TSC_TC210, TSC_TC310, TSC_TE200, TSC_TE300, TSC_TE210, TSC_TE310, TSC_TTP247, "
    "TSC_TTP345, TSC_TA210, TSC_TA310, TSC_TTP243PRO, TSC_TTP342PRO, TSC_TTP243EPRO, TSC_MB240, "
    "TSC_MB240T, TSC_MB340, TSC_MB340T, TSC_TTP246MPRO, TSC_TTP344MPRO, TSC_ML240, TSC_ML240P, "
    "TSC_ML340, TSC_ML340P, TSC_TTP244PRO, TSC_PEX1120, TSC_PEX1220, TSC_PEX1130, TSC_PEX1230, "
    "TSC_PEX1160, TSC_PEX1260, TSC_ALPHA2R, TSC_ALPHA3R, TSC_ALPHA4L, TSC_TDM20, TSC_TDM30, "
    "TSC_TTP244CE, ARGOX_AME3230, ARGOX_CX2040, ARGOX_CX3040, ARGOX_D2250, ARGOX_D2350, ARGOX_I4240, "
    "ARGOX_I4250, ARGOX_I4350, ARGOX_IX4200, ARGOX_IX4250, ARGOX_IX4350, ARGOX_IX6250, ARGOX_MP2140Z, "
    "ARGOX_O4250, ARGOX_O4350, ARGOX_OS2140, ARGOX_P4250, ARGOX_P4350, ARGOX_X2000V, IJ384E, IJ768E";

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
bool StartsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }
bool In(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ZplModelTable, EveryModelInItsOrder) {
  std::string joined;
  for (const ZplModel& m : ZplModels()) joined += std::string(joined.empty() ? "" : ", ") + m.name;
  EXPECT_EQ(joined, kNames);
  EXPECT_STREQ(ZplModels().data()[ZplModels().size()].name, "Dummy");  // the end row
  EXPECT_EQ(ZplModels().data()[ZplModels().size()].col[0], 0);
}

// What the column descriptions say of every row, the rows whose values are not given among them.
TEST(ZplModelTable, EveryRowKeepsTheColumnRules) {
  const auto models = ZplModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    const ZplModel& m = models[i];
    const std::string_view name = m.name;
    const auto col = [&](int c) { return m.col[c]; };
    SCOPED_TRACE(m.name);
    const bool inkjet = StartsWith(name, "IJ");
    // model ids by maker; the table's own ZD621R_8 lies beyond the Zebra range it names
    const int id = col(ZPL_ModelId);
    const bool zebra = !inkjet && !StartsWith(name, "TSC_") && !StartsWith(name, "ARGOX_");
    const auto [low, high] = inkjet                       ? std::pair{5000, 5001}
                             : StartsWith(name, "TSC_")   ? std::pair{3001, 3075}
                             : StartsWith(name, "ARGOX_") ? std::pair{4000, 4020}
                             : col(ZPL_OlderSeries)       ? std::pair{110, 120}
                                                          : std::pair{200, 815};
    if (!(zebra && name == "ZD621R_8")) {
      EXPECT_GE(id, low);
      EXPECT_LE(id, high);
    }
    for (std::size_t j = i + 1; j < models.size(); ++j) {
      EXPECT_NE(id, models[j].col[ZPL_ModelId]) << models[j].name;
      EXPECT_STRNE(m.name, models[j].name);
    }
    EXPECT_EQ(col(ZPL_OlderSeries), zebra && id >= 110 && id <= 120 ? 1 : 0);
    // resolution, and the one the name's head marker tells
    if (inkjet) {
      for (int c = ZPL_Resolution; c <= ZPL_MaxLengthContinuousMemory; ++c) EXPECT_EQ(col(c), -1) << c;
    } else {
      const int r = col(ZPL_Resolution);
      EXPECT_TRUE(r == 60 || r == 80 || r == 118 || r == 236) << r;
      for (auto [mark, dots] : {std::pair{"_8", 80},
                                {"-8", 80},
                                {"-200", 80},
                                {"_12", 118},
                                {"-12", 118},
                                {"-300", 118},
                                {"_24", 236},
                                {"-24", 236}})
        if (EndsWith(name, mark)) {
          EXPECT_EQ(col(ZPL_Resolution), dots) << mark;
        }
      EXPECT_GT(col(ZPL_MaxWidth), 0);
      EXPECT_GT(col(ZPL_MaxLength), 0);
      EXPECT_GT(col(ZPL_SpeedSteps), 0);
      const int ink[] = {-1, 0, -1, -1, -1};
      for (int c = 0; c < 5; ++c) EXPECT_EQ(col(ZPL_InkVerticalDpi + c), ink[c]) << ZPL_InkVerticalDpi + c;
    }
    EXPECT_TRUE(col(ZPL_Desktop) == 0 || col(ZPL_Desktop) == 1);
    EXPECT_TRUE(col(ZPL_AbsoluteDarkness) == 0 || col(ZPL_AbsoluteDarkness) == 1);
    EXPECT_TRUE(col(ZPL_Rfid) >= 0 && col(ZPL_Rfid) <= 2);
    // the columns that name their rows
    EXPECT_EQ(col(ZPL_CentreOffset), name == "R402" ? -8 : 0);
    EXPECT_EQ(col(ZPL_HighEnergy), name == "T312M" ? 1 : 0);
    EXPECT_EQ(col(ZPL_HexCompression), In(name, {"S400", "S600", "506", "508"}) ? 0 : 1);
    EXPECT_EQ(col(ZPL_WaitAfterJob), In(name, {"105S6", "105S", "105S12"}) ? 1 : 0);
    const int table = inkjet                                                ? 4
                      : In(name, {"172PAX2", "173PAX2", "170PAX3-8"})       ? 2
                      : In(name, {"170PAX3-12", "170PAX4-8", "170PAX4-12"}) ? 3
                                                                            : 1;
    EXPECT_EQ(col(ZPL_FontTable), table);
  }
}

// A row given in full speaks for the rows of its series that differ from it only in the
// print head: they share every column but the id, the resolution, the print width and the
// font table.
TEST(ZplModelTable, SeriesFollowTheirGivenRow) {
  const struct {
    const char* given;
    std::vector<const char*> series;
  } groups[] = {
      {"105S6", {"105S", "105S12"}},
      {"110XI4-8", {"110XI4-12", "110XI4-24"}},
      {"S4M_8", {"S4M_12"}},
      {"ZD621R_8", {"ZD621R_12"}},
      {"ZT610_24", {"ZT610_8", "ZT610_12"}},
      {"TSC_MX240P", {"TSC_MX340P", "TSC_MX640P"}},
  };
  for (const auto& g : groups) {
    const ZplModel* given = FindZplModel(g.given);
    ASSERT_NE(given, nullptr);
    for (const char* name : g.series) {
      SCOPED_TRACE(name);
      const ZplModel* m = FindZplModel(name);
      ASSERT_NE(m, nullptr);
      for (int c = ZPL_MaxLength; c < ZPL_Columns; ++c)
        if (c != ZPL_FontTable) {
          EXPECT_EQ(m->col[c], given->col[c]) << "column " << c;
        }
    }
  }
}

}  // namespace
