// The property text of the graphic field: the "GRAPHIC" block with the common lines, the
// picture's own lines (its bytes as hex digits, or a block reference inside the process)
// and the data-source lines, and its reader.
#include <string>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropText.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

enum GraphicPropId : int {
  kGpDataSource = 1500,
  kGpImageName = 1501,
  kGpDitherOption = 1502,
  kGpBrightness = 1503,
  kGpUsePlaceholder = 1504,
  kGpWidth = 1505,
  kGpHeight = 1506,
  kGpWidthBytes = 1507,
  kGpPlanes = 1508,
  kGpBitsPerPixel = 1509,
  kGpBits = 1510,
  kGpInverse = 1511,
  kGpMirror = 1512,
};

const PropEntry kGraphicPropTable[] = {
    {kGpDataSource, "FIELDPROP_BM_DATASOURCE", kPictureSource},
    {kGpImageName, "FIELDPROP_BM_IMAGENAME", kText},
    {kGpDitherOption, "FIELDPROP_BM_DITHEROPTION", kDitherMatrix},
    {kGpBrightness, "FIELDPROP_BM_BRIGHTNESS", kInteger},
    {kGpUsePlaceholder, "FIELDPROP_BM_USEPLACEHOLDER", kFlag},
    {kGpWidth, "FIELDPROP_BM_BMWIDTH", kInteger},
    {kGpHeight, "FIELDPROP_BM_BMHEIGHT", kInteger},
    {kGpWidthBytes, "FIELDPROP_BM_WIDTHBYTES", kInteger},
    {kGpPlanes, "FIELDPROP_BM_PLANES", kInteger},
    {kGpBitsPerPixel, "FIELDPROP_BM_BITSPERPIXEL", kInteger},
    {kGpBits, "FIELDPROP_BM_BITS", kBytes},
    {kGpInverse, "FIELDPROP_BM_INVERSE", kFlag},
    {kGpMirror, "FIELDPROP_BM_MIRROR", kFlag},
    {0, nullptr, 0},
};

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

void SetBit(std::uint8_t& flags, std::uint8_t bit, std::int32_t on) {
  flags = std::uint8_t(on ? (flags | bit) : (flags & ~bit));
}

}  // namespace

