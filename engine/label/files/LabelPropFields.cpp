// The field blocks of a label's property text: written from every field in use and read
// back into existing or new fields.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropText.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace {

// One line of the text: where its content starts (after leading blanks) and ends.
struct Line {
  std::size_t start, end, next;
};

Line LineAt(std::string_view t, std::size_t at) {
  Line l{at, at, at};
  while (l.start < t.size() && (t[l.start] == ' ' || t[l.start] == '\t')) ++l.start;
  l.end = l.start;
  while (l.end < t.size() && t[l.end] != '\r' && t[l.end] != '\n') ++l.end;
  l.next = l.end;
  if (l.next < t.size() && t[l.next] == '\r') ++l.next;
  if (l.next < t.size() && t[l.next] == '\n') ++l.next;
  return l;
}

// A field head is a line that begins with "FIELD(": heads are only looked for at line
// starts, so that a text value holding "FIELD(" cannot split a block.
bool IsHead(std::string_view t, const Line& l) {
  return proptext::StartsNoCase(t.substr(l.start, l.end - l.start), "FIELD(");
}

}  // namespace

std::string CLabel::LabelFieldsText(int indent, int hexBytes) {
  std::string text;
  // The driver's extra data comes first, as a block of its own.
  if (int extra = Printer().ExtraDataSize(); extra > 0) {
    int length = 0;
    if (plat::HGLOBAL block = MakeExtraDataFakeField(extra, hexBytes, indent, &length)) {
      const char* bytes = static_cast<const char*>(plat::GlobalLock(block));
      if (bytes && length > 0) text.append(bytes, static_cast<std::size_t>(length - 1));
      plat::GlobalUnlock(block);
      plat::GlobalFree(block);
    }
  }
  int position = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f), ++position) {
    if (!f->IsValidField()) continue;
    writingFieldNumber_ = position;
    f->SetFieldStringIndent(indent);
    f->Set_ConvertBinaryToHexFlag(hexBytes);
    long length = 0;
    plat::HGLOBAL block = f->GetFieldDescriptionToText(&length);
    if (!block) continue;
    const char* bytes = static_cast<const char*>(plat::GlobalLock(block));
    std::size_t size = plat::GlobalSize(block);
    // The block's own size bounds the text, whatever length the field reported.
    if (bytes) text.append(bytes, strnlen(bytes, size));
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
  writingFieldNumber_ = 0;
  return text;
}

plat::HGLOBAL CLabel::LabelFieldsToString(int indent, int hexBytes) {
  std::string text = LabelFieldsText(indent, hexBytes);
  if (text.empty()) return nullptr;
  return plat::GlobalFromBytes(text.c_str(), text.size() + 1);
}

void CLabel::StringToLabelFields(const char* text, int sameProcess) {
  if (!text) return;
  struct OwnText {
    int& flag;
    ~OwnText() { flag = 0; }
  } own{readingOwnPropText_};
  readingOwnPropText_ = sameProcess ? 1 : 0;
  fieldTextRefusal_.clear();
  fieldList_->UpdateInternalFieldList(fieldList_->GetFieldTableSortOrder());
  // Only fields the label had before this text are updated: every block of the text is a
  // field of its own, so an unnamed block or a name that differs only in case from an
  // earlier block of the same text never merges into the field made for that block.
  std::vector<CField*> before;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) before.push_back(f);
  auto existed = [&before](CField* f) { return f && std::find(before.begin(), before.end(), f) != before.end(); };
  std::string_view t = text;
  std::size_t at = 0;
  bool added = false;
  while (at < t.size()) {
    Line head = LineAt(t, at);
    at = head.next;
    if (head.start >= t.size()) break;
    if (!IsHead(t, head)) continue;
    std::string_view headLine = t.substr(head.start, head.end - head.start);
    std::size_t close = headLine.find(')', 6);
    std::string keyword(headLine.substr(6, close == std::string_view::npos ? std::string_view::npos : close - 6));

    // The block's own lines, up to the next head: its number, origin and name.
    std::size_t fieldLines = head.next;
    bool haveNumber = false, haveName = false;
    int number = 0;
    std::u16string name;
    std::size_t orgAt = std::string_view::npos, nameAt = std::string_view::npos;
    for (std::size_t p = head.next; p < t.size();) {
      Line l = LineAt(t, p);
      if (l.start >= t.size() || IsHead(t, l)) break;
      std::string_view line = t.substr(l.start, l.end - l.start);
      if (!haveNumber && proptext::StartsNoCase(line, "FIELDNUMBER=")) {
        std::size_t d = 12;
        long long n = 0;
        for (; d < line.size() && std::isdigit(static_cast<unsigned char>(line[d])) && n < 0x7fffffff; ++d)
          n = n * 10 + (line[d] - '0');
        if (d > 12) {
          haveNumber = true;
          number = static_cast<int>(n);
        }
      } else if (orgAt == std::string_view::npos && proptext::StartsNoCase(line, "ORGAUTOID=")) {
        orgAt = l.start;
      } else if (!haveName && proptext::StartsNoCase(line, "NAME=")) {
        nameAt = l.start;
        std::string_view value = line.substr(5);
        if (!value.empty() && value.front() == '"') value.remove_prefix(1);
        value = value.substr(0, value.find('"'));
        name = plat::Utf8ToUtf16(value);
        haveName = true;
      }
      p = l.next;
    }
    if (orgAt != std::string_view::npos)
      fieldLines = orgAt;
    else if (nameAt != std::string_view::npos)
      fieldLines = nameAt;

    if (proptext::StartsNoCase(keyword, proptext::kExtraDataKeyword) &&
        keyword.size() == proptext::kExtraDataKeyword.size()) {
      SetExtraDriverDataFromText(text + head.next, sameProcess);
      continue;
    }
    int type = proptext::FieldTypeFromKeyword(plat::Utf8ToUtf16(keyword));
    if (type == 0) continue;
    CField* target = nullptr;
    if (haveName && !name.empty()) {
      // A field of exactly this name before one that differs in case.
      for (CField* f : before)
        if (f->IsValidField() && f->FieldName() == name) {
          target = f;
          break;
        }
      // (a label that had no fields has none to find: a new label's open walks no list)
      if (!target && !before.empty()) target = FindFieldFromName(name.c_str());
      if (!existed(target)) target = nullptr;
    } else if (haveNumber && static_cast<std::size_t>(number) < before.size()) {
      if (before[static_cast<std::size_t>(number)]->IsValidField()) target = before[static_cast<std::size_t>(number)];
    }
    if (target) {
      if (target->GetFieldTypeID() == type) target->SetFieldDescriptionFromText(text + fieldLines);
      continue;
    }
    CField* field = GetNewFieldFromType(type);
    if (!field) continue;
    // a masked secret means "keep the stored one", and a new field has none to keep
    if (const std::string key = field->MaskedSecretIn(text + fieldLines); !key.empty()) {
      fieldTextRefusal_ = u"the new field " + (name.empty() ? std::u16string() : u"\"" + name + u"\" ") + u"has " +
                          plat::Utf8ToUtf16(key) + u" masked: a masked value keeps only a stored one";
      delete field;
      continue;
    }
    field->SetFieldDescriptionFromText(text + fieldLines);
    int backSide = field->IsFieldOnBackSide();
    field->MoveFieldToSide(0);
    if (!fieldList_->FldAddEx(field, 0, 0)) {
      delete field;
      continue;
    }
    added = true;
    field->MoveFieldToSide(backSide);
  }
  if (added) fieldList_->AddsDone(1);

  if (IsNoRedraw()) return;
  RefreshLabel(-1);
  SetLabelModified(1);
  if ((!app_ || app_->Send(appif::kAskBeforeRedraw, nullptr) == 0) && !data_.holdViewUpdates) {
    if (app_) app_->Send(appif::kFieldsChanged, nullptr);
    if (gui_) gui_->Send(guiif::kRedrawLabelView, nullptr);
  }
}

