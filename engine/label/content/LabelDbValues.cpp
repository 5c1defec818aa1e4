#include "engine/label/content/LabelDbValues.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/NewDb.h"

int CLabelDbValues::myRequestDataFromDBserver(int database, const char16_t* column, char16_t* out, int capacity,
                                              const char16_t* format, int zeroPad, int* error) {
  if (error) *error = 0;
  if (out && capacity > 0) out[0] = 0;
  if (!column || !out || capacity <= 0) return 0;
  std::u16string value;
  const int answer = RequestValue(database, column, value, std::u16string::npos);
  if (answer < 0) {
    if (error) *error = 1;
    return answer;
  }
  value = FitToFormat(std::move(value), format ? std::u16string_view(format).size() : 0, zeroPad);
  const std::size_t n = std::min(value.size(), std::size_t(capacity - 1));
  std::copy_n(value.begin(), n, out);
  out[n] = 0;
  return int(n);
}

int CLabelDbValues::RequestValue(int database, const char16_t* column, std::u16string& value, std::size_t maxChars) {
  value.clear();
  if (!column) return 0;
  const std::u16string_view name(column);
  // the record set's answer is already cut at a terminator
  bool terminated = false;
  static constexpr std::u16string_view kFake = kFakeColumn;
  if (name == kFake) {
    value = patch_;
  } else {
    // without a source the label still answers from its own record set
    int answer = kNoServer;
    if (label_ && source_) {
      answer = source_->RequestDataFromDBserver(*label_, database, column, value);
    } else if (label_ && database == kRecordSet) {
      answer = FromRecordSet(name, column, value, -1, 1);
      terminated = true;
    }
    if (answer < 0) return answer;
  }
  if (maxChars != std::u16string::npos) {
    // what a buffer of maxChars characters and a terminator would have given back
    if (!terminated)
      if (const std::size_t end = value.find(u'\0'); end != std::u16string::npos) value.resize(end);
    if (value.size() > maxChars) value.resize(maxChars);
  }
  return int(value.size());
}

std::u16string CLabelDbValues::FitToFormat(std::u16string value, std::size_t formatLength, int zeroPad) {
  if (formatLength && !value.empty()) value.resize(formatLength, zeroPad ? u'0' : u' ');
  return value;
}

int DatabaseErrorTextNumber(int code) {
  switch (code) {
    case -6: return 329;
    case -5: return 327;
    case -3:
    case -1: return 328;
    case -2: return 236;
    default: return code < -6 ? 328 : 0;
  }
}

void CLabelDbValues::DisplayDatabaseError(void* window, int database, int code, const char16_t* column) {
  if (code >= 0 || !label_) return;
  if (source_) {
    source_->DisplayDatabaseError(*label_, window, database, code, column);
  } else if (CAppIf* app = label_->GetAppIf()) {
    // the host is told a text, as the server conversations tell it: the code itself names
    // no text, and an empty message box says nothing
    if (const int text = DatabaseErrorTextNumber(code)) app->DisplayDatabaseError(HostWord(database), HostWord(text), nullptr);
  }
}

int CLabelDbValues::RequestFromRecordSet(const std::u16string& column, std::u16string& value, int valueLength,
                                         int trimBlanks) {
  return FromRecordSet(column, column.c_str(), value, valueLength, trimBlanks);
}

int CLabelDbValues::FromRecordSet(std::u16string_view column, const char16_t* terminated, std::u16string& value,
                                  int valueLength, int trimBlanks) {
  value.clear();
  if (!label_) return kNoServer;
  if (!label_->Db_OkConnected()) {
    if (!label_->Records().HasSession()) {
      CWorkspace* ws = label_->GetWorkspace();
      label_->Db_Init(ws ? ws->MainDataDir().c_str() : u"");
    }
    if (!label_->Db_OpenConnection(label_->Extra().connectionName)) return kNoData;
  }
  static constexpr std::u16string_view first = kFirstName, next = kNextName;
  if (column == first || column == next) {
    char16_t name[CNewDb::kColumnNameChars + 1] = {};
    if (column == first) columnWalk_ = 0;
    if (!label_->Db_EnumDbFields(&columnWalk_, name)) return kNoData;
    value = name;
  } else {
    // read in place, not through a value-sized buffer: a value is read for every field of
    // every record printed; what a buffer would hold is kept (up to a terminator, its size)
    if (!label_->Db_GetTextData(terminated, value)) return kNoSuchColumn;
    if (const std::size_t end = value.find(u'\0'); end != std::u16string::npos) value.resize(end);
    if (value.size() > std::size_t(CNewDb::kValueChars)) value.resize(std::size_t(CNewDb::kValueChars));
  }
  if (valueLength >= 0 && value.size() > std::size_t(valueLength)) value.resize(std::size_t(valueLength));
  if (trimBlanks)
    while (!value.empty() && value.back() == u' ') value.pop_back();
  return int(value.size());
}
