// Requests that read the fields of the current label: enumerations, numbers, overlaps,
// common values, property texts, contents and text measures.
#include <algorithm>
#include <cstring>

#include "platform/text/Tokens.h"
#include "engine/core/labelif/DataSource.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/text/Codepage.h"

namespace remotereq {

namespace {

constexpr std::size_t kFieldQueriesNameBytes = 150;
constexpr std::size_t kEnumNameChars = 100;
constexpr std::size_t kEnumContentChars = 1000;
constexpr std::size_t kCommonDataChars = 3999;
constexpr char kEscape = 27;

// The cursors of the three enumerations: list positions of the last field returned, once
// per process.
int g_fieldCursor = -1;
int g_barFieldCursor = -1;
int g_dbFieldCursor = -1;

// The label's fields in list order with their positions.
template <class F>
void ForEachField(CLabel& label, F visit) {
  CFieldList& list = label.FieldList();
  int position = 0;
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f), ++position)
    if (!visit(f, position)) return;
}

std::u16string Cut(std::u16string text, std::size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

std::optional<std::string> FieldQueriesNameArg(CommandCall& c) { return Token(c.args, kFieldQueriesNameBytes); }

bool Intersect(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

int RealRotation(int rotation) { return rotation >= 0 ? (rotation & 3) * 90 : (int(unsigned(rotation) >> 2) & 511); }

int LabelIoDataType(int dataTypeChar, int secondDatabase, int isFileName) {
  switch (dataTypeChar) {
    case kDataOperator:
      return 2;
    case kDataOtherFields:
      return 5;
    case kDataDatabase:
      return secondDatabase ? 3 : (isFileName ? 6 : 4);
    default: return 1;
  }
}

int EnumFields(CommandCall& c) {
  std::optional<int> restart = Number(c.args), type = Number(c.args);
  if (!restart || !type || !c.label) return 0;
  const int start = *restart ? 0 : g_fieldCursor + 1;
  int skipped = 0, stop = start;
  CField* found = nullptr;
  ForEachField(*c.label, [&](CField* f, int position) {
    stop = position + 1;
    if (position < start || !f->IsValidField()) return true;
    if (*type == 0 || f->Record().fieldType == *type) {
      found = f;
      stop = position;
      return false;
    }
    ++skipped;
    return true;
  });
  g_fieldCursor = stop;
  std::string record;
  std::string data;
  if (found) {
    plat::HGLOBAL longData = nullptr;
    found->GetLongFieldData(&longData);
    if (longData)
      if (const char* p = static_cast<const char*>(plat::GlobalLock(longData))) {
        data.assign(p, plat::GlobalSize(longData));
        plat::GlobalUnlock(longData);
      }
    record = std::to_string(found->Record().fieldType) + " " + std::to_string(skipped) + " " +
             (found->IsFieldDisabled() ? "1" : "0") + " \"" + Narrow(found->FieldName()) + "\" " +
             std::to_string(data.size());
    if (!data.empty()) record += ' ';
  } else {
    record = "0 0 0 \"\" 0 ";
  }
  std::string block = record + data;
  block.append(2, '\0');
  return HandOut(c, block) ? 1 : 0;
}

int EnumBarFields(CommandCall& c) {
  std::optional<int> restart = Number(c.args);
  Reply(c, "0");
  if (!c.label || c.data.noPrinter || !c.label->GetDriver()) return 1;
  const int start = restart.value_or(0) ? 0 : g_barFieldCursor + 1;
  ForEachField(*c.label, [&](CField* f, int position) {
    if (position < start || !f->IsValidField() || f->IsFieldDisabled()) return true;
    const int type = f->Record().fieldType;
    if (type != kFieldBarcode && type != kFieldAutonumBarcode) return true;
    std::u16string content(1024, u'\0'), format(1024, u'\0');
    f->GetFieldContentAndFormat(content.data(), format.data(), 0);
    Reply(c, "1" + Narrow(Cut(f->FieldName(), kEnumNameChars)) + ":" +
                 Narrow(Cut(content.c_str(), kEnumContentChars)));
    g_barFieldCursor = position;
    return false;
  });
  return 1;
}

int EnumDbFieldNames(CommandCall& c) {
  std::optional<int> restart = Number(c.args);
  Reply(c, "0");
  CLabel* label = c.label;
  if (restart.value_or(0)) label = c.ep.ConnectToActiveLabel();
  if (!label) return 1;
  const int start = restart.value_or(0) ? 0 : g_dbFieldCursor + 1;
  ForEachField(*label, [&](CField* f, int position) {
    if (position < start || !f->IsValidField()) return true;
    char16_t name[512] = {};
    if (!f->GetDatabaseFieldName(name) || !name[0]) return true;
    Reply(c, "1" + Narrow(name));
    g_dbFieldCursor = position;
    return false;
  });
  return 1;
}

int GetFieldAtPosition(CommandCall& c) {
  std::optional<int> x = Number(c.args), y = Number(c.args);
  if (!x || !y || !c.label || !c.label->GetGuiIf()) return 0;
  RECT rect{};
  CField* f = c.label->GetLabelFieldUnderMouse_SkipLockedFields(POINT{*x, *y}, &rect, 0);
  if (!f) return 0;
  Reply(c, std::to_string(c.label->GetLogicalFieldNoFromArrayPos(f)) + " " + std::to_string(rect.top) + " " +
               std::to_string(rect.left) + " " + std::to_string(rect.bottom) + " " + std::to_string(rect.right));
  return 1;
}

int SdkGetFieldCommonInfo(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = FieldQueriesNameArg(c);
  if (!c.label) return 1;
  CField* f = name ? FieldByName(c, *name) : nullptr;
  if (!f) return 0;
  const tagFIELD& r = f->Record();
  char16_t column[512] = {};
  if (f->IsValidField()) f->GetDatabaseFieldName(column);
  const int secondDatabase = f->GetDatabaseNumber() != 255 && f->GetDatabaseNumber() > 1 ? 1 : 0;
  const std::string data = f->IsValidField() ? Narrow(Cut(f->GetFieldContent(), kCommonDataChars)) : "";
  std::string out;
  for (long v : {long(r.box.left), long(r.box.top), long(r.box.right), long(r.box.bottom)}) out += std::to_string(v) + " ";
  out += std::to_string(RealRotation(r.rotation)) + " " + (r.locked ? "1" : "0") + " " + std::to_string(r.fieldType) +
         " " +
         std::to_string(LabelIoDataType(f->GetFieldDataType(), secondDatabase, f->DatabaseDataIsFileName())) + " ";
  auto enclosed = [](const std::string& text) { return std::string(1, kEscape) + text + std::string(1, kEscape); };
  out += enclosed(data) + " " + enclosed(Narrow(column)) + " " +
         enclosed(f->IsValidField() ? Narrow(f->FieldName()) : *name);
  Reply(c, out);
  return 1;
}

int GetFieldIdFromName(CommandCall& c) {
  std::optional<std::string> name = FieldQueriesNameArg(c);
  if (!c.label) return 0;
  CField* f = name ? FieldByName(c, *name) : nullptr;
  ReplyNumber(c, f ? c.label->GetLogicalFieldNoFromArrayPos(f) : -1);
  return 1;
}

int GetNoFields(CommandCall& c) {
  ReplyNumber(c, c.label ? c.label->GetNoFields() : 0);
  return 1;
}

int GetOverlappingFields(CommandCall& c) {
  std::optional<std::string> name = FieldQueriesNameArg(c);
  CField* field = name ? FieldByName(c, *name) : nullptr;
  if (!field) {
    Reply(c, "0");
    return 1;
  }
  std::string numbers;
  int count = 0, number = 0;
  ForEachField(*c.label, [&](CField* f, int) {
    if (!f->IsValidField()) return true;
    if (f != field && Intersect(f->Record().box, field->Record().box)) {
      ++count;
      numbers += "," + std::to_string(number);
    }
    ++number;
    return true;
  });
  Reply(c, std::to_string(count) + numbers);
  return 1;
}

namespace {
// The text goes to a client: passwords masked and pictures as hex digits whatever form was
// asked for, since a block reference names memory of this process (and leaks the block).
int FieldPropertyText(CommandCall& c, CField* f) {
  f->SetFieldStringIndent(0);
  f->SetFieldStringForOutside(1);
  long length = 0;
  plat::HGLOBAL text = f->GetFieldDescriptionToText(&length);
  f->SetFieldStringForOutside(0);
  if (!text) return 0;
  std::string block = "1";
  if (const char* p = static_cast<const char*>(plat::GlobalLock(text))) {
    const std::size_t n = std::min<std::size_t>(length < 0 ? 0 : std::size_t(length), plat::GlobalSize(text));
    block.append(p, strnlen(p, n));
    plat::GlobalUnlock(text);
  }
  plat::GlobalFree(text);
  block += '\0';
  return HandOut(c, block) ? 1 : -1;
}
}  // namespace

int StringEnumFields(CommandCall& c) {
  std::optional<int> restart = Number(c.args);
  Reply(c, "0");
  if (!c.label) return 1;
  int& cursor = c.label->Data().remote.stringEnumCursor;
  if (restart.value_or(0)) cursor = 0;
  int result = 0;
  ForEachField(*c.label, [&](CField* f, int position) {
    if (position < cursor || !f->IsValidField()) return true;
    cursor = position + 1;
    result = FieldPropertyText(c, f);
    return result == 0;  // a field without a property text is passed over
  });
  if (result == 1) Reply(c, "1");
  return 1;
}

int StringGetLabelField(CommandCall& c) {
  std::optional<std::string> name = FieldQueriesNameArg(c);
  Reply(c, "0");
  CField* f = name ? FieldByName(c, *name) : nullptr;
  if (f && FieldPropertyText(c, f) == 1) Reply(c, "1");
  return 1;
}

int CheckPrintEnabled(CommandCall& c) {
  std::optional<std::string> name = FieldQueriesNameArg(c);
  CField* f = nullptr;
  if (name && c.label && !name->empty()) f = c.label->FindFieldFromName(plat::Utf8ToUtf16(*name).c_str());
  Reply(c, f && !f->IsFieldDisabled() ? "1" : "0");
  return 1;
}

int GetFieldContent(CommandCall& c) {
  std::string name;
  c.args.Rest(name, kFieldQueriesNameBytes);
  Reply(c, "0");
  if (!c.label || name.empty()) return 1;
  std::u16string content(1024, u'\0'), format(1024, u'\0');
  if (!c.label->SrvExtProg().HandleGetFieldContent(Widen(name).c_str(), content.data(), format.data())) return 1;
  Reply(c, "1 " + ovn::QuoteEscapeA(Narrow(content.c_str())) + " " + ovn::QuoteEscapeA(Narrow(format.c_str())));
  return 1;
}

int TextLg(CommandCall& c) {
  Reply(c, "-1");
  std::optional<std::string> name = FieldQueriesNameArg(c);
  std::optional<int> first = Number(c.args);
  std::optional<std::string> font = Token(c.args, kFieldQueriesNameBytes);
  std::optional<int> second = Number(c.args), third = Number(c.args), flags = Number(c.args);
  if (!name || !first || !font || !second || !third || !flags) return 0;
  if (!c.label) return 0;
  const int n = c.label->SrvExtProg().ExtHandleTextLengthRequest(
      Widen(*name).c_str(), *first, Widen(*font).c_str(), *second, *third, *flags & 1, (*flags >> 1) & 1,
      (*flags >> 2) & 1);
  ReplyNumber(c, n);
  return 1;
}

int GetTextFieldSize(CommandCall& c) {
  std::optional<std::string> name = FieldQueriesNameArg(c);
  std::string text;
  c.args.Rest(text, std::string::npos);
  if (!c.label || !name) {
    Reply(c, "");
    return 0;
  }
  SIZE size{};
  c.label->SrvExtProg().CalculateTextFieldDimensions(ovn::ToUpper(plat::Utf8ToUtf16(*name)).c_str(),
                                                      plat::Utf8ToUtf16(text).c_str(), &size);
  Reply(c, std::to_string(size.cx) + " " + std::to_string(size.cy));
  return 1;
}

}  // namespace remotereq
