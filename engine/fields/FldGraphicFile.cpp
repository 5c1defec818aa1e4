// The graphic field's stored forms: the picture bytes, the record of the older binary label
// file with the picture as its long data, and the clipboard form.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/ByteOrder.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// Offsets of the type part (the record from its byte 2).
enum Offset : int {
  kPictureFlags = 14,
  kDescription = 17,
  kPictureDataSource = 31,
  kImageName = 33,
  kOriginalBox = 83,
  kGraphicFileColor = 91,
  kDatabase = 92,
  kDbNameHead = 93,
  kPaletteOwned = 104,
  kDbNameTail = 107,
  kGraphicFileState = 122,
  kDither = 123,
  kBrightness = 124,
  kPlaceholder = 125,
  kReserved = 126,
  kCommonBox = 153,  // the common record's box, seen from the type part
};
constexpr int kImageNameBytes = 50;
constexpr int kDbNameHeadBytes = 10;
constexpr int kDbNameTailBytes = 15;
constexpr std::uint8_t kPictureBackSideBit = 0x80;
constexpr std::uint32_t kPictureDataMagic = 0x12345678;
// Pictures larger than this are refused whatever a record claims.
constexpr std::int64_t kMaxPictureBytes = 256ll << 20;
constexpr int kMaxPictureSide = 32767;

bool Mono(const BITMAP& bm) { return bm.bmPlanes * bm.bmBitsPixel < 2; }
int DeviceRowBytes(int width) { return ((width + 7) / 8 + 1) & ~1; }

void PutBox(std::uint8_t* at, const RECT& r) {
  plat::PutLe16(at, std::uint16_t(r.left));
  plat::PutLe16(at + 2, std::uint16_t(r.top));
  plat::PutLe16(at + 4, std::uint16_t(r.right));
  plat::PutLe16(at + 6, std::uint16_t(r.bottom));
}
RECT GetBox(const std::uint8_t* at) {
  return RECT{std::int16_t(plat::Le16(at)), std::int16_t(plat::Le16(at + 2)), std::int16_t(plat::Le16(at + 4)),
              std::int16_t(plat::Le16(at + 6))};
}

// The 14-byte bitmap description of the file; the bits pointer stays 0.
void PutDescription(std::uint8_t* part, const BITMAP& d) {
  plat::PutLe16(part + kDescription, std::uint16_t(d.bmType));
  plat::PutLe16(part + kDescription + 2, std::uint16_t(d.bmWidth));
  plat::PutLe16(part + kDescription + 4, std::uint16_t(d.bmHeight));
  plat::PutLe16(part + kDescription + 6, std::uint16_t(d.bmWidthBytes));
  part[kDescription + 8] = std::uint8_t(d.bmPlanes);
  part[kDescription + 9] = std::uint8_t(d.bmBitsPixel);
  plat::PutLe32(part + kDescription + 10, 0);
}

void ReportFieldMessage(CLabel* label, const char16_t* text, const char16_t* name) {
  if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(text, name);
}

}  // namespace

// --- Picture bytes ---

std::vector<std::uint8_t> CFldGraphic::PictureBytes(HBITMAP picture, BITMAP* description) {
  BITMAP bm{};
  if (!picture || !GetObject(picture, sizeof bm, &bm)) return {};
  bm.bmBits = nullptr;
  if (description) *description = bm;
  if (Mono(bm)) {
    std::vector<std::uint8_t> rows(std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
    if (rows.empty() || GetBitmapBits(picture, LONG(rows.size()), rows.data()) != LONG(rows.size())) return {};
    return rows;
  }
  HDC screen = GetDC(nullptr);
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, picture, bm.bmPlanes * bm.bmBitsPixel);
  ReleaseDC(nullptr, screen);
  return dib;
}