plat::HGLOBAL CFldGraphic::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  HostFrame frame(label_ ? label_->GetAppIf() : nullptr);
  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  int indent = GetFieldStringIndent();
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, "GRAPHIC", rec_, common);

  BITMAP d = gr_.description;
  std::vector<std::uint8_t> bytes = PictureBytes(Picture(), &d);
  const bool database = gr_.dataSource == kDataDatabase || gr_.dataSource == kDataDatabase2;
  for (const PropEntry* e = kGraphicPropTable; e->id; ++e) {
    PropValue v;
    switch (e->id) {
      case kGpDataSource:
        v.number = gr_.dataSource == kDataDatabase && gr_.databaseNumber >= 2 ? 4 : gr_.dataSource - 32;
        break;
      case kGpImageName: v.wide = View(gr_.imageName); break;
      case kGpDitherOption: v.number = gr_.ditherOption; break;
      case kGpBrightness: v.number = gr_.brightness; break;
      case kGpUsePlaceholder: v.number = gr_.usePlaceholder; break;
      case kGpWidth: v.number = d.bmWidth; break;
      case kGpHeight: v.number = d.bmHeight; break;
      case kGpWidthBytes: v.number = d.bmWidthBytes; break;
      case kGpPlanes: v.number = d.bmPlanes; break;
      case kGpBitsPerPixel: v.number = d.bmBitsPixel; break;
      case kGpBits: {
        if (bytes.empty()) continue;
        HostFrame bits(label_ ? label_->GetAppIf() : nullptr);
        if (!hexFlag_) {
          // handed within the process: the receiver frees the block
          plat::HGLOBAL block = plat::GlobalFromBytes(bytes.data(), bytes.size());
          if (!block) continue;
          MakeNewPropLine(out, EntryKey(*e), MakeBlockReference(kBlockKind, std::uint32_t(bytes.size()), block),
                          indent);
          continue;
        }
        {
          std::string line;
          v.bytes = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
          MakeLabelPropParamtypeString(line, kBytes, v, std::uint32_t(bytes.size()));
          MakeNewPropLine(out, EntryKey(*e), line, indent);
        }
        continue;
      }
      case kGpInverse: v.number = (gr_.flags & kGrInverse) ? 1 : 0; break;
      case kGpMirror: v.number = (gr_.flags & kGrMirror) ? 1 : 0; break;
      default: continue;
    }
    MakeTablePropLine(out, kGraphicPropTable, e->id, v, indent);
  }
  auto line = [&](int id, std::int32_t number, std::u16string_view wide = {}) {
    PropValue v;
    v.number = number;
    v.wide = wide;
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  if (database) {
    line(kPropDbFieldName, 0, View(gr_.dbFieldName));
    line(kPropDbType, gr_.databaseNumber);
  }
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldGraphic::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, block);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  BITMAP d{};
  bool haveBits = false;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kGraphicPropTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kGpDataSource: gr_.dataSource = char(n + 32); break;
      case kGpImageName: Store(gr_.imageName, text); break;
      case kGpDitherOption: gr_.ditherOption = std::uint8_t(n); break;
      case kGpBrightness: gr_.brightness = std::uint8_t(n); break;
      case kGpUsePlaceholder: gr_.usePlaceholder = n ? 1 : 0; break;
      case kGpWidth: d.bmWidth = n; break;
      case kGpHeight: d.bmHeight = n; break;
      case kGpWidthBytes: d.bmWidthBytes = n; break;
      case kGpPlanes: d.bmPlanes = WORD(n); break;
      case kGpBitsPerPixel: d.bmBitsPixel = WORD(n); break;
      case kGpInverse: SetBit(gr_.flags, kGrInverse, n); break;
      case kGpMirror: SetBit(gr_.flags, kGrMirror, n); break;
      case kGpBits: {
        haveBits = true;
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
            if (bytes && kind == kBlockKind) picture = GetBitmapHandleFromData(d, bytes, count);
            plat::GlobalUnlock(taken);
            plat::GlobalFree(taken);
          }
        } else {
          const std::vector<std::uint8_t> bytes = FromHex(text);
          picture = GetBitmapHandleFromData(d, bytes.data(), bytes.size());
        }
        if (picture) {
          SetPicture(picture);
          if (IsFreeAngle()) MakeTurnedPicture();
        }
        break;
      }
      default: break;
    }
  }
  if (!haveBits) {
    DeleteObjectForField();
    gr_.description = d;
  }
  // The data-source line was read above from the picture source; the second pass takes the
  // column, its database and the colour.
  bool foregroundGiven = false;
  COLORREF foreground = 0;
  for (const char* p = block; (p = GetNextCommonPropertyLine(p, &code, &n, text));) {
    if (code == kLineClose) break;
    switch (code) {
      case kPropDbFieldName: Store(gr_.dbFieldName, text); break;
      case kPropDbType: gr_.databaseNumber = std::uint8_t(n); break;
      case kPropColorIndex:
        foreground = COLORREF(n);
        foregroundGiven = true;
        break;
      default: break;
    }
  }
  if (foregroundGiven) {
    if (CanFieldHaveColorValueAsRGB()) {
      SetRGBcolor(foreground, 0);
      rec_.colorMarker = kRgbColorMarker;
    } else if (label_) {
      rec_.headNumber = label_->GetColorIndexFromRGB(foreground, rec_.prePrinted);
    }
  }
  return 1;
}

const proptext::PropEntry* CFldGraphic::PropertyTable() { return kGraphicPropTable; }
