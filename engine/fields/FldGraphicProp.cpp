// The property text of the graphic field: the "GRAPHIC" block with the common lines, the
// picture's own lines (its bytes as hex digits, or a block reference inside the process)
// and the data-source lines, and its reader.
#include <algorithm>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

using enum graphicprop::GraphicPropId;

// What the rows need besides the members: the field, the picture's description (as written,
// or as read so far) and whether a bits line was read.
struct GraphicText {
  CFldGraphic& field;
  BITMAP description{};
  bool haveBits = false;
};
using Make = Rows<GraphicMembers, GraphicText>;
using Row = Make::Row;

// A member of the picture's description.
template <auto Member>
constexpr Row Description(PropEntry e) {
  return Row{e, [](const GraphicMembers&, const GraphicText& c, PropValue& v) { v.number = c.description.*Member; },
             [](GraphicMembers&, GraphicText& c, std::int32_t n, const std::u16string&) {
               c.description.*Member = static_cast<std::remove_reference_t<decltype(c.description.*Member)>>(n);
             }};
}

constexpr int kMatrixBits = kGrMatrix4x4 | kGrMatrix6x6 | kGrMatrix8x8 | kGrMatrix10x10;

// The rows in the order the lines are written.
constexpr Row kRows[] = {
    {{kGpDataSource, "FIELDPROP_BM_DATASOURCE", kPictureSource},
     [](const GraphicMembers& g, const GraphicText&, PropValue& v) {
       v.number = g.dataSource == kDataDatabase && g.databaseNumber >= 2 ? 4 : g.dataSource - 32;
     },
     [](GraphicMembers& g, GraphicText&, std::int32_t n, const std::u16string&) { g.dataSource = char(n + 32); }},
    Make::Text<&GraphicMembers::imageName>({kGpImageName, "FIELDPROP_BM_IMAGENAME", kText}),
    // the matrix only: keep size and the brightness's sign are the option's other bits
    {{kGpDitherOption, "FIELDPROP_BM_DITHEROPTION", kDitherMatrix},
     [](const GraphicMembers& g, const GraphicText&, PropValue& v) { v.number = g.ditherOption & kMatrixBits; },
     [](GraphicMembers& g, GraphicText&, std::int32_t n, const std::u16string&) {
       g.ditherOption = std::uint8_t((g.ditherOption & ~kMatrixBits) | (n & kMatrixBits));
     }},
    // the signed amount dithering applies: the byte holds its size, the dither option's
    // bit its sign
    {{kGpBrightness, "FIELDPROP_BM_BRIGHTNESS", kInteger},
     [](const GraphicMembers& g, const GraphicText&, PropValue& v) {
       v.number = (g.ditherOption & kGrBrightnessAsGiven) ? g.brightness : -std::int32_t(g.brightness);
     },
     [](GraphicMembers& g, GraphicText&, std::int32_t n, const std::u16string&) {
       n = std::clamp(n, -255, 255);
       g.brightness = std::uint8_t(n < 0 ? -n : n);
       if (n > 0) g.ditherOption |= kGrBrightnessAsGiven;
       if (n < 0) g.ditherOption &= std::uint8_t(~kGrBrightnessAsGiven);
     }},
    {{kGpUsePlaceholder, "FIELDPROP_BM_USEPLACEHOLDER", kFlag},
     [](const GraphicMembers& g, const GraphicText&, PropValue& v) { v.number = g.usePlaceholder; },
     [](GraphicMembers& g, GraphicText&, std::int32_t n, const std::u16string&) { g.usePlaceholder = n ? 1 : 0; }},
    Description<&BITMAP::bmWidth>({kGpWidth, "FIELDPROP_BM_BMWIDTH", kInteger}),
    Description<&BITMAP::bmHeight>({kGpHeight, "FIELDPROP_BM_BMHEIGHT", kInteger}),
    Description<&BITMAP::bmWidthBytes>({kGpWidthBytes, "FIELDPROP_BM_WIDTHBYTES", kInteger}),
    Description<&BITMAP::bmPlanes>({kGpPlanes, "FIELDPROP_BM_PLANES", kInteger}),
    Description<&BITMAP::bmBitsPixel>({kGpBitsPerPixel, "FIELDPROP_BM_BITSPERPIXEL", kInteger}),
    // the bits' line is written apart: hex digits, or a block handed within the process
    {{kGpBits, "FIELDPROP_BM_BITS", kBytes},
     [](const GraphicMembers&, const GraphicText&, PropValue&) {},
     [](GraphicMembers&, GraphicText& c, std::int32_t, const std::u16string& text) {
       c.haveBits = true;
       c.field.TakePictureLine(c.description, text);
     },
     [](const GraphicMembers&, const GraphicText&) { return false; }},
    Make::Flag<&GraphicMembers::flags, kGrInverse>({kGpInverse, "FIELDPROP_BM_INVERSE", kFlag}),
    Make::Flag<&GraphicMembers::flags, kGrMirror>({kGpMirror, "FIELDPROP_BM_MIRROR", kFlag}),
};
constexpr auto kGraphicEntries = TableOf(kRows);
const PropEntry* const kGraphicTable = kGraphicEntries.data();
constexpr std::size_t kBitsRow = 10;
static_assert(kRows[kBitsRow].entry.id == kGpBits, "the bits line is written apart");
const std::span<const Row> kRowsBeforeBits(kRows, kBitsRow);
const std::span<const Row> kRowsAfterBits(kRows + kBitsRow + 1, std::size(kRows) - kBitsRow - 1);