HBITMAP CFldGraphic::GetBitmapHandleFromData(const BITMAP& d, const std::uint8_t* bytes, std::size_t length) {
  if (!bytes || !length) return nullptr;
  if (!Mono(d)) {
    HDC screen = GetDC(nullptr);
    HBITMAP made = plat::gdi::CreateBitmapFromPackedDib(screen, bytes, length);
    ReleaseDC(nullptr, screen);
    return made;
  }
  // The description is checked against the bytes: rows never read past what was given.
  if (d.bmWidth <= 0 || d.bmHeight <= 0 || d.bmWidth > kMaxPictureSide || d.bmHeight > kMaxPictureSide) return nullptr;
  const int stored = int(d.bmWidthBytes);
  const int row = DeviceRowBytes(d.bmWidth);
  if (stored < (d.bmWidth + 7) / 8 || std::int64_t(stored) * d.bmHeight > std::int64_t(length)) return nullptr;
  std::vector<std::uint8_t> rows(std::size_t(row) * std::size_t(d.bmHeight), 0);
  for (int y = 0; y < d.bmHeight; ++y)
    std::memcpy(&rows[std::size_t(y) * std::size_t(row)], bytes + std::size_t(y) * std::size_t(stored),
                std::size_t(std::min(row, stored)));
  return CreateBitmap(d.bmWidth, d.bmHeight, 1, 1, rows.data());
}

// --- Binary label file ---

void CFldGraphic::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int unicode) {
  auto* part = static_cast<std::uint8_t*>(typePart);
  if (!part) return;
  part[kPictureFlags] = rec_.backSide ? kPictureBackSideBit : 0;
  plat::PutLe16(part + 15, 0);
  const BITMAP& d = gr_.description;
  PutDescription(part, d);
  plat::PutLe16(part + kPictureDataSource, std::uint8_t(gr_.dataSource));
  std::string image = fieldfile::FileBytes(View(gr_.imageName), unicode);
  image.resize(std::min<std::size_t>(image.size(), kImageNameBytes - 1));
  std::fill(part + kImageName, part + kImageName + kImageNameBytes, 0);
  std::memcpy(part + kImageName, image.data(), image.size());
  // A free angle keeps the unturned box in the common rectangle and the turned one here, so
  // that reading gives both back.
  if (IsFreeAngle()) {
    PutBox(part + kOriginalBox, rec_.box);
    PutBox(part + kCommonBox, gr_.originalBox);
  } else {
    PutBox(part + kOriginalBox, gr_.originalBox);
  }
  part[kGraphicFileColor] = rec_.headNumber;
  part[kDatabase] = gr_.databaseNumber;
  const std::string name = fieldfile::FileBytes(View(gr_.dbFieldName), unicode);
  std::fill(part + kDbNameHead, part + kDbNameHead + kDbNameHeadBytes + 1, 0);
  std::fill(part + kDbNameTail, part + kDbNameTail + kDbNameTailBytes, 0);
  const std::size_t head = std::min<std::size_t>(name.size(), kDbNameHeadBytes);
  std::memcpy(part + kDbNameHead, name.data(), head);
  std::memcpy(part + kDbNameTail, name.data() + head, std::min<std::size_t>(name.size() - head, kDbNameTailBytes));
  part[kPaletteOwned] = gr_.paletteOwned ? 1 : 0;
  plat::PutLe16(part + 105, 0);
  part[kGraphicFileState] = std::uint8_t((gr_.flags & ~3) | (rec_.prePrinted ? 1 : 0) | (rec_.locked ? 2 : 0));
  part[kDither] = gr_.ditherOption;
  part[kBrightness] = gr_.brightness;
  part[kPlaceholder] = gr_.usePlaceholder;
  part[kReserved] = gr_.reserved3;
}

