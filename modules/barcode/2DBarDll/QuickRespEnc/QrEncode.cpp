#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"

namespace qr {
namespace {

std::string WithoutLineBreaks(std::string_view data) {
  std::string out;
  for (char c : data)
    if (c != '\r' && c != '\n') out += c;
  return out;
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
    const std::string text = characterMode == 3 ? std::string(data) : WithoutLineBreaks(data);
    segs.push_back({kModes[characterMode], text, 0});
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
