#include "designer/shell/DesignerTextKeys.h"

#include <map>
#include <vector>

#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

// The header texts first (country name, program name), then the blocks in table order.
constexpr TextBlock kBlocks[] = {
    {9999, 1},  {9998, 1},  {0, 223},   {224, 114},  {339, 26},   {366, 4},    {376, 51},   {432, 26},
    {460, 8},   {470, 11},  {484, 25},  {511, 82},   {597, 6},    {604, 39},   {644, 61},   {733, 4},
    {738, 31},  {770, 14},  {785, 49},  {835, 65},   {901, 31},   {933, 13},   {947, 1},    {950, 7},
    {960, 1},   {970, 2},   {980, 10},  {1010, 4},   {1021, 7},   {1031, 7},   {2021, 1},   {2023, 1},
    {2025, 1},  {9001, 6},  {9020, 1},  {9100, 31},  {9150, 12},  {9180, 12},  {10000, 367}, {10377, 89},
    {10470, 1}, {18000, 11}, {18030, 8}, {20000, 7}, {20101, 15},
};

std::vector<tagTEXTTABLE> BuildTable() {
  std::map<int, const char*> engine;
  for (const tagTEXTTABLE* e = engtext::EngineTextTable(); e->number != -1; ++e) engine.emplace(e->number, e->key);
  std::vector<tagTEXTTABLE> table;
  for (const TextBlock& b : kBlocks) {
    for (int n = b.first; n < b.first + b.count; ++n) {
      const auto it = engine.find(n);
      if (it != engine.end()) table.push_back({n, it->second});
    }
  }
  table.push_back({-1, nullptr});
  return table;
}

const std::vector<tagTEXTTABLE>& Table() {
  static const std::vector<tagTEXTTABLE> table = BuildTable();
  return table;
}

}  // namespace

const tagTEXTTABLE* DesignerTextTable() { return Table().data(); }

int DesignerTextCount() { return static_cast<int>(Table().size()) - 1; }

std::span<const TextBlock> DesignerTextBlocks() { return kBlocks; }

}  // namespace designer