void CFldGraphic::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long, int unicode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  const bool older = part[kPaletteOwned] > 1;
  BITMAP& d = gr_.description;
  d = BITMAP{};
  d.bmType = plat::Le16(part + kDescription);
  d.bmWidth = plat::Le16(part + kDescription + 2);
  d.bmHeight = plat::Le16(part + kDescription + 4);
  d.bmWidthBytes = plat::Le16(part + kDescription + 6);
  d.bmPlanes = part[kDescription + 8];
  d.bmBitsPixel = part[kDescription + 9];
  gr_.originalBox = GetBox(part + kOriginalBox);
  rec_.backSide = (part[kPictureFlags] & kPictureBackSideBit) ? 1 : 0;
  if (older) {
    gr_.dataSource = kDataFixed;
    gr_.imageName[0] = 0;
    gr_.databaseNumber = 0;
    gr_.dbFieldName[0] = 0;
    gr_.paletteOwned = 0;
    gr_.flags = 0;
    gr_.ditherOption = 0;
    gr_.brightness = 0;
  } else {
    gr_.dataSource = part[kPictureDataSource] ? char(part[kPictureDataSource]) : char(kDataFixed);
    Store(gr_.imageName, fieldfile::FileText(fieldfile::BytesUpTo(part + kImageName, kImageNameBytes), unicode));
    gr_.databaseNumber = part[kDatabase];
    std::string name(fieldfile::BytesUpTo(part + kDbNameHead, kDbNameHeadBytes + 1));
    if (name.size() == kDbNameHeadBytes) name += fieldfile::BytesUpTo(part + kDbNameTail, kDbNameTailBytes);
    if (plat::Le32(part + kDbNameHead) == kPictureDataMagic) name.clear();
    Store(gr_.dbFieldName, fieldfile::FileText(name, unicode));
    gr_.paletteOwned = 0;  // the palette itself is not stored
    rec_.prePrinted = part[kGraphicFileState] & 1;
    rec_.locked = (part[kGraphicFileState] >> 1) & 1;
    gr_.flags = std::uint8_t(part[kGraphicFileState] & ~3);
    gr_.ditherOption = part[kDither];
    gr_.brightness = part[kBrightness];
  }
  gr_.usePlaceholder = part[kPlaceholder];
  gr_.reserved3 = part[kReserved];
  rec_.headNumber = part[kGraphicFileColor];

  DeleteObjectForField();
  if (record->data && record->dataLength) {
    HBITMAP picture = GetBitmapHandleFromData(d, record->data, record->dataLength);
    if (picture) SetPicture(picture);
  }
  if (Picture() && IsFreeAngle()) {
    MakeTurnedPicture();
    gr_.originalBox = rec_.box;
    rec_.box = GetBox(part + kOriginalBox);
  }
}

int CFldGraphic::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  if (!file || !recordTable || index < 0 || !offset || *offset < 0) return 0;
  if (!Picture()) return 1;
  BITMAP d{};
  const std::vector<std::uint8_t> bytes = PictureBytes(Picture(), &d);
  if (bytes.empty() || std::int64_t(bytes.size()) > kMaxPictureBytes) {
    ReportFieldMessage(label_, u"bitmap:galloc", rec_.name);
    return 0;
  }
  auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  std::uint8_t* part = entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  PutDescription(part, d);
  std::uint32_t position = std::uint32_t(*offset);
  if (!CFileIO::WriteLongMultiLineOtherFields(file, &position, bytes.data(), int(bytes.size()))) {
    ReportFieldMessage(label_, u"bitmap:write", rec_.name);
    return 0;
  }
  plat::PutLe32(entry + 6, std::uint32_t(bytes.size()));
  *offset = long(position);
  return 1;
}

// --- Clipboard form ---

void CFldGraphic::WriteClipBlock(std::uint8_t* out) const {
  std::fill(out, out + kGraphicClipBlockBytes, 0);
  out[0] = gr_.flags;
  out[1] = std::uint8_t(gr_.dataSource);
  out[2] = gr_.databaseNumber;
  out[3] = gr_.reserved1;
  // handles (4, 1172) mean nothing to a receiver and stay 0
  const BITMAP& d = gr_.description;
  plat::PutLe32(out + 8, std::uint32_t(d.bmType));
  plat::PutLe32(out + 12, std::uint32_t(d.bmWidth));
  plat::PutLe32(out + 16, std::uint32_t(d.bmHeight));
  plat::PutLe32(out + 20, std::uint32_t(d.bmWidthBytes));
  plat::PutLe16(out + 24, d.bmPlanes);
  plat::PutLe16(out + 26, d.bmBitsPixel);
  for (int i = 0; i < kGraphicImageNameChars; ++i) plat::PutLe16(out + 32 + 2 * i, gr_.imageName[i]);
  plat::PutLe32(out + 552, std::uint32_t(gr_.originalBox.left));
  plat::PutLe32(out + 556, std::uint32_t(gr_.originalBox.top));
  plat::PutLe32(out + 560, std::uint32_t(gr_.originalBox.right));
  plat::PutLe32(out + 564, std::uint32_t(gr_.originalBox.bottom));
  for (int i = 0; i < kGraphicDbNameChars; ++i) plat::PutLe16(out + 568 + 2 * i, gr_.dbFieldName[i]);
  out[1168] = gr_.paletteOwned;
  plat::PutLe32(out + 1176, gr_.reserved2);
  out[1180] = gr_.ditherOption;
  out[1181] = gr_.brightness;
  out[1182] = gr_.usePlaceholder;
  out[1183] = gr_.reserved3;
}

