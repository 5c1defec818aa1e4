// Segments of the data and their costs, the automatic segmentation, and version choice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrTables.h"

namespace qr {

constexpr std::size_t kMaxDataBytes = 7366;
constexpr std::size_t kMaxSegments = 200;

struct Segment {
  Mode mode;
  std::string bytes;       // the segment's data bytes
  std::size_t offset = 0;  // where they begin in the caller's data (automatic segmentation)
};

// Character class of the byte at i (a Kanji character takes two bytes).
Mode ClassAt(std::string_view data, std::size_t i);
// Whether a mode can carry the bytes unchanged.
bool ModeHolds(Mode mode, std::string_view bytes);
// Bits of the segment's data, without header.
long DataBits(Mode mode, std::size_t bytes);

// The automatic segmentation; false when it yields more than the limits. `version` is the
// version the costs start from (1-based) and comes back as the version chosen (0: none fits).
bool SegmentAutomatically(std::string_view data, Model model, int level, int& version, std::vector<Segment>& out);
// Segments marked in the data: ">" and a mode letter before each ("N", "B", "K", other:
// alphanumeric), ">>" for one ">".
bool SegmentMarked(std::string_view data, std::vector<Segment>& out);

// Bits of the whole stream at a version.
long StreamBits(const std::vector<Segment>& segs, Model model, int version);
// The smallest version that holds the segments, or 0.
int ChooseVersion(const std::vector<Segment>& segs, Model model, int level);
// Data capacity in bits of a version and level.
long CapacityBits(Model model, int version, int level);

}  // namespace qr
