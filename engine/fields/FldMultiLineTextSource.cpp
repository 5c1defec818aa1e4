// The data sources of the multi-line text field: refresh from a database column (its text
// or the text file it names), a label variable or other fields, the patched preview, and
// the pre-print check.
#include <algorithm>
#include <string>

#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/content/MultiLineSource.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/memory/GlobalText.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kMultiLineTextSourceVariableChars = 10000;

}  // namespace

// --- Measuring and sizing ---

SIZE CFldMultiLineText::MeasureContent(const std::u16string& text) {
  SIZE size{0, 0};
  const std::u16string ttName(View(mt_.ttFontName));
  if (label_) ++label_->Data().busy;
  TABmyFieldCharStep(nullptr, mt_.fontId, mt_.widthCode, mt_.heightCode, mt_.style, &size, text.c_str(),
                     mt_.spacingCode, mt_.tabStops, QuarterTurns(), ttName.c_str());
  if (mt_.lineDistance) {
    SIZE letter{0, 0};
    MultiLineTFieldCharStep(nullptr, mt_.fontId, mt_.widthCode, mt_.heightCode, mt_.style, &letter, u"A",
                            mt_.spacingCode, QuarterTurns(), ttName.c_str());
    size.cy = text.empty() ? 0 : (getNoLines(text.c_str()) - 1) * mt_.lineDistance + letter.cy;
  }
  if (label_) --label_->Data().busy;
  return size;
}

void CFldMultiLineText::SizeBoxToText(SIZE measured, bool keepWidthRule) {
  const bool fileName = mt_.dataSource == kDataDatabase && !(mt_.flags & kMtDbDataIsText);
  const bool holdWidth =
      keepWidthRule && ((mt_.flags & kMtFitToBoxWidth) || (IsAligned() && mt_.dataSource != kDataFixed && !fileName));
  const int along = (QuarterTurns() & 1) ? rec_.box.bottom - rec_.box.top : rec_.box.right - rec_.box.left;
  UpdateFieldRect(&rec_.box, holdWidth ? along : int(measured.cx), int(measured.cy), QuarterTurns());
}

int CFldMultiLineText::InstallLoadedText(const std::u16string& value, bool valueIsText) {
  if (!label_) return 0;
  const int flags = mt_.flags | (valueIsText ? kMtDbDataIsText : 0);
  std::u16string text;
  std::uint32_t loaded = 0;
  switch (multisource::LoadText(*label_, flags, value, multisource::Paragraphs::Of(mt_),
                                (mt_.flags2 & kMt2Utf8File) ? 1 : 0, text, &loaded)) {
    case multisource::Loaded::Failed: return 0;
    case multisource::Loaded::Nothing: return 1;  // nothing loaded: the old text stays
    case multisource::Loaded::Text: break;
  }
  SetContent(text);
  if (!(flags & kMtDbDataIsText)) Store(mt_.textFileName, ovn::AfterLastSeparator(value));
  mt_.contentLength = loaded;
  SizeBoxToText(MeasureContent(text), true);
  return 1;
}

// --- Refresh ---

int CFldMultiLineText::RefreshField(HDC) {
  if (!label_) return 1;
  if (CAppIf* app = label_->GetAppIf()) app->Send(appif::kAskBeforeRedraw, nullptr);
  switch (mt_.dataSource) {
    case kDataOtherFields:
      GetMultiTextDataFromOtherFields(nullptr, 0, 0, 0);
      return 1;
    case kDataDatabase: {
      std::u16string value;
      if (multisource::RequestColumn(*label_, mt_.databaseNumber, mt_.dbFieldName, value, &databaseError_) < 0)
        return 0;
      return InstallLoadedText(value, (mt_.flags & kMtDbDataIsText) != 0);
    }
    case kDataVariable: {
      // a variable's value is always the text itself
      std::u16string buffer(kMultiLineTextSourceVariableChars, u'\0');
      GetVariableDataFromNameAndType(buffer.data(), kMultiLineTextSourceVariableChars, mt_.sourceNames);
      return InstallLoadedText(buffer.c_str(), true);
    }
    default:
      return 1;
  }
}

int CFldMultiLineText::GetMultiTextDataFromOtherFields(RECT* printerRect, int dx, int dy, int) {
  if (!label_) return 0;
  plat::HGLOBAL block = GetMultiLineContentFromOtherFields(mt_.sourceNames);
  if (!block) return 0;
  const std::u16string text = plat::TextFromGlobal(block);
  plat::GlobalFree(block);
  // the driver learns the label's counter state before the composed text is used
  if (!rec_.printDisabled)
    Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
  SetContent(text);
  mt_.contentLength = std::uint32_t(text.size());
  SizeBoxToText(MeasureContent(text), false);
  if (printerRect) {
    RECT out = rec_.box;
    if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&rec_.box, &out);
    out.left += dx;
    out.right += dx;
    out.top += dy;
    out.bottom += dy;
    *printerRect = out;
  }
  return 1;
}

void CFldMultiLineText::UpdateFieldFromOtherFieldData(int, const char16_t* sourceName, const char16_t*, int,
                                                      char16_t*) {
  if (mt_.dataSource != kDataOtherFields || !sourceName) return;
  if (!CheckIfFieldSourceForOtherMulti(sourceName, mt_.sourceNames)) return;
  GetMultiTextDataFromOtherFields(nullptr, 0, 0, 1);
}

void CFldMultiLineText::RefreshDataFromOtherFields(int) {
  if (mt_.dataSource == kDataOtherFields) GetMultiTextDataFromOtherFields(nullptr, 0, 0, 1);
}

int CFldMultiLineText::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  // For one refresh the field reads the column whose value is the test text.
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(rec_.name);
  scope.ReadFakeColumn(mt_.dbFieldName);
  scope.Keep(mt_.dataSource) = kDataDatabase;
  scope.Keep(mt_.flags) |= kMtDbDataIsText;
  label_->RefreshLabel(-1);
  return 1;
}

int CFldMultiLineText::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  const int bitmapsStop = Printer().BitmapsStopCounting();
  int answer = 1;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  if (mt_.dataSource == kDataDatabase && mt_.databaseNumber == 0) {
    if (changing) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    if (View(rec_.name) != CLabelDbValues::kFakeColumn) job.jobPerLabel = 1;
  }
  if (PrinterCanHandleTTfont()) return answer;
  // printed as a bitmap
  if (mt_.dataSource == kDataDatabase && changing) job.realDbBitmap1 = 1;
  if (bitmapsStop) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    return 0;
  }
  return answer;
}