void CFldGraphic::ReadClipBlock(const std::uint8_t* in) {
  gr_.flags = in[0];
  gr_.dataSource = char(in[1]);
  gr_.databaseNumber = in[2];
  gr_.reserved1 = in[3];
  BITMAP& d = gr_.description;
  d = BITMAP{};
  d.bmType = LONG(plat::Le32(in + 8));
  d.bmWidth = LONG(plat::Le32(in + 12));
  d.bmHeight = LONG(plat::Le32(in + 16));
  d.bmWidthBytes = LONG(plat::Le32(in + 20));
  d.bmPlanes = plat::Le16(in + 24);
  d.bmBitsPixel = plat::Le16(in + 26);
  for (int i = 0; i < kGraphicImageNameChars; ++i) gr_.imageName[i] = char16_t(plat::Le16(in + 32 + 2 * i));
  gr_.imageName[kGraphicImageNameChars - 1] = 0;
  gr_.originalBox = RECT{LONG(plat::Le32(in + 552)), LONG(plat::Le32(in + 556)), LONG(plat::Le32(in + 560)),
                         LONG(plat::Le32(in + 564))};
  for (int i = 0; i < kGraphicDbNameChars; ++i) gr_.dbFieldName[i] = char16_t(plat::Le16(in + 568 + 2 * i));
  gr_.dbFieldName[kGraphicDbNameChars - 1] = 0;
  gr_.paletteOwned = 0;
  gr_.reserved2 = plat::Le32(in + 1176);
  gr_.ditherOption = in[1180];
  gr_.brightness = in[1181];
  gr_.usePlaceholder = in[1182];
  gr_.reserved3 = in[1183];
}

plat::HGLOBAL CFldGraphic::FieldMakeClipLongDataField(long* size) {
  if (size) *size = 0;
  if (!Picture()) {
    ReportFieldMessage(label_, u"bitmap:not found", rec_.name);
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes = PictureBytes(Picture(), nullptr);
  if (bytes.empty()) {
    ReportFieldMessage(label_, u"bitmap:getbits", rec_.name);
    return nullptr;
  }
  plat::HGLOBAL block = plat::GlobalAlloc(plat::GMEM_MOVEABLE | plat::GMEM_ZEROINIT, fieldclip::kFixedBytes + bytes.size());
  auto* p = block ? static_cast<std::uint8_t*>(plat::GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) plat::GlobalFree(block);
    ReportFieldMessage(label_, u"CutCopy:GAlloc", rec_.name);
    return nullptr;
  }
  std::memcpy(p + fieldclip::kFixedBytes, bytes.data(), bytes.size());
  plat::GlobalUnlock(block);
  if (size) *size = long(bytes.size());
  return block;
}

plat::HGLOBAL CFldGraphic::FieldMakeClipFieldObject(int, long* size) {
  if (size) *size = 0;
  return Picture() ? FieldMakeClipLongDataField(size) : nullptr;
}

void CFldGraphic::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  fieldclip::Head head;
  if (!fieldclip::ReadHead(bytes, std::numeric_limits<std::size_t>::max() / 4, &head) ||
      head.typePartLength < kGraphicClipBlockBytes)
    return;
  const std::int16_t rotation = rec_.rotation;
  fieldclip::ReadRecord(rec_, bytes + fieldclip::kHeadBytes);
  const std::int16_t pastedRotation = rec_.rotation;
  rec_.rotation = rotation;
  ReadClipBlock(bytes + fieldclip::kFixedBytes + head.longDataLength);
  ClearFieldNameIfAlreadyExists(rec_.name);
  DeleteObjectForField();
  HBITMAP picture = head.longDataLength
                        ? GetBitmapHandleFromData(gr_.description, bytes + fieldclip::kFixedBytes, head.longDataLength)
                        : nullptr;
  if (!picture) {
    if (head.longDataLength) ReportFieldMessage(label_, u"Serious error: Could not create bitmap", rec_.name);
    gr_.description = BITMAP{};
    return;
  }
  SetPicture(picture);
  OrgBitmapCreate(picture, &rec_.box, 0);
  if (std::uint16_t(pastedRotation) & 0x8000) {
    rec_.rotation = pastedRotation;
    MakeTurnedPicture();
  } else {
    rec_.rotation = pastedRotation;
  }
}
