// Where a single-line text field's content comes from when it is not typed in: other
// fields (with formats and start positions), a database column, a label variable; and what
// it hands to the fields that take their data from it.
#include <algorithm>
#include <iterator>

#include "PrinterDrivers/framework/DriverRecords.h"
#include <mutex>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/TestDataScope.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kMaxSourceDepth = 4;
constexpr int kJoinedChars = 999;

bool IsBarcodeType(int type) { return type == kFieldBarcode || type == kFieldAutonumBarcode; }
bool IsTextType(int type) { return type == kFieldText || type == kFieldAutonumText; }
bool IsCounterType(int type) { return type == kFieldAutonumText || type == kFieldAutonumBarcode; }
// Command characters a text field does not take from a barcode's data.
bool DroppedFromBarcode(char16_t c) {
  const int low = c & 0xFF;
  return c < 0x100 && low >= 170 && low <= 188 && low != 173 && !(low >= 179 && low <= 184);
}

bool SameNameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (low(a[i]) != low(b[i])) return false;
  }
  return true;
}

}  // namespace

// --- Database values ---

int CFldSingleLineText::FetchDatabaseValue(std::u16string& value) {
  value.clear();
  if (!label_) return CLabelDbValues::kNoServer;
  // the label's record access, shared with the barcode fields; the test value of a patch
  // preview answers the column "__DBFAKE__"
  // straight into the string, as much as a buffer of twice the field's text would hold (a
  // record's value is fetched by every refresh and print of the field)
  const int result = label_->DbValues().RequestValue(text_.databaseNumber, text_.dataName, value, kTextChars * 2 - 1);
  if (result < 0) return result;
  std::erase_if(value, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  if (text_.styleFlags & kStyUtf8Database) {
    // the value's characters are the bytes of UTF-8 text
    std::string bytes;
    for (char16_t c : value) {
      if (bytes.size() >= 500) break;
      bytes.push_back(char(c & 0xFF));
    }
    plat::HGLOBAL block = CMultiLineData::ConvertDataFromUTF_8ToUnicode(bytes.c_str(), 0);
    if (block) {
      value = static_cast<const char16_t*>(plat::GlobalLock(block));
      plat::GlobalUnlock(block);
      plat::GlobalFree(block);
    }
  }
  if (value.size() > kTextMaxChars) value.resize(kTextMaxChars);
  // A value takes the length of the field's format (after the UTF-8 conversion, so that
  // the length counts characters, not bytes).
  const std::size_t formatLength = View(text_.format).size();
  if (formatLength && !value.empty()) value.resize(formatLength, u' ');
  return result;
}

void CFldSingleLineText::ShowDatabaseError(int result) {
  if (label_) label_->DbValues().DisplayDatabaseError(nullptr, text_.databaseNumber, result, text_.dataName);
}

int CFldSingleLineText::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  // for one refresh the field reads the column whose value is the test text
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(text_.dataName);
  scope.Keep(text_.dataSource) = kDataDatabase;
  label_->RefreshLabel(-1);
  return 1;
}

// --- Formats and data handed on ---

bool CFldSingleLineText::VariableFieldLengthCanVary() const {
  for (char16_t c : View(text_.format))
    if (c == u'\\' || c == u'_' || c == u'|') return true;
  return false;
}

void CFldSingleLineText::LetDriverModifyTextString(std::u16string& text) {
  if (!label_ || !text_.fontId) return;
  QueryText(&PrinterQuestions::FieldMask, View(text_.format), text_.fontId);
  QueryText(&PrinterQuestions::FieldName, View(rec_.name), 100);
  // the driver may rewrite the text of a printer font within the room the text has
  std::u16string room = text;
  room.push_back(u'\0');
  PRNIO_TEXTRECORD record = PRNIO_TEXTRECORD::Font(PrnWord(text_.fontId), PrnWord(text_.sizeWidth),
                                                   PrnWord(text_.sizeHeight), PrnWord(text_.charInterspace),
                                                   ToPrnWord(room.data()));
  label_->Printer().TextRecord(reinterpret_cast<std::intptr_t>(&record));
  text = room.c_str();
}

int CFldSingleLineText::HandPrinterFontText(std::u16string& text, bool withColour) {
  if (!text_.fontId || !label_) return 1;
  if (withColour) Printer().SelectColour(rec_.headNumber);
  LetDriverModifyTextString(text);
  return text.empty() ? 0 : 1;
}

