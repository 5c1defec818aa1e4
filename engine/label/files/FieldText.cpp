#include "engine/label/files/FieldText.h"

#include <algorithm>

#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/Field.h"
#include "engine/label/printer/LabelPrinterBinding.h"

namespace fieldtext {
namespace {

std::u16string_view Member(const char16_t* text, std::size_t capacity) {
  std::u16string_view v(text, capacity);
  return v.substr(0, std::min(v.find(u'\0'), v.size()));
}

void SetMember(char16_t* member, std::size_t capacity, const std::u16string& text) {
  std::size_t n = std::min(text.size(), capacity - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), member);
  member[n] = 0;
}

}  // namespace

void MakeFieldStringCommonHeader(std::string& out, int& indent, std::string_view keyword, const tagFIELD& f,
                                 const CommonExtras& extras) {
  proptext::AddIndent(out, indent);
  out += "FIELD(";
  out += keyword;
  out += ")\r\n";
  proptext::AddIndent(out, indent);
  out += "{\r\n";
  indent += 2;
  for (const proptext::PropEntry* e = proptext::kCommonFieldTable; e->id; ++e) {
    proptext::PropValue v;
    switch (e->id) {
      case proptext::kPropLocked:
        v.number = f.locked;
        break;
      case proptext::kPropDisablePrinting:
        v.number = f.printDisabled;
        break;
      case proptext::kPropPrePrinted:
        v.number = f.prePrinted;
        break;
      case proptext::kPropSkipDisplay:
        v.number = f.skipDisplay;
        break;
      case proptext::kPropOnBackside:
        v.number = f.backSide;
        break;
      case proptext::kPropXPos:
        v.number = f.box.left;
        break;
      case proptext::kPropYPos:
        v.number = f.box.top;
        break;
      case proptext::kPropWidth:
        v.number = static_cast<std::int32_t>(std::int64_t(f.box.right) - f.box.left);
        break;
      case proptext::kPropHeight:
        v.number = static_cast<std::int32_t>(std::int64_t(f.box.bottom) - f.box.top);
        break;
      case proptext::kPropName:
        v.wide = Member(f.name, kFieldNameChars);
        break;
      case proptext::kPropRotation:
        v.number = static_cast<std::uint16_t>(f.rotation);
        break;
      case proptext::kPropFieldNumber:
        v.number = extras.fieldNumber;
        break;
      case proptext::kPropOrgAutoId:
        v.number = extras.orgAutoId;
        break;
      case proptext::kPropDriverId:
        v.wide = Member(f.driverId, kFieldIdChars);
        break;
      case proptext::kPropComment:
        v.wide = Member(f.comment, kFieldCommentChars);
        break;
      default:
        break;
    }
    proptext::MakeEntryPropLine(out, *e, v, indent, 1000);  // the table's ids are its own
  }
}

void CloseFieldString(std::string& out, int& indent) {
  indent = std::max(0, indent - 2);
  proptext::AddIndent(out, indent);
  out += "}\r\n";
}

const char* SetCommonFieldPropertiesFromString(tagFIELD& f, CommonExtras& extras, const char* text, int readOffsetX,
                                               int readOffsetY) {
  const char* p = text;
  int code = 0;
  std::int32_t n = 0;
  std::u16string t;
  while (p) {
    const char* next = proptext::GetNextPropertyLine(p, &code, &n, t, proptext::kCommonFieldTable);
    if (!next) break;
    p = next;
    switch (code) {
      case proptext::kLineClose:
        return p;
      case proptext::kPropLocked:
        f.locked = n != 0;
        break;
      case proptext::kPropDisablePrinting:
        f.printDisabled = n != 0;
        break;
      case proptext::kPropPrePrinted:
        f.prePrinted = n != 0;
        break;
      case proptext::kPropSkipDisplay:
        f.skipDisplay = n != 0;
        break;
      case proptext::kPropOnBackside:
        f.backSide = n != 0;
        break;
      case proptext::kPropXPos:
        f.box.left = static_cast<LONG>(std::max<std::int64_t>(0, std::int64_t(n) + readOffsetX));
        break;
      case proptext::kPropYPos:
        f.box.top = static_cast<LONG>(std::max<std::int64_t>(0, std::int64_t(n) + readOffsetY));
        break;
      case proptext::kPropWidth:
        f.box.right = static_cast<LONG>(std::int64_t(f.box.left) + n);
        break;
      case proptext::kPropHeight:
        f.box.bottom = static_cast<LONG>(std::int64_t(f.box.top) + n);
        break;
      case proptext::kPropName:
        SetMember(f.name, kFieldNameChars, t);
        break;
      case proptext::kPropRotation:
        f.rotation = static_cast<std::int16_t>(n);
        break;
      case proptext::kPropOrgAutoId:
        extras.orgAutoId = n;
        break;
      case proptext::kPropDriverId:
        SetMember(f.driverId, kFieldIdChars, t);
        break;
      case proptext::kPropComment:
        SetMember(f.comment, kFieldCommentChars, t);
        break;
      default:
        break;
    }
  }
  return p;
}

void ApplyGivenColours(CField& field, const GivenColours& given, NotGiven missing) {
  tagFIELD& rec = field.Record();
  if (field.CanFieldHaveColorValueAsRGB()) {
    if (given.foreground) field.SetRGBcolor(given.foregroundRgb, 0);
    if (given.background) field.SetRGBcolor(given.backgroundRgb, 1);
    if (given.foreground || given.background) rec.colorMarker = fieldfile::kRgbColorMarker;
  } else if (CLabel* label = field.GetLabel()) {
    LabelPrinterBinding& printer = PrinterBinding(*label);
    if (given.foreground) rec.headNumber = printer.GetColorIndexFromRGB(given.foregroundRgb, rec.prePrinted);
    if (given.background) rec.headNumberBK = printer.GetColorIndexFromRGB(given.backgroundRgb, rec.prePrinted);
    if (missing == NotGiven::BlackOnWhite && printer.GetMaxColorsFromDriver(0, rec.prePrinted) > 1) {
      if (!given.foreground) rec.headNumber = printer.GetColorIndexFromRGB(0x000000, rec.prePrinted);
      if (!given.background || rec.headNumberBK == rec.headNumber) rec.headNumberBK = printer.GetWhiteColorIndex();
    }
  }
}

}  // namespace fieldtext