constexpr const char* kBlockKind = "Bitmap";
// The host hears when a field's text and its picture bytes are being written: 63 before,
// 64 with 63's answer after.

struct HostFrame {
  explicit HostFrame(CAppIf* a) : app(a), token(a ? a->Send(appif::kWriteStart, nullptr) : 0) {}
  ~HostFrame() {
    if (!app) return;
    tagHOSTBLOCK block{};
    block.w[0] = token;
    app->Send(appif::kWriteEnd, &block);
  }
  CAppIf* app;
  HostWord token;
};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Pairs of hex digits up to the first character that is none.
std::vector<std::uint8_t> FromHex(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) break;
    out.push_back(std::uint8_t(high << 4 | low));
  }
  return out;
}

}  // namespace

plat::HGLOBAL CFldGraphic::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  HostFrame frame(label_ ? label_->GetAppIf() : nullptr);
  fieldtext::BlockWriter block(*this, "GRAPHIC");
  GraphicText context{*this, gr_.description};
  const std::vector<std::uint8_t> bytes = PictureBytes(Picture(), &context.description);
  WriteRows<GraphicMembers, GraphicText>(block.Out(), kRowsBeforeBits, kGraphicTable, gr_, context, block.Indent());
  if (!bytes.empty()) {
    const std::string_view key = EntryKey(*FindId(kGraphicTable, kGpBits));
    HostFrame bits(label_ ? label_->GetAppIf() : nullptr);
    if (!hexFlag_) {
      // handed within the process: the receiver frees the block
      if (plat::HGLOBAL handed = plat::GlobalFromBytes(bytes.data(), bytes.size()))
        MakeNewPropLine(block.Out(), key, MakeBlockReference(kBlockKind, std::uint32_t(bytes.size()), handed),
                        block.Indent());
    } else {
      PropValue v;
      v.bytes = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      std::string line;
      MakeLabelPropParamtypeString(line, kBytes, v, std::uint32_t(bytes.size()));
      MakeNewPropLine(block.Out(), key, line, block.Indent());
    }
  }
  WriteRows<GraphicMembers, GraphicText>(block.Out(), kRowsAfterBits, kGraphicTable, gr_, context, block.Indent());
  block.Common(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  if (gr_.dataSource == kDataDatabase || gr_.dataSource == kDataDatabase2)
    block.Database(View(gr_.dbFieldName), gr_.databaseNumber);
  return block.Finish(length);
}

void CFldGraphic::TakePictureLine(const BITMAP& description, const std::u16string& text) {
  DeleteObjectForField();
  HBITMAP picture = nullptr;
  if (!text.empty() && text.front() == u'<') {
    // a block reference is taken only from text this process wrote
    const std::string reference = plat::Utf16ToUtf8(text);
    const auto source = label_ && label_->ReadingOwnPropText() ? TextSource::kSameProcess : TextSource::kOutside;
    std::string kind;
    std::uint32_t count = 0;
    if (plat::HGLOBAL taken = TakeBlockReference(reference, source, &kind, &count)) {
      const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(taken));
      if (bytes && kind == kBlockKind) picture = GetBitmapHandleFromData(description, bytes, count);
      plat::GlobalUnlock(taken);
      plat::GlobalFree(taken);
    }
  } else {
    const std::vector<std::uint8_t> bytes = FromHex(text);
    picture = GetBitmapHandleFromData(description, bytes.data(), bytes.size());
  }
  if (picture) {
    SetPicture(picture);
    if (IsFreeAngle()) MakeTurnedPicture();
  }
}

int CFldGraphic::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::ReadCommonHead(*this, block);
  GraphicText context{*this};
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kGraphicTable));) {
    if (code == kLineClose) break;
    if (code > 0) ApplyRow<GraphicMembers, GraphicText>(kRows, code, n, text, gr_, context);
  }
  if (!context.haveBits) {
    DeleteObjectForField();
    gr_.description = context.description;
  }
  // The data-source line was read above from the picture source; the second pass takes the
  // column, its database and the colour.
  fieldtext::GivenColours colours =
      fieldtext::ReadCommonLines(block, [this](int id, std::int32_t number, const std::u16string& line) {
        if (id == kPropDbFieldName) Store(gr_.dbFieldName, line);
        if (id == kPropDbType) gr_.databaseNumber = std::uint8_t(number);
      });
  colours.background = false;  // a picture has no background colour
  fieldtext::ApplyGivenColours(*this, colours);
  return 1;
}

const proptext::PropEntry* CFldGraphic::PropertyTable() { return kGraphicTable; }

// The face: the picture's description is read as its lines write it and is set only with
// the picture; the bits are the picture's own.
int CFldGraphic::GetProperty(int id, PropValue& value) const {
  if (id == kGpBits) return 0;
  // only the bits' row, left out above, changes the field through its context
  GraphicText context{const_cast<CFldGraphic&>(*this), gr_.description};
  return GetRowValue<GraphicMembers, GraphicText>(kRows, id, gr_, context, value);
}

int CFldGraphic::SetProperty(int id, const PropValue& value) {
  if (id == kGpBits || (id >= kGpWidth && id <= kGpBitsPerPixel)) return 0;
  GraphicText context{*this, gr_.description};
  return SetRowValue<GraphicMembers, GraphicText>(kRows, id, value, gr_, context);
}
