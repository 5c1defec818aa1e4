#include "engine/barcodefields/Fld1DBar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/barcodefields/BarContent.h"
#include "engine/barcodefields/BarFile.h"
#include "engine/barcodefields/BarSymbols.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/text/Codepage.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {

constexpr std::size_t kNameOut = kFieldNameChars;  // callers' name buffers
constexpr std::size_t kTextOut = kBarTextChars;    // callers' content and mask buffers

// Stores text when it fits the member; false (member unchanged) when it does not.
template <std::size_t N>
bool StoreWhole(char16_t (&member)[N], const char16_t* text) {
  if (!text) return true;
  std::u16string_view v(text);
  if (v.size() > N - 1) return false;
  Store(member, v);
  return true;
}

}  // namespace

CFld1DBar::CFld1DBar(CLabel* label) : CFieldCopies(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldBarcode;
  bar_.dataSource = kDataFixed;
  LONG side = 0;
  if (label) {
    const int width = label->Record().width, height = label->Record().height;
    side = width >= 800 ? 200 : std::min(width, height) / 4;
  }
  rec_.box = {0, 0, side, side};
}

// --- Stored forms ---

plat::HGLOBAL CFld1DBar::GetFieldDescriptionToText(long* length) {
  bartext::Extras extras;
  extras.color = GetRGBcolor(0);
  extras.common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  extras.common.orgAutoId = GetFirstSaveId();
  std::string text = bartext::GetBarFieldDescriptionToText(rec_, bar_, IsAutonum(), extras, GetFieldStringIndent());
  if (length) *length = long(text.size());
  return plat::GlobalFromBytes(text.c_str(), text.size() + 1);
}

int CFld1DBar::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  bartext::Extras extras;
  extras.color = GetRGBcolor(0);
  bartext::SetBarFieldDescriptionFromText(rec_, bar_, IsAutonum(), text, extras);
  SetFirstSaveId(extras.common.orgAutoId);
  if (IsColorGivenInRGB() || CanFieldHaveColorValueAsRGB()) SetRGBcolor(extras.color, 0);
  return 1;
}

int CFld1DBar::GetProperty(int id, proptext::PropValue& value) const {
  return bartext::GetValue(bar_, IsAutonum(), id, value);
}

int CFld1DBar::SetProperty(int id, const proptext::PropValue& value) {
  return bartext::SetValue(bar_, IsAutonum(), id, value);
}

std::vector<std::uint8_t> CFld1DBar::CopyBarFieldIntoFileFormat(std::uint8_t* entry, unsigned codePage) const {
  std::uint8_t* record = entry + fieldfile::kEntryRecordOffset;
  fieldfile::WriteCommon(record, rec_);
  std::vector<std::uint8_t> block =
      barfile::Write(record + fieldfile::kTypePartOffset, bar_, rec_, IsAutonum(), codePage);
  fieldfile::WriteEntryHead(entry, rec_.fieldType, 0, std::uint32_t(block.size()));
  return block;
}

void CFld1DBar::CopyBardataFromFileformatToInternal(const std::uint8_t* entry, const std::uint8_t* longData,
                                                    std::size_t longSize, unsigned codePage, bool oldFile) {
  fieldfile::ReadCommon(rec_, entry);
  const tagINIFILE_SETUPDATA* setup = label_ ? label_->GetSetupBlock() : nullptr;
  const char16_t digit = barcontent::FormatChars::From(setup).digit;
  barfile::Read(bar_, rec_, entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset, longData, longSize,
                IsAutonum(), oldFile, codePage, digit);
}

// --- Accessors ---

int CFld1DBar::SetFieldContent(const char16_t* content, const char16_t* format) {
  tagLABEL_BARCODE copy = bar_;
  if (!StoreWhole(copy.content, content) || !StoreWhole(copy.format, format)) return 0;
  bar_ = copy;
  return 1;
}

int CFld1DBar::SetDatabaseFieldName(const char16_t* name) {
  if (!name || std::u16string_view(name).size() >= kBarTextChars) return 0;
  Store(bar_.name, name);
  return 1;
}

int CFld1DBar::GetDatabaseFieldName(char16_t* name) {
  if (bar_.dataSource != kDataDatabase) {
    CopyOut(name, u"", kTextOut);
    return 0;
  }
  CopyOut(name, View(bar_.name), kTextOut);
  return int(View(bar_.name).size());
}

