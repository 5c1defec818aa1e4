#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"

namespace qr {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// A fixed mode cannot carry carriage returns and line feeds; dropping them would encode
// another message, so each run of them goes into a byte segment between the mode's own.
void FixedModeSegments(std::string_view data, Mode mode, std::vector<Segment>& out) {
  std::size_t i = 0;
  while (i < data.size()) {
    const bool breaks = IsLineBreak(data[i]);
    std::size_t j = i;
    while (j < data.size() && IsLineBreak(data[j]) == breaks) ++j;
    out.push_back({breaks ? kByte : mode, std::string(data.substr(i, j - i)), i});
    i = j;
  }
  if (out.empty()) out.push_back({mode, std::string(), 0});
}

}  // namespace

int Encode(std::string_view data, Model model, int level, unsigned characterMode, int mask, int requestedVersion,
           Matrix& out, std::vector<Segment>* segmentsOut) {
  if (data.size() > kMaxDataBytes) return -8;
  std::vector<Segment> segs;
  int version = 0;
  if (characterMode == 5 && !data.empty() && data[0] == '>') {
    if (!SegmentMarked(data, segs)) return -8;
  } else if (characterMode == 0 || characterMode == 5) {
    version = 1;
    if (!SegmentAutomatically(data, model, level, version, segs)) return -8;
  } else {
    static constexpr Mode kModes[5] = {kNumeric, kNumeric, kAlnum, kByte, kKanji};
    if (characterMode == 3)
      segs.push_back({kByte, std::string(data), 0});
    else
      FixedModeSegments(data, kModes[characterMode], segs);
  }
  // A mode that cannot carry its data unchanged (small letters in alphanumeric mode,
  // letters in numeric mode) would encode another message: byte mode carries it instead.
  for (Segment& s : segs)
    if (!ModeHolds(s.mode, s.bytes)) s.mode = kByte;
  if (segs.size() > kMaxSegments) return -8;
  version = ChooseVersion(segs, model, level);
  if (requestedVersion) {
    if (requestedVersion > kMaxVersion[int(model)] || version == 0 || version > requestedVersion) return -8;
    version = requestedVersion;
  }
  if (version == 0) return -8;
  BuildMatrix(segs, model, version, level, mask, out);
  if (segmentsOut) *segmentsOut = std::move(segs);
  return 0;
}

}  // namespace qr
