/*
 * Flattens a field into one memory block and reads it back, for copy and paste and for telling two
 * fields apart. On the way out MakeClipFieldObject gets a block holding the long data, has the
 * field class append its type part, and only then fills in the head and the common record. On the
 * way in ReadContentAndPart yields the content and the type part, while ReadRecord restores the
 * common members. Blocks change hands at these steps and may move, so a caller goes on with the
 * returned handle only. HasFieldChanged compares two such objects, so what is written here also
 * decides what counts as a change.
 */
#include "engine/label/files/FieldClip.h"

#include <cstring>
#include <limits>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Field.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

namespace fieldclip {

namespace {

// Record offsets (the 32-bit layout of the record, kept for the clipboard form).
constexpr std::size_t kValid = 0, kSkipDisplay = 1, kName = 2, kDriverId = 202, kComment = 404;
// The distance between offsets is the room a text has: from kName (2) to kDriverId (202) there are
// 200 bytes, which is 100 UTF-16 units.
constexpr std::size_t kPrintDisabled = 606, kLocked = 607, kPrePrinted = 608, kBackSide = 609;
constexpr std::size_t kBox = kBoxOffset, kFieldType = 628, kRotation = 630, kFontNameFlags = 632;
constexpr std::size_t kHilite = 692, kSavedBkMode = 696, kSavedBkColor = 700, kSavedTextColor = 704;
// kBackColor ends at 716 + 4 = 720, which is kRecordBytes, so nothing fits behind it without
// moving the long data of every object.
constexpr std::size_t kHead = 708, kHeadBK = 709, kColorMarker = 710, kForeColor = 712, kBackColor = 716;

// chars counts the terminator and must be at least 1, since the unit at chars - 1 is overwritten
// with zero.
void PutText(std::uint8_t* at, const char16_t* text, std::size_t chars) {
  for (std::size_t i = 0; i < chars; ++i) plat::PutLe16(at + 2 * i, static_cast<std::uint16_t>(text[i]));
  // The last unit is always the terminator, whatever the member held.
  plat::PutLe16(at + 2 * (chars - 1), 0);
}

// The same rule as in PutText: a text that fills all chars units loses its last one to the
// terminator.
void GetText(char16_t* text, const std::uint8_t* at, std::size_t chars) {
  for (std::size_t i = 0; i < chars; ++i) text[i] = static_cast<char16_t>(plat::Le16(at + 2 * i));
  text[chars - 1] = 0;
}

// Squeezes a handle into the 32-bit slot of the record. The word serves as a label only:
// ReadRecord never turns it back into a handle, and HasFieldChanged leaves it out.
std::uint32_t HandleWord(const void* handle) {
  if (!handle) return 0;
  // A live block is named by its token; anything else a field class keeps in the slot
  // (the text classes' format marker) by its low bytes.
  plat::HGLOBAL h = static_cast<plat::HGLOBAL>(const_cast<void*>(handle));
  if (plat::GlobalIsLive(h)) return plat::GlobalToken(h);
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace

void WriteHead(std::uint8_t* block, const Head& head) {
  plat::PutLe32(block, head.fieldType);
  plat::PutLe32(block + 4, head.longDataLength);
  plat::PutLe32(block + 8, head.typePartLength);
}

bool ReadHead(const std::uint8_t* block, std::size_t size, Head* head) {
  if (!block || size < kFixedBytes) return false;
  head->fieldType = plat::Le32(block);
  head->longDataLength = plat::Le32(block + 4);
  head->typePartLength = plat::Le32(block + 8);
  // Summed in 64 bits because two 32-bit lengths could wrap. With size 800, lengths of 60 and 8
  // need 732 + 60 + 8 = 800 and pass; one byte more is refused.
  std::uint64_t need = std::uint64_t(kFixedBytes) + head->longDataLength + head->typePartLength;
  return need <= size;
}

void WriteRecord(std::uint8_t* r, const tagFIELD& f) {
  // Some bytes belong to no member written here, such as 633 to 635 after the font flags and 644
  // to 691 after the bitmap slot. Zeroing them keeps leftovers from showing up as a difference in
  // HasFieldChanged.
  std::memset(r, 0, kRecordBytes);
  r[kValid] = f.valid;
  r[kSkipDisplay] = f.skipDisplay;
  PutText(r + kName, f.name, kFieldNameChars);
  PutText(r + kDriverId, f.driverId, kFieldIdChars);
  PutText(r + kComment, f.comment, kFieldCommentChars);
  r[kPrintDisabled] = f.printDisabled;
  r[kLocked] = f.locked;
  r[kPrePrinted] = f.prePrinted;
  r[kBackSide] = f.backSide;
  plat::PutLe32(r + kBox, static_cast<std::uint32_t>(f.box.left));
  plat::PutLe32(r + kBox + 4, static_cast<std::uint32_t>(f.box.top));
  plat::PutLe32(r + kBox + 8, static_cast<std::uint32_t>(f.box.right));
  plat::PutLe32(r + kBox + 12, static_cast<std::uint32_t>(f.box.bottom));
  plat::PutLe16(r + kFieldType, f.fieldType);
  plat::PutLe16(r + kRotation, static_cast<std::uint16_t>(f.rotation));
  r[kFontNameFlags] = f.fontNameFlags;
  plat::PutLe32(r + kDataObjectOffset, HandleWord(f.dataObject));
  // Only the presence of a bitmap is recorded, as 1 or 0.
  plat::PutLe32(r + kRotatedBitmapOffset, f.rotatedBitmap ? 1u : 0u);
  plat::PutLe32(r + kHilite, static_cast<std::uint32_t>(f.hiliteActive));
  plat::PutLe32(r + kSavedBkMode, static_cast<std::uint32_t>(f.savedBkMode));
  plat::PutLe32(r + kSavedBkColor, f.savedBkColor);
  plat::PutLe32(r + kSavedTextColor, f.savedTextColor);
  r[kHead] = f.headNumber;
  r[kHeadBK] = f.headNumberBK;
  r[kColorMarker] = f.colorMarker;
  plat::PutLe32(r + kForeColor, f.foreColor);
  plat::PutLe32(r + kBackColor, f.backColor);
}

void ReadRecord(tagFIELD& f, const std::uint8_t* r) {
  f.valid = r[kValid];
  f.skipDisplay = r[kSkipDisplay];
  GetText(f.name, r + kName, kFieldNameChars);
  GetText(f.driverId, r + kDriverId, kFieldIdChars);
  GetText(f.comment, r + kComment, kFieldCommentChars);
  f.printDisabled = r[kPrintDisabled];
  f.locked = r[kLocked];
  f.prePrinted = r[kPrePrinted];
  f.backSide = r[kBackSide];
  f.box.left = static_cast<std::int32_t>(plat::Le32(r + kBox));
  f.box.top = static_cast<std::int32_t>(plat::Le32(r + kBox + 4));
  f.box.right = static_cast<std::int32_t>(plat::Le32(r + kBox + 8));
  f.box.bottom = static_cast<std::int32_t>(plat::Le32(r + kBox + 12));
  f.fieldType = plat::Le16(r + kFieldType);
  // The cast to 16 signed bits brings a negative rotation back: 0xFFFF is read as -1.
  f.rotation = static_cast<std::int16_t>(plat::Le16(r + kRotation));
  f.fontNameFlags = r[kFontNameFlags];
  f.hiliteActive = static_cast<std::int32_t>(plat::Le32(r + kHilite));
  f.savedBkMode = static_cast<std::int32_t>(plat::Le32(r + kSavedBkMode));
  f.savedBkColor = plat::Le32(r + kSavedBkColor);
  f.savedTextColor = plat::Le32(r + kSavedTextColor);
  f.headNumber = r[kHead];
  f.headNumberBK = r[kHeadBK];
  f.colorMarker = r[kColorMarker];
  f.foreColor = plat::Le32(r + kForeColor);
  f.backColor = plat::Le32(r + kBackColor);
}

plat::HGLOBAL MakeNoneLongDataField() { return plat::GlobalAlloc(plat::GHND, kFixedBytes); }

plat::HGLOBAL MakeTxtBarCommon(plat::HGLOBAL data, long* length) {
  if (length) *length = 0;
  if (!data || !plat::GlobalIsLive(data)) return nullptr;
  // The whole block counts as long data, whatever text it holds, so a terminator inside it travels
  // along.
  std::size_t size = plat::GlobalSize(data);
  // Zeroed, so the head and record area is defined until MakeClipFieldObject fills it.
  plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, kFixedBytes + size);
  if (block) {
    auto* out = static_cast<std::uint8_t*>(plat::GlobalLock(block));
    const void* in = plat::GlobalLock(data);
    if (out && in && size) std::memcpy(out + kFixedBytes, in, size);
    plat::GlobalUnlock(data);
    plat::GlobalUnlock(block);
    if (length) *length = static_cast<long>(size);
  }
  // Freed even when the new block could not be had; the caller must not touch data after this
  // call.
  plat::GlobalFree(data);
  return block;
}

}  // namespace fieldclip

// --- The field's side ---

plat::HGLOBAL CField::MakeClipFieldObject(int mode) {
  long longLength = 0;
  // The class may build the block itself; null means it leaves this to the default steps below.
  // The length is reset then, as the call may have set it.
  plat::HGLOBAL block = FieldMakeClipFieldObject(mode, &longLength);
  if (!block) {
    longLength = 0;
    block = rec_.dataObject ? FieldMakeClipLongDataField(&longLength) : fieldclip::MakeNoneLongDataField();
  }
  long typeLength = 0;
  // The class appends its type part and may move the block; the block is the class's now.
  plat::HGLOBAL object = block ? FieldMakeClipFieldData(&typeLength, block) : nullptr;
  auto* bytes = object ? static_cast<std::uint8_t*>(plat::GlobalLock(object)) : nullptr;
  // Checked before the head is written, because the lengths become unsigned there and readers find
  // the parts by them. Long data of 20 and a type part of 48 need an object of at least 732 + 20 +
  // 48 = 800 bytes.
  if (!bytes || longLength < 0 || typeLength < 0 ||
      std::uint64_t(fieldclip::kFixedBytes) + std::uint64_t(longLength) + std::uint64_t(typeLength) >
          plat::GlobalSize(object)) {
    if (object) {
      plat::GlobalUnlock(object);
      plat::GlobalFree(object);
    }
    if (label_ && label_->GetGuiIf()) label_->GetGuiIf()->DisplayErrorMessage(u"CutCopy:GAlloc");
    return nullptr;
  }
  // Written last, since the lengths are known only now and the append step may have moved the
  // block.
  fieldclip::WriteHead(bytes, {rec_.fieldType, static_cast<std::uint32_t>(longLength),
                               static_cast<std::uint32_t>(typeLength)});
  fieldclip::WriteRecord(bytes + fieldclip::kHeadBytes, rec_);
  plat::GlobalUnlock(object);
  return object;
}

// Answers 0 for equal, 1 for changed and -1 when no comparison was possible, so a caller must not
// take any nonzero answer as a change.
int CField::HasFieldChanged(CField* a, CField* b) {
  if (!a || !b) return -1;
  plat::GlobalHolder first(a->MakeClipFieldObject(0)), second(b->MakeClipFieldObject(0));
  if (!first.get() || !second.get()) return -1;
  const auto* x = static_cast<const std::uint8_t*>(plat::GlobalLock(first.get()));
  const auto* y = static_cast<const std::uint8_t*>(plat::GlobalLock(second.get()));
  int result = -1;
  fieldclip::Head hx, hy;
  if (x && y && fieldclip::ReadHead(x, plat::GlobalSize(first.get()), &hx) &&
      fieldclip::ReadHead(y, plat::GlobalSize(second.get()), &hy)) {
    std::size_t n = fieldclip::kFixedBytes + hx.longDataLength + hx.typePartLength;
    // Long data of another length settles it at once. The size test keeps the comparison below
    // from reading past the second object, as n comes from the first.
    if (hx.longDataLength != hy.longDataLength || n > plat::GlobalSize(second.get())) {
      result = 1;
    } else {
      // The handle slots name each field's own blocks; their bytes are compared in the
      // long data part.
      const std::size_t skip = fieldclip::kHeadBytes + fieldclip::kDataObjectOffset;
      // The gap runs from 12 + 636 = 648 up to 12 + 640 + 4 = 656. The bytes before it include the
      // head, so another field type or type-part length also gives 1.
      const std::size_t skipEnd = fieldclip::kHeadBytes + fieldclip::kRotatedBitmapOffset + 4;
      result = std::memcmp(x, y, skip) != 0 || std::memcmp(x + skipEnd, y + skipEnd, n - skipEnd) != 0 ? 1 : 0;
    }
  }
  plat::GlobalUnlock(first.get());
  plat::GlobalUnlock(second.get());
  return result;
}

void CField::ClearFieldNameIfAlreadyExists(char16_t* name) {
  if (!name || !*name || !label_) return;
  bool taken = false;
  CFieldList& list = label_->FieldList();
  // The field itself is passed over because name is usually its own record's name, already set by
  // the paste, and would match. Case is ignored, so "Total" collides with "TOTAL".
  for (CField* f = list.FldGetFirstField(); f && !taken; f = list.FldGetNextField(f))
    taken = f != this && f->IsValidField() && ovn::CompareNoCase(f->FieldName(), name) == 0;
  if (!taken) return;
  std::u16string renamed = fieldfile::PastedFieldName(name, true);
  // Overwrites name in place, so the buffer must hold kFieldNameChars units.
  ovn::CopyStringW(name, renamed.c_str(), kFieldNameChars);
}

// The new bytes start at the old end of the block. ReadContentAndPart looks for them at
// kFixedBytes plus the long data length, so the block must have exactly that size on arrival: with
// 20 bytes of long data the part starts at 752.
plat::HGLOBAL fieldclip::GrowForTypePart(plat::HGLOBAL block, std::size_t bytes, std::uint8_t** part, CLabel* label,
                                         const char16_t* name) {
  const std::size_t old = plat::GlobalSize(block);
  plat::HGLOBAL grown = plat::GlobalReAlloc(block, old + bytes, plat::GMEM_MOVEABLE);
  auto* at = grown ? static_cast<std::uint8_t*>(plat::GlobalLock(grown)) : nullptr;
  if (!at) {
    // A failed GlobalReAlloc leaves the old block alive, while a failed lock leaves the grown one;
    // whichever exists is freed here, so the caller has nothing left to release.
    plat::GlobalFree(grown ? grown : block);
    if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(u"CutCopy:GAlloc", name);
    return nullptr;
  }
  *part = at + old;
  // Returned still locked so that part stays valid; AppendTypePart unlocks it after writing.
  return grown;
}

bool fieldclip::ReadContentAndPart(const std::uint8_t* object, void* part, std::size_t partBytes,
                                   plat::HGLOBAL* content, CLabel* label, const char16_t* message,
                                   const char16_t* name) {
  // the object was made in this process: its head gives its size
  Head head;
  if (!object || !ReadHead(object, std::numeric_limits<std::size_t>::max() / 4, &head) ||
      head.typePartLength < partBytes)
    return false;
  const std::uint8_t* data = object + kFixedBytes;
  plat::HGLOBAL block = nullptr;
  // Without long data the content stays null, and the paste then stores a null data object.
  if (head.longDataLength) {
    block = plat::GlobalFromBytes(data, head.longDataLength);
    if (!block) {
      if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(message, name);
      return false;
    }
  }
  // Copied only after the content block was obtained, so a failure leaves part and *content as
  // they were. A type part longer than partBytes is accepted and its tail ignored.
  std::memcpy(part, data + head.longDataLength, partBytes);
  *content = block;
  return true;
}

plat::HGLOBAL CField::FieldMakeClipLongDataField(long* size) {
  if (size) *size = 0;
  if (!rec_.dataObject || !plat::GlobalIsLive(rec_.dataObject)) return nullptr;
  // MakeTxtBarCommon frees the block it is given, so it gets a copy; handing it rec_.dataObject
  // would destroy the field's own content.
  plat::HGLOBAL copy = plat::GlobalAlloc(plat::GHND, plat::GlobalSize(rec_.dataObject));
  if (!copy) return nullptr;
  const void* in = plat::GlobalLock(rec_.dataObject);
  void* out = plat::GlobalLock(copy);
  if (in && out) std::memcpy(out, in, plat::GlobalSize(copy));
  plat::GlobalUnlock(copy);
  plat::GlobalUnlock(rec_.dataObject);
  return fieldclip::MakeTxtBarCommon(copy, size);
}
