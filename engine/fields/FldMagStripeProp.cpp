// The magnetic-stripe field's block of the property text ("MAGSTRIPE").
#include <string>

#include "engine/fields/FldMagStripe.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/text/Codepage.h"

using namespace proptext;
using magstripe::kTracks;

namespace {

constexpr int kFirstId = magstripe::kPropFirst;
constexpr int kTrackIds = 7;  // ids per track
enum TrackLine : int { kEnable = 0, kSource = 1, kDbType = 2, kLineSourceName = 3, kIso = 4, kHex = 5, kLineContent = 6 };
constexpr int kSingleStripeId = magstripe::kPropSingleStripe;
constexpr std::size_t kContentChars = 200;
constexpr std::size_t kReadChars = 300;
// Data-source words of the text.
constexpr int kWordFixed = 0, kWordOther = 2;

constexpr PropEntry kMagTable[] = {
    {2400, "FIELDPROP_MAG_ENABLETRACK1", kFlag},
    {2401, "FIELDPROP_MAG_T1DATASOURCE", kDataSource},
    {2402, "FIELDPROP_MAG_T1DBTYPE", kDatabaseKind},
    {2403, "FIELDPROP_MAG_T1DATASOURCENAME", kText},
    {2404, "FIELDPROP_MAG_T1ISOFORMAT", kFlag},
    {2405, "FIELDPROP_MAG_T1HEXFORMAT", kFlag},
    {2406, "FIELDPROP_MAG_T1CONTENT", kText},
    {2407, "FIELDPROP_MAG_ENABLETRACK2", kFlag},
    {2408, "FIELDPROP_MAG_T2DATASOURCE", kDataSource},
    {2409, "FIELDPROP_MAG_T2DBTYPE", kDatabaseKind},
    {2410, "FIELDPROP_MAG_T2DATASOURCENAME", kText},
    {2411, "FIELDPROP_MAG_T2ISOFORMAT", kFlag},
    {2412, "FIELDPROP_MAG_T2HEXFORMAT", kFlag},
    {2413, "FIELDPROP_MAG_T2CONTENT", kText},
    {2414, "FIELDPROP_MAG_ENABLETRACK3", kFlag},
    {2415, "FIELDPROP_MAG_T3DATASOURCE", kDataSource},
    {2416, "FIELDPROP_MAG_T3DBTYPE", kDatabaseKind},
    {2417, "FIELDPROP_MAG_T3DATASOURCENAME", kText},
    {2418, "FIELDPROP_MAG_T3ISOFORMAT", kFlag},
    {2419, "FIELDPROP_MAG_T3HEXFORMAT", kFlag},
    {2420, "FIELDPROP_MAG_T3CONTENT", kText},
    {kSingleStripeId, "FIELDPROP_MAG_SHOWSINGLESTRIPE", kFlag},
    {0, nullptr, 0},
};

int Id(int track, TrackLine line) { return kFirstId + track * kTrackIds + line; }

// The yes/no lines: each track's enabling and formats, and the single stripe; the source,
// its name and the content are written and read by their own rules below.
struct NoContext {};
using MagRow = PropRow<MagStripeMembers, NoContext>;
using MagMake = Rows<MagStripeMembers, NoContext>;

template <std::uint8_t (MagStripeMembers::*Member)[kTracks], int Track>
constexpr MagRow TrackFlag(int id) {
  return MagRow{kMagTable[id - kFirstId],
                [](const MagStripeMembers& m, const NoContext&, PropValue& v) { v.number = (m.*Member)[Track] ? 1 : 0; },
                [](MagStripeMembers& m, NoContext&, std::int32_t n, const std::u16string&) {
                  (m.*Member)[Track] = n ? 1 : 0;
                }};
}
template <int Track>
constexpr std::array<MagRow, 3> TrackFlags() {
  constexpr int first = kFirstId + Track * kTrackIds;
  return {TrackFlag<&MagStripeMembers::enabled, Track>(first + kEnable),
          TrackFlag<&MagStripeMembers::iso, Track>(first + kIso),
          TrackFlag<&MagStripeMembers::hex, Track>(first + kHex)};
}
constexpr auto kMagRows =
    Join(Join(Join(TrackFlags<0>(), TrackFlags<1>()), TrackFlags<2>()),
         std::array<MagRow, 1>{MagMake::YesNo<&MagStripeMembers::singleStripe>(kMagTable[kSingleStripeId - kFirstId])});

void FlagLine(std::string& out, const MagStripeMembers& m, int id, int indent) {
  PropValue v;
  GetRowValue<MagStripeMembers, NoContext>(kMagRows, id, m, NoContext{}, v);
  MakeTablePropLine(out, kMagTable, id, v, indent);
}

void Line(std::string& out, int id, std::int32_t number, int indent, std::u16string_view text = {}) {
  PropValue v;
  v.number = number;
  v.wide = text;
  MakeTablePropLine(out, kMagTable, id, v, indent);
}

// MakeDataSourceDescription: the source, its database kind and its name.
void DescribeSource(std::string& out, const MagStripeMembers& m, int t, int indent) {
  const std::uint8_t s = m.source[t];
  if (s == magstripe::kSourceFixed) {
    Line(out, Id(t, kSource), kWordFixed, indent);
    return;
  }
  if (s == magstripe::kSourceOther) {
    Line(out, Id(t, kSource), kWordOther, indent);
  } else {
    Line(out, Id(t, kSource), (s & 127) + 2, indent);
    Line(out, Id(t, kDbType), s & 127, indent);
  }
  Line(out, Id(t, kLineSourceName), 0, indent, m.sourceName[t]);
}

}  // namespace