int CFld1DBar::GetFieldOtherFieldName(char16_t* text) {
  if (bar_.dataSource == kDataFixed) {
    CopyOut(text, u"", kTextOut);
    return 0;
  }
  CopyOut(text, View(bar_.name), kTextOut);
  return int(View(bar_.name).size());
}

void CFld1DBar::SetMirrorField(int mirror, int) {
  bar_.displayFlags = std::uint8_t(mirror ? bar_.displayFlags | kDispMirror : bar_.displayFlags & ~kDispMirror);
}

void CFld1DBar::SetInverseBar(int inverse) {
  bar_.displayFlags = std::uint8_t(inverse ? bar_.displayFlags | kDispInverse : bar_.displayFlags & ~kDispInverse);
}

void CFld1DBar::SetBarHumanReadable(int on) {
  bar_.displayFlags =
      std::uint8_t(on ? bar_.displayFlags | kDispHumanReadable : bar_.displayFlags & ~kDispHumanReadable);
}

void CFld1DBar::SetPrinterVariable(int on) {
  bar_.counterFlags =
      std::uint8_t(on ? bar_.counterFlags | kCntPrinterVariable : bar_.counterFlags & ~kCntPrinterVariable);
}

int CFld1DBar::FieldContainsCode128CommandCodes() {
  return bar_.barType == kCode128 || bar_.barType == kEan128 || bar_.barType == kAiEan128;
}

int CFld1DBar::HasFieldAutomaticData() { return CLabel::HasSpecialFields(View(bar_.content)); }

int CFld1DBar::CheckIfBarcodeIsAiSerial() {
  if (bar_.barType != kAiEan128) return 0;
  std::u16string data(View(bar_.content));
  return CBarUtils::wSearchForEanAi(data.c_str(), u"00") != nullptr;
}

// --- Content ---

barcheck::Context CFld1DBar::CheckContext() {
  barcheck::Context c;
  if (!label_) return c;
  CLabel* label = label_;
  c.driverCapabilities = label->GetPrinterCapabilites();
  c.expandDates = [label](std::u16string_view s) {
    // without a date escape the expansion gives the text back as it reads (to its end)
    if (!CLabel::HasSpecialFields(s)) return std::u16string(s.substr(0, s.find(u'\0')));
    std::u16string buffer(s);
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 1000));
    label->ExpandSpecialFields(buffer.data(), int(buffer.size()));
    return std::u16string(buffer.c_str());
  };
  c.reservedTakesCheck = [label] {
    CAppIf* app = label->GetAppIf();
    return app && app->NotifyPrintJob(reinterpret_cast<HostWord>(label), 9, 0, 0) != 0;
  };
  if (symbols::AnyModuleBound())
    c.moduleContentOk = [](int barType, std::u16string_view data, int) {
      return symbols::ModuleContentOk(barType, plat::Utf16ToAnsi(std::u16string(data)));
    };
  c.report = [this](int textNumber) {
    char16_t text[256] = {};
    if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(textNumber, text, 256);
    if (CAppIf* app = label_->GetAppIf()) app->ShowFieldMessage(text, rec_.name);
  };
  return c;
}

void CFld1DBar::Report(barcheck::Result result) {
  const bool fresh = result.fault != fault_.fault;
  fault_ = result;
  if (result.ok() || !fresh || !label_ || result.fault == barcheck::Fault::kNoCheckDigit) return;
  const char* why = barcheck::FaultText(result.fault);
  std::u16string text(why, why + std::strlen(why));
  if (CAppIf* app = label_->GetAppIf()) app->ShowFieldMessage(text.c_str(), rec_.name);
}

barcheck::Result CFld1DBar::FixupContent() {
  std::u16string data(View(bar_.content));
  barcheck::Result r = barcheck::FixupBarcodeCheckAndLg(data, kBarTextChars, bar_.barType, bar_.includeCheckDigit,
                                                        bar_.options, View(bar_.format), CheckContext());
  if (r.ok()) Store(bar_.content, data);
  Report(r);
  return r;
}

barcheck::Result CFld1DBar::ApplySourceValue(std::u16string_view value) {
  barcontent::ValueRules rules{.barType = bar_.barType,
                               .options = bar_.options,
                               .includeCheckDigit = bar_.includeCheckDigit,
                               .fieldHasMask = bar_.format[0] != 0};
  std::u16string data = barcontent::PrepareSourceValue(value, rules, CheckContext());
  if (data.size() >= kBarTextChars) {
    Report({barcheck::Fault::kTooLong, int(kBarTextChars) - 1});
    return fault_;
  }
  Store(bar_.content, data);
  if (data.empty()) return {};
  return FixupContent();
}

