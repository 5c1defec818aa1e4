// What a linear barcode field hands out: its data as blocks and records for callers, the
// display names of its bar type, the content as the driver sees it, the OEM form of the
// data for drawing and printing, and a database value shown without a database.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupBlock.h"
#include "platform/text/WideStrings.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {

constexpr unsigned kOemCodePage = 437;
constexpr int kFamilyCode128 = 7;
constexpr int kFamilyEan128 = 12;

template <std::size_t N>
void CopyTo(char16_t (&out)[N], std::u16string_view text) {
  std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

void CopyTo(char16_t* out, int capacity, std::u16string_view text) {
  if (!out || capacity <= 0) return;
  std::size_t n = std::min(text.size(), std::size_t(capacity - 1));
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

// One character in the ANSI code page; false when the page has none for it.
bool AnsiByte(char16_t c, unsigned char& out) {
  const std::string narrowed = plat::FromUtf16(std::u16string_view(&c, 1), plat::CP_ACP);
  if (narrowed.size() != 1 || (narrowed[0] == '?' && c != u'?')) return false;
  out = static_cast<unsigned char>(narrowed[0]);
  return true;
}

// One ANSI byte in the OEM code page; O and o with stroke take the places the OEM pages
// with those letters give them.
bool OemByte(unsigned char ansi, unsigned char& out) {
  if (ansi == 216) return out = 157, true;
  if (ansi == 248) return out = 155, true;
  if (ansi < 0x80) return out = ansi, true;
  const char in = static_cast<char>(ansi);
  const std::u16string wide = plat::ToUtf16(std::string_view(&in, 1), plat::CP_ACP);
  const std::string oem = plat::FromUtf16(wide, kOemCodePage);
  if (oem.size() != 1 || oem[0] == '?') return false;
  out = static_cast<unsigned char>(oem[0]);
  return true;
}

}  // namespace

int CFld1DBar::FieldCanBeSourceForOthers(char16_t* name) {
  if (name) CopyTo(name, kFieldNameChars, View(rec_.name));
  return rec_.name[0] != 0;
}

int CFld1DBar::MatchFieldNameAsSource(const char16_t* name) {
  return name && *name && rec_.name[0] && ovn::CompareNoCase(rec_.name, name) == 0;
}

int CFld1DBar::GetLongFieldData(plat::HGLOBAL* handle) {
  if (handle) *handle = nullptr;
  std::string bytes;
  if (!handle || !barcheck::Narrow(View(bar_.content), barcheck::Context{}, bytes)) return 0;
  *handle = plat::GlobalFromBytes(bytes.c_str(), bytes.size() + 1);
  return *handle ? int(bytes.size()) : 0;
}

void CFld1DBar::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  // callers hold at least the record's 301 characters
  if (content) CopyTo(content, kBarTextChars, View(bar_.content));
  if (format) CopyTo(format, kBarTextChars, View(bar_.format));
}

int CFld1DBar::GetNoDecimalsInData() { return GetNoDecimalsInString(bar_.content); }

int CFld1DBar::GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) {
  if (type) *type = 0;
  CopyTo(name, capacity, u"");
  if (bar_.dataSource != kDataVariable || !bar_.name[0] || !label_) return 0;
  std::u16string typeName, variableName;
  int global = 0;
  if (!GetVariableNameAndType(typeName, variableName, bar_.name, &global)) return 0;
  CLabelVariable* variable = label_->VariablesIO().Var_GetLabelVariableFromName(variableName.c_str(), global);
  if (!variable || !variable->GetCommonVariable()) return 0;
  CopyTo(name, capacity, variable->GetName());
  if (type) *type = variable->GetCommonVariable()->GetType();
  return 1;
}

plat::HGLOBAL CFld1DBar::AddDataToField(BYTE dataSource, BYTE database, const char16_t* name,
                                        const char16_t* content) {
  const std::u16string_view text(content ? content : u"");
  if (text.size() >= kBarTextChars) {
    Report({barcheck::Fault::kTooLong, int(kBarTextChars) - 1});
    return nullptr;
  }
  bar_.dataSource = char(dataSource);
  bar_.databaseNumber = database;
  if ((dataSource == kDataOtherFields || dataSource == kDataDatabase) && name) SetDatabaseFieldName(name);
  Store(bar_.content, text);
  return nullptr;  // the content lives in the record: no block for the caller
}