plat::HGLOBAL CFldMagStripe::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "MAGSTRIPE");
  std::string& out = block.Out();
  const int indent = block.Indent();
  for (int t = 0; t < kTracks; ++t) {
    FlagLine(out, mag_, Id(t, kEnable), indent);
    if (!mag_.enabled[t]) continue;
    DescribeSource(out, mag_, t, indent);
    FlagLine(out, mag_, Id(t, kIso), indent);
    FlagLine(out, mag_, Id(t, kHex), indent);
    std::u16string content = plat::AnsiToUtf16(TrackText(t));
    if (content.size() > kContentChars) content.resize(kContentChars);
    if (!content.empty()) Line(out, Id(t, kLineContent), 0, indent, content);
  }
  FlagLine(out, mag_, kSingleStripeId, indent);
  return block.Finish(length);
}

int CFldMagStripe::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  int code = 0;
  std::int32_t n = 0;
  std::u16string value;
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, value, kMagTable));) {
    if (code == kLineClose) break;
    NoContext none;
    if (ApplyRow<MagStripeMembers, NoContext>(kMagRows, code, n, value, mag_, none)) continue;
    if (code < kFirstId || code >= kSingleStripeId) continue;
    const int t = (code - kFirstId) / kTrackIds;
    switch ((code - kFirstId) % kTrackIds) {
      case kSource:
        mag_.source[t] = n == kWordFixed ? magstripe::kSourceFixed : n == kWordOther ? magstripe::kSourceOther : 1;
        break;
      case kDbType: mag_.source[t] = n >= 2 ? 2 : 1; break;
      case kLineSourceName: {
        const std::size_t keep = std::min<std::size_t>(value.size(), magstripe::kNameChars - 1);
        std::fill(std::begin(mag_.sourceName[t]), std::end(mag_.sourceName[t]), u'\0');
        std::copy_n(value.begin(), keep, mag_.sourceName[t]);
        break;
      }
      case kLineContent:
        MergeTrackDataIntoObject(std::u16string_view(value).substr(0, std::min(value.size(), kReadChars)), t);
        break;
      default: break;
    }
  }
  return 1;
}

const proptext::PropEntry* CFldMagStripe::PropertyTable() { return kMagTable; }

int CFldMagStripe::GetProperty(int id, PropValue& value) const {
  return GetRowValue<MagStripeMembers, NoContext>(kMagRows, id, mag_, NoContext{}, value);
}

int CFldMagStripe::SetProperty(int id, const PropValue& value) {
  NoContext none;
  return SetRowValue<MagStripeMembers, NoContext>(kMagRows, id, value, mag_, none);
}