int CFld1DBar::AutomaticCalcCheckDigits() {
  barcheck::Context context = CheckContext();
  if (!barcheck::IsCheckDigit(bar_.barType, bar_.includeCheckDigit, context)) return 1;
  std::u16string data(View(bar_.content));
  int error = 0;
  barcheck::CalcCheckDigitsEx(bar_.barType, bar_.options, data, 400, &error, context);
  if (error) {
    Report({barcheck::Fault::kNoCheckDigit});
    return 0;
  }
  if (data.size() < kBarTextChars) Store(bar_.content, data);
  return 1;
}

// --- Variable data and HIBC ---

void CFld1DBar::MakeGlobalHIBCstructFromBarData(int lic) {
  if (!label_) return;
  plat::GlobalHolder block(plat::GlobalFromText(View(bar_.content)));
  const std::uint8_t mask =
      lic ? hibc_.lic.variableMask : hibc_.ean.variableMask;  // the parts the user marked stay variable
  label_->Hibc().HIBC_CreateHIBCStruct(&hibc_, mask, lic ? hibc::kLicForm : hibc::kEanForm, block.get());
}

int CFld1DBar::IsVariableField() {
  if (bar_.dataSource == kDataOperator) return 1;
  if (!(bar_.hibcFlags & kHibcData)) return 0;
  const int lic = bar_.hibcFlags & kHibcLicForm;
  MakeGlobalHIBCstructFromBarData(lic);
  return hibc::HIBC_HasVariableField(hibc_, lic ? hibc::kLicForm : hibc::kEanForm) ? 1 : 0;
}

int CFld1DBar::GetVarFieldMaxDataLength(int index) {
  if (!(bar_.hibcFlags & kHibcData) || !label_) return kBarTextChars - 1;
  std::u16string name, data, mask;
  const int form = bar_.hibcFlags & kHibcLicForm ? hibc::kLicForm : hibc::kEanForm;
  label_->Hibc().HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(form, index, hibc_, name, data, mask, nullptr);
  return int(mask.size());
}

int CFld1DBar::GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* emptyMask) {
  if (!(bar_.hibcFlags & kHibcData) || !label_) {
    if (index != 0) return 0;
    CopyOut(name, View(rec_.name), kNameOut);
    CopyOut(content, View(bar_.content), kTextOut);
    CopyOut(format, View(bar_.format), kTextOut);
    if (emptyMask) *emptyMask = bar_.format[0] == 0;
    return 1;
  }
  std::u16string n, d, m;
  const int form = bar_.hibcFlags & kHibcLicForm ? hibc::kLicForm : hibc::kEanForm;
  int length = label_->Hibc().HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(form, index, hibc_, n, d, m, nullptr);
  CopyOut(name, n, kNameOut);
  CopyOut(content, d, kTextOut);
  CopyOut(format, m, kTextOut);
  if (emptyMask) *emptyMask = m.empty();
  return length > 0;
}

void CFld1DBar::PutVariableFieldData(int index, int count, const char16_t* text) {
  RememberContent();
  // the label gives the field its own content back after the print
  if (label_) label_->SetVariablesChanged();
  if (!(bar_.hibcFlags & kHibcData) || !label_) {
    PokeFieldWithNewData(text ? text : u"");
    return;
  }
  const int form = bar_.hibcFlags & kHibcLicForm ? hibc::kLicForm : hibc::kEanForm;
  label_->Hibc().HIBC_PutVariableDataBackToHIBCdata(form, index, hibc_, text ? text : u"");
  if (index < count - 1) return;
  const int kind = bar_.hibcFlags & kHibcPriSec ? 2 : bar_.hibcFlags & kHibcPrimary ? 0 : 1;
  std::u16string mask, data;
  {
    CHibcBasic::FieldForm own(label_->Hibc(), bar_.barType, 0);
    label_->Hibc().sGetFormatHIBC(hibc_, form, kind, mask, data);
  }
  if (mask.size() < kBarTextChars && data.size() < kBarTextChars) {
    Store(bar_.format, mask);
    Store(bar_.content, data);
  } else {
    Report({barcheck::Fault::kTooLong, int(kBarTextChars) - 1});
  }
}

void CFld1DBar::CopyKindMembers(const CFld1DBar& other) {
  bar_ = other.bar_;
  hibc_ = other.hibc_;
}
