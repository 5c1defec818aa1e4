// Where a Data Matrix field's content comes from when it is not typed in: a database column,
// other fields, a label variable. Each fetch replaces the content and sizes the field.
#include <algorithm>
#include <string>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/memory/GlobalMem.h"
#include "platform/memory/GlobalText.h"

using fixedtext::View;

namespace {

constexpr int kPrintValueChars = 5000;
constexpr int kRefreshValueChars = 32766;
}  // namespace

int CFldDatamatrix::GetDatamatrixDatabaseData(bool print, RECT* rect) {
  if (!label_) return 0;
  CLabelDbValues& db = label_->DbValues();
  const int capacity = print ? kPrintValueChars : kRefreshValueChars;
  std::u16string buffer(std::size_t(capacity) + 1, u'\0');
  int error = 0;
  const int answer = db.myRequestDataFromDBserver(dm_.databaseNumber, dm_.dbFieldName, buffer.data(), capacity + 1,
                                                  nullptr, 0, &error);
  if (answer < 0) {
    databaseError_ = 1;
    db.DisplayDatabaseError(nullptr, dm_.databaseNumber, answer, dm_.dbFieldName);
    return 0;
  }
  databaseError_ = 0;
  std::u16string value = answer == 0 ? std::u16string() : std::u16string(buffer.c_str());
  if (print && !value.empty() && !IsFieldDisabled()) {
    std::intptr_t* block = label_->Data().job.counterSettings;
    std::fill(block, block + 3, 0);
    label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(block));
  }
  std::u16string content;
  if (!MultiLineContent(value, content) || content.empty()) return 0;
  if (!SetContent(content)) return 0;
  UpdateFieldSizeAfterRefresh(content);
  if (rect) *rect = PrintRect();
  return 1;
}

int CFldDatamatrix::GetDatamatrixDataFromOtherFields(const char16_t* names, bool print, RECT* rect) {
  plat::GlobalHolder block(GetMultiLineContentFromOtherFields(names));
  const std::u16string content = plat::TextFromGlobal(block.get());
  if (print && !content.empty() && !IsFieldDisabled() && label_) {
    std::intptr_t* settings = label_->Data().job.counterSettings;
    std::fill(settings, settings + 3, 0);
    label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(settings));
  }
  if (!SetContent(content)) return 0;
  UpdateFieldSizeAfterRefresh(content);
  if (rect) *rect = PrintRect();
  return 1;
}

int CFldDatamatrix::RefreshField(HDC) {
  switch (dm_.dataSource) {
    case kDataDatabase:
    case kDataDatabase2:
      if (label_ && label_->GetAppIf()) label_->GetAppIf()->Send(appif::kAskBeforeRedraw, nullptr);
      return GetDatamatrixDatabaseData(false, nullptr);
    case kDataOtherFields:
      return GetDatamatrixDataFromOtherFields(dm_.otherFieldNames, false, nullptr);
    case kDataVariable:
      if (!UpdateOrvaneVariableDataForMultiLineField(dm_.otherFieldNames)) return 0;
      UpdateFieldSizeAfterRefresh(Content());
      return 1;
    default:
      return 1;
  }
}

void CFldDatamatrix::UpdateFieldFromOtherFieldData(int, const char16_t* changedName, const char16_t*, int,
                                                   char16_t*) {
  if (dm_.dataSource != kDataOtherFields || !changedName || !ReferenceNamesField(dm_.otherFieldNames, changedName))
    return;
  GetDatamatrixDataFromOtherFields(dm_.otherFieldNames, false, nullptr);
}

void CFldDatamatrix::RefreshDataFromOtherFields(int) {
  if (dm_.dataSource == kDataOtherFields) GetDatamatrixDataFromOtherFields(dm_.otherFieldNames, false, nullptr);
}

int CFldDatamatrix::MultiLineContent(const std::u16string& value, std::u16string& content) {
  if (!label_) return 0;
  // a text file named by the value is read in the system code page unless it is UTF-16
  plat::GlobalHolder block(label_->MultiLineData().FillMemFromDBfieldOrDBfile(
      dm_.fieldFlags, value.c_str(), dm_.paragraphsToSkip, dm_.paragraphsToInclude, dm_.limitLineChars,
      dm_.ignoreFormat, dm_.maxLineChars, 0));
  if (!block.get()) return 0;
  content = plat::TextFromGlobal(block.get());
  if (!(dm_.fieldFlags & kDmDbValueIsData)) {
    fixedtext::Store(dm_.textFileName, ovn::AfterLastSeparator(value));
  }
  return 1;
}