void CFld1DBar::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = bar_.dataSource;
  CopyTo(record->name, View(rec_.name));
  CopyTo(record->content, View(bar_.content));
  if (bar_.dataSource == kDataDatabase) {
    CopyTo(record->column, View(bar_.name));
    record->secondDatabase = bar_.databaseNumber > 1 ? 1 : 0;
  }
}

int CFld1DBar::IsRemove128FncCodes(char16_t* out, const char16_t* data) {
  if (!out || !data || (bar_.barType != kCode128 && bar_.barType != kEan128)) return 0;
  const tagINIFILE_SETUPDATA* setup = label_ ? label_->GetSetupBlock() : nullptr;
  if (!setup || setup->SkipCode128FncWhenCopy != 1) return 0;
  // The result is never longer than the data, so it fits wherever the data stood.
  const std::u16string cleaned = barcheck::RemoveCode128FncCodes(data);
  std::copy(cleaned.begin(), cleaned.end(), out);
  out[cleaned.size()] = 0;
  return 1;
}

int CFld1DBar::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(bar_.name);
  scope.Keep(bar_.dataSource) = kDataDatabase;
  const int shown = RefreshField1Bar(nullptr);
  label_->RefreshLabel(-1);
  return shown;
}

void CFld1DBar::GetBarcodeText(char16_t* text, int capacity) {
  const BarType* type = Find(bar_.barType);
  const std::string_view name = type ? type->menuText : std::string_view();
  CopyTo(text, capacity, std::u16string(name.begin(), name.end()));
}

void CFld1DBar::GetBarcodeTextWithDots(char16_t* text, int capacity) {
  char16_t name[100] = {}, width[100] = {}, unit[100] = {};
  GetBarcodeText(name, 100);
  const int dots = int(bar_.moduleWidth) - 300;
  if (label_ && label_->GetWorkspace()) {
    CLanguage& language = label_->GetWorkspace()->Language();
    language.LoadTextString(engtext::IDS_WIDTH, width, 100);
    language.LoadTextString(dots == 1 ? engtext::IDS_DOT : engtext::IDS_DOTS, unit, 100);
  }
  std::u16string out(View(name));
  out += u" (";
  out += View(width);
  out += u": ";
  const std::string number = std::to_string(dots);
  out.append(number.begin(), number.end());
  out += u" ";
  out += View(unit);
  out += u")";
  CopyTo(text, capacity, out);
}

std::u16string CFld1DBar::GetVisibleBarcodeContent() {
  barcheck::Context context = CheckContext();
  std::u16string data(View(bar_.content));
  if (context.expandDates) data = context.expandDates(data);
  if (label_) {
    label_->Printer().BarcodeRecord(reinterpret_cast<std::intptr_t>(&bar_));
    char16_t mask[kBarTextChars] = {};
    CopyTo(mask, View(bar_.format));
    label_->Printer().FieldMask(mask, kBarTextChars);
    std::u16string room = data;
    room.push_back(0);
    PRNIO_TEXTRECORD record;
    record.word[PRNIO_TEXTRECORD::kTextWord] = ToPrnWord(room.data());
    label_->Printer().VisibleData(reinterpret_cast<std::intptr_t>(&record));
    data.assign(room.c_str());
  }
  return data.empty() ? u"0" : data;
}

bool CFld1DBar::ConvertBarcode2OEM(int family, std::u16string_view data, std::u16string& out, barcheck::Result* why) {
  if (family == kFamilyCode128 || family == kFamilyEan128) {
    out.assign(data);
    return true;
  }
  std::u16string converted;
  converted.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    unsigned char ansi = 0, oem = 0;
    if (!AnsiByte(data[i], ansi) || !OemByte(ansi, oem)) {
      if (why) *why = {barcheck::Fault::kOutsideCodePage, int(i)};
      return false;
    }
    converted.push_back(char16_t(oem));
  }
  out = std::move(converted);
  return true;
}