bool CFldSingleLineText::CheckCode128CommandChar(char16_t c) {
  return (c >= 170 && c <= 172) || (c >= 174 && c <= 178) || (c >= 185 && c <= 188);
}

std::u16string CFldSingleLineText::MergeFormat(const char16_t* format, const char16_t* source, int fieldType,
                                               int sourceType) {
  std::u16string f = format ? format : u"", s = source ? source : u"";
  if (IsTextType(fieldType) && IsBarcodeType(sourceType)) {
    std::erase_if(f, DroppedFromBarcode);
    std::erase_if(s, DroppedFromBarcode);
  }
  std::u16string out;
  std::size_t next = 0;
  for (char16_t c : f) {
    if (out.size() >= kTextMaxChars) break;
    if (c == u'*') {
      if (next < s.size()) out.push_back(s[next++]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void CFldSingleLineText::GetFieldContentAndFormat(char16_t* content, char16_t* format, int expand) {
  if (!expand || text_.fontId) {
    if (content) ovn::CopyStringW(content, text_.content, kTextChars);
    if (format) ovn::CopyStringW(format, text_.format, kTextChars);
    return;
  }
  const std::u16string expanded = ExpandedContent(std::u16string(View(text_.content)), 501).substr(0, 500);
  if (content) ovn::CopyStringW(content, expanded.c_str(), 501);
  if (format) {
    const std::u16string all(expanded.size(), u'_');
    ovn::CopyStringW(format, all.c_str(), 501);
  }
}

void CFldSingleLineText::CopyToOther(int, char16_t* text, int capacity, int* counterFlag, int* variableFlag) {
  if (variableFlag &&
      (text_.dataSource == kDataOperator || text_.dataSource == kDataDatabase || (text_.textFlags & kTxtFromDatabase)))
    *variableFlag = 1;
  if (counterFlag && rec_.fieldType == kFieldAutonumText) *counterFlag = 1;
  std::u16string content(kTextChars * 2, u'\0'), format(kTextChars * 2, u'\0');
  GetFieldContentAndFormat(content.data(), format.data(), 1);
  if (text && capacity > 0) ovn::CopyStringW(text, content.c_str(), capacity);
  const std::u16string_view name = View(rec_.name);
  if (name.size() >= 3 && (name[0] == u'V' || name[0] == u'v') && name[1] == u':' && name[2] == u'0') return;
  Printer().SelectColour(rec_.headNumber);
  QueryText(&PrinterQuestions::FieldMask, format.c_str(), text_.fontId);
  if (rec_.fieldType == kFieldText) AddOtherFieldFormatToBuffer(format.c_str());
  if (text_.fontId) {
    // the printer font's record with the text, so that a driver may rewrite text the
    // printer makes itself
    std::u16string handed(content.c_str());
    LetDriverModifyTextString(handed);
  }
}

CFldSingleLineText::OtherSources CFldSingleLineText::FindOtherSources(const char16_t* dataName, int depth) {
  OtherSources found;
  if (!label_ || !dataName || !*dataName || depth > kMaxSourceDepth) return found;
  const std::u16string names = ExtractOtherFieldName(dataName);
  found.several = names.find(u'+') != std::u16string::npos;
  found.index = label_->Depend().SearchForOtherFieldName(names.c_str());
  if (found.index >= 0 && !found.several) found.source = label_->Depend().FieldAt(found.index);
  std::u16string data(kJoinedChars + 1, u'\0');
  CopyOtherFields(0, data.data(), kJoinedChars + 1, dataName, &found.counter, &found.variable, found.index);
  found.joined = data.c_str();
  // a from-other text field passes on what its own sources are
  if (auto* text = dynamic_cast<CFldSingleLineText*>(found.source); text && text != this) {
    if (text->text_.dataSource == kDataOtherFields) {
      const OtherSources deeper = text->FindOtherSources(text->text_.dataName, depth + 1);
      found.counter |= deeper.counter;
      found.variable |= deeper.variable;
    }
  }
  return found;
}

void CFldSingleLineText::SendPrinterCounterRecord() {
  if (!label_) return;
  label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
}

void CFldSingleLineText::HandMergedSourceFormat(const OtherSources& sources, const char16_t* sourceFormat) {
  if (sources.several) {
    QueryText(&PrinterQuestions::FieldMask, u"", text_.fontId);
    return;
  }
  const std::size_t skipped = text_.otherStartPos > 1 ? std::size_t(text_.otherStartPos - 1) : 0;
  const std::u16string format = std::u16string(skipped, u'*') + std::u16string(View(text_.format));
  const int sourceType = sources.source ? sources.source->GetFieldTypeID() : 0;
  std::u16string merged = MergeFormat(format.c_str(), sourceFormat, GetFieldTypeID(), sourceType);
  merged.erase(0, std::min(skipped, merged.size()));
  QueryText(&PrinterQuestions::FieldMask, merged, text_.fontId);
}

int CFldSingleLineText::CopyAutoTEXTInfoFromOtherField(const char16_t* dataName) {
  if (!label_ || !dataName || !*dataName) return 0;
  const std::u16string names = ExtractOtherFieldName(dataName);
  if (SameNameNoCase(names, View(rec_.name))) return 0;  // a field does not feed itself
  // the formats the sources hand over while printing are gathered afresh
  label_->Data().otherFieldFormats[0] = 0;
  std::u16string data(kTextChars, u'\0');
  int automatic = 0, concatenated = 0;
  if (!CopyOtherFields(0, data.data(), kTextChars, dataName, &automatic, &concatenated, 0)) return 0;
  data.resize(std::char_traits<char16_t>::length(data.c_str()));
  CField* source = names.find(u'+') == std::u16string::npos ? label_->FindFieldFromName(names.c_str()) : nullptr;
  const int sourceType = source ? source->GetFieldTypeID() : 0;
  if (IsBarcodeType(sourceType)) std::erase_if(data, DroppedFromBarcode);
  const std::u16string gathered =
      MergeFormatWithFormatFromOtherFields(label_->Data().otherFieldFormats, text_.format);
  if (data.empty()) return automatic && IsCounterType(sourceType) ? TakeCounterSourceText(source) : 0;
  if (!text_.format[0]) Store(text_.format, std::u16string(std::min<std::size_t>(data.size(), kTextMaxChars), u'*'));
  text_.content[0] = 0;
  MakeContentFromOther(text_.content, text_.format, data.c_str(), text_.otherStartPos);
  int counter = 0, parts = 0, length = 0;
  if (bIsFieldOKComposed(dataName, &counter, &parts, &length) && counter) {
    if (!rec_.printDisabled) Printer().VariableField();
    // the printer composes the text with its own counter
    if (label_->Data().job.printerCounterDefined || text_.fontId == 0) {
      SendPrinterCounterRecord();
      Printer().BeforeField(length);
    }
  }
  if (label_->Data().otherFieldFormats[0]) {
    QueryText(&PrinterQuestions::FieldMask, gathered, text_.fontId);
    label_->Data().otherFieldFormats[0] = 0;
  }
  ClearTextScaling();
  return 1;
}

int CFldSingleLineText::TakeCounterSourceText(CField* counter) {
  const auto& state = label_->Data().printState;
  const std::u16string_view format = View(text_.format);
  const auto stars = std::count(format.begin(), format.end(), u'*');
  counter->SetAutoIndex(std::int64_t(state.printedCount) + state.startOffset);
  char16_t now[kTextChars] = {};
  if (!counter->GetCurrentAutoString(now, kTextChars)) return 0;
  text_.content[0] = 0;
  MakeContentFromOther(text_.content, text_.format, now, text_.otherStartPos);
  // the field takes more of the counter than the job's counter value covers: it varies
  const int covered = state.printCounter + (text_.otherStartPos ? 1 : 0) - text_.otherStartPos;
  if (covered < stars) {
    if (!rec_.printDisabled) Printer().VariableField();
    if (label_->Data().job.printerCounterDefined || text_.fontId == 0) SendPrinterCounterRecord();
  }
  ClearTextScaling();
  return 1;
}

void CFldSingleLineText::TextUpdateFieldFromOtherFieldData(const char16_t* changedName, bool counterMerge) {
  if (text_.dataSource != kDataOtherFields || !changedName) return;
  // the sources the field names (a counter names its one source by its own name)
  char16_t reference[kDataNameChars + 1] = {};
  if (!GetFieldOtherFieldName(reference) || !ReferenceNamesField(reference, changedName)) return;
  const std::u16string before(View(text_.content));
  std::u16string data(2000, u'\0');
  int automatic = 0, concatenated = 0;
  if (!CopyOtherFields(0, data.data(), 2000, reference, &automatic, &concatenated, 0)) return;
  data.resize(std::char_traits<char16_t>::length(data.c_str()));
  std::u16string format(View(text_.format));
  InitFormatFromStartpos(format, data.c_str(), text_.otherStartPos, (text_.optionFlags & kOptFixedLength) != 0);
  Store(text_.format, format.substr(0, kTextMaxChars));
  if (counterMerge) {
    // the counter keeps its own format: the data fills its placeholders
    std::u16string merged;
    MergeCountFieldFormatWithNewData(merged, text_.format, data.c_str());
    if (merged.size() <= std::size_t(kTextMaxChars)) Store(text_.content, merged);
  } else {
    MakeContentFromOther(text_.content, text_.format, data.c_str(), text_.otherStartPos);
  }
  if (before != View(text_.content) && label_) label_->SetLabelModified(1);
}

void CFldSingleLineText::TextRefreshDataFromOtherFields() {
  if (text_.dataSource != kDataOtherFields) return;
  CopyAutoTEXTInfoFromOtherField(text_.dataName);
}

void CFldSingleLineText::UpdateFieldFromOtherFieldData(int, const char16_t* sourceName, const char16_t*, int,
                                                       char16_t*) {
  TextUpdateFieldFromOtherFieldData(sourceName, IsCounter() != 0);
}

void CFldSingleLineText::RefreshDataFromOtherFields(int) {
  // every pass asks every field: only one taking its data from others can name one
  if (text_.dataSource != kDataOtherFields) return;
  char16_t name[kDataNameChars + 1] = {};
  if (GetFieldOtherFieldName(name)) TextRefreshDataFromOtherFields();
}

int CFldSingleLineText::RefreshFieldSingleLineText(RECT*) {
  if (!label_) return 1;
  const bool resizes = text_.alignment == 0 && IsAutoSized() && !(text_.textFlags & kTxtFit);
  std::u16string value;
  switch (text_.dataSource) {
    case kDataOtherFields:
      if (!SameNameNoCase(ExtractOtherFieldName(text_.dataName), View(rec_.name)))
        CopyAutoTEXTInfoFromOtherField(text_.dataName);
      break;
    case kDataDatabase: {
      const int result = FetchDatabaseValue(value);
      if (result < 0) {
        ShowDatabaseError(result);
        databaseError_ = 1;
        return 0;
      }
      databaseError_ = 0;
      const bool changed = !SameText(View(text_.content), value);
      Store(text_.content, value);
      if (changed) label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, text_.content);
      if (!resizes || (text_.optionFlags & kOptFixedLength)) {
        TakeTrackText();
        return 1;
      }
      break;
    }
    case kDataVariable: {
      std::u16string variable(kTextChars, u'\0');
      GetVariableDataFromNameAndType(variable.data(), kTextChars, text_.dataName);
      Store(text_.content, variable.c_str());
      break;
    }
    default:
      TakeTrackText();
      return 1;
  }
  if (resizes && !IsFreeAngle()) {
    SIZE extent{};
    if (text_.dataSource == kDataOtherFields) {
      std::u16string measured = ExpandedContent(std::u16string(View(text_.content)), kTextChars * 2);
      // a printer font's driver may rewrite a text built from other fields before it is measured
      HandPrinterFontText(measured, true);
      extent = MeasureText(measured);
    } else {
      // a record's value is the content it was stored as: measured without another copy
      if (text_.dataSource != kDataDatabase || !SameText(View(text_.content), value)) value = View(text_.content);
      extent = MeasureExpandedText(value, kTextChars * 2);
    }
    if (extent.cx > 0) NewWidthUpdateFieldRect(&rec_.box, extent.cx, QuarterTurns());
  }
  ClearTextScaling();
  TakeTrackText();
  return 1;
}

void CFldSingleLineText::TakeTrackText() {
  if (!(text_.layoutFlags & kLayTrackText) || !label_) return;
  const std::u16string_view track = View(label_->Data().file.printerTrackText);
  const std::u16string first(track.substr(0, track.find(u'|')));
  ResizeModifiedTextField(0, first.c_str(), rec_.printDisabled);
}
