// The clipboard form of a single-line text field: the common clipboard object with the
// field's long texts, followed by its whole text block.
#include <cstring>
#include <limits>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LongData.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

void TellNoMemory(CLabel* label, const char16_t* name) {
  if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(u"CutCopy:GAlloc", name);
}

}  // namespace

plat::HGLOBAL CFldSingleLineText::FieldMakeClipFieldObject(int, long* size) {
  if (size) *size = 0;
  longdata::Parts parts;
  auto utf8 = [](std::u16string_view s) { return plat::Utf16ToUtf8(s); };
  if (text_.dataName[0]) parts.kind1 = utf8(View(text_.dataName));
  parts.kind2 = utf8(View(text_.content));
  parts.kind3 = utf8(View(text_.format));
  parts.kind4 = utf8(View(rec_.name));
  if (text_.printerPromptText[0]) parts.kind5 = utf8(View(text_.printerPromptText));
  parts.kind6 = std::int32_t(text_.extraFlags);
  if (text_.formattingRule[0]) parts.kind7 = utf8(View(text_.formattingRule));
  const std::vector<std::uint8_t> block = longdata::Build(parts);
  plat::HGLOBAL data = plat::GlobalFromBytes(block.data(), block.size());
  plat::HGLOBAL object = data ? fieldclip::MakeTxtBarCommon(data, size) : nullptr;
  if (!object) TellNoMemory(label_, rec_.name);
  return object;
}

void CFldSingleLineText::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  fieldclip::Head head;
  if (!fieldclip::ReadHead(bytes, std::numeric_limits<std::size_t>::max() / 4, &head) ||
      head.typePartLength < sizeof text_)
    return;
  fieldclip::ReadRecord(rec_, bytes + fieldclip::kHeadBytes);
  const std::uint8_t* longData = bytes + fieldclip::kFixedBytes;
  std::memcpy(&text_, longData + head.longDataLength, sizeof text_);
  if (head.longDataLength) {
    longdata::Parts parts;
    parts.kind1 = parts.kind2 = parts.kind3 = parts.kind4 = parts.kind5 = parts.kind7 = std::string();
    parts.kind6 = 0;
    const int found = longdata::Split(longData, head.longDataLength, parts);
    auto wide = [](const std::string& s) { return plat::Utf8ToUtf16(s); };
    if (!parts.kind1->empty()) Store(text_.dataName, wide(*parts.kind1));
    if (!parts.kind2->empty()) Store(text_.content, wide(*parts.kind2));
    if (!parts.kind3->empty()) Store(text_.format, wide(*parts.kind3));
    if (!parts.kind4->empty()) Store(rec_.name, wide(*parts.kind4));
    if (!parts.kind5->empty()) Store(text_.printerPromptText, wide(*parts.kind5));
    if (found & longdata::kFound6) text_.extraFlags = std::uint32_t(*parts.kind6);
    if (!parts.kind7->empty()) Store(text_.formattingRule, wide(*parts.kind7));
  }
  ClearFieldNameIfAlreadyExists(rec_.name);
  if (IsFreeAngle()) {
    RECT box = rec_.box;
    RotateOneDegreeTextOrBitmap(FreeAngle(), &box, nullptr);
  }
  ClearTextScaling();
}