std::vector<std::string> CLabel::UnbuildableFieldKinds(const char* text) {
  std::vector<std::string> kinds;
  if (!text) return kinds;
  std::string_view t = text;
  for (std::size_t at = 0; at < t.size();) {
    Line l = LineAt(t, at);
    at = l.next;
    if (l.start >= t.size()) break;
    if (!IsHead(t, l)) continue;
    std::string_view line = t.substr(l.start, l.end - l.start);
    std::size_t close = line.find(')', 6);
    std::string keyword(line.substr(6, close == std::string_view::npos ? std::string_view::npos : close - 6));
    if (proptext::StartsNoCase(keyword, proptext::kExtraDataKeyword) &&
        keyword.size() == proptext::kExtraDataKeyword.size())
      continue;
    const int type = proptext::FieldTypeFromKeyword(plat::Utf8ToUtf16(keyword));
    // A keyword no kind has is passed over, as an unknown block always was.
    if (type == 0 || RegisteredFieldType(type)) continue;
    if (std::find(kinds.begin(), kinds.end(), keyword) == kinds.end()) kinds.push_back(keyword);
  }
  return kinds;
}

std::vector<int> CLabel::UnbuildableFieldTypes(const std::vector<int>& types) {
  std::vector<int> missing;
  for (int type : types)
    if (FindFieldType(type) && !RegisteredFieldType(type) && std::find(missing.begin(), missing.end(), type) == missing.end())
      missing.push_back(type);
  return missing;
}

void CLabel::ReportUnbuildableFieldKinds(const char16_t* path, const std::string& kinds) {
  ReportRefusedLabelFile(path, u"it holds fields of kinds this program cannot keep (" + plat::Utf8ToUtf16(kinds) +
                                   u"), which opening it would lose");
}

void CLabel::ReportRefusedLabelFile(const char16_t* path, const std::u16string& why) {
  std::u16string message = u"The label file ";
  message += path ? path : u"";
  message += u" was not opened: " + why + u".";
  DisplayErrorMessageOnScreen(message.c_str());
  plat::Trace("Label", plat::Utf16ToUtf8(message));
}

void CLabel::MakeSureFieldIsWithinLabel(RECT* rect) {
  if (!rect) return;
  const int width = data_.rec.width, height = data_.rec.height;
  if (rect->right > width) {
    int d = rect->right - width + 1;
    rect->left -= d;
    rect->right -= d;
  }
  if (rect->bottom > height) {
    int d = rect->bottom - height + 1;
    rect->top -= d;
    rect->bottom -= d;
  }
  if (rect->left < 0) {
    int d = 1 - rect->left;
    rect->left += d;
    rect->right += d;
  }
  if (rect->top < 0) {
    int d = 1 - rect->top;
    rect->top += d;
    rect->bottom += d;
  }
}
