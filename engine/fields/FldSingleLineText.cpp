#include "engine/label/model/FieldNaming.h"
#include "engine/fields/FldSingleLineText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/TextFile.h"
#include "engine/fields/TextProp.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/ByteOrder.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

// The encoding of every 8-bit text of the record when the file or the label decides it.
bool FixedFileEncoding(CLabel* label, int unicode, unsigned* page) {
  if (unicode) {
    *page = plat::CP_UTF8;
    return true;
  }
  if (!label || !(label->Data().file.encoding & kEncodingNotAnsi)) return false;
  *page = (label->Data().file.encoding & kEncodingUtf8) ? plat::CP_UTF8 : label->Data().file.codePage;
  return true;
}

// The installed TrueType faces, listed once.
const CTTfontCommon& InstalledFonts() {
  static const CTTfontCommon* fonts = [] {
    auto* made = new CTTfontCommon;
    made->OpenFonts();
    return made;
  }();
  return *fonts;
}

}  // namespace

CFldSingleLineText::CFldSingleLineText(CLabel* label)
    : CFieldClip(label), renderer_(std::make_unique<CTextFieldFontCommon<CFldSingleLineText>>(label, this)) {
  rec_.valid = 1;
  rec_.fieldType = 0;
  SetDefaultTextBlock();
}

CFldSingleLineText::~CFldSingleLineText() { DeleteObjectForField(); }

void CFldSingleLineText::SetDefaultTextBlock() {
  const int labelHeight = label_ ? label_->Record().height : 0;
  const int labelWidth = label_ ? label_->Record().width : 0;
  if (!TakeLabelDefaultTextBlock()) {
    text_ = tagLABEL_TEXT{};
    text_.dataSource = kDataFixed;
    text_.alignment = 0;
    text_.textStyle = kStyleBase;
    Store(text_.ttFontName, u"Arial");
    text_.textFlags = kTxtSizeInPoints;
    const int points = std::max(8, plat::MulDiv(22, labelHeight, 2500));
    text_.sizeHeight = std::uint16_t(kSizeMark | plat::MulDiv(points, 254, 72));
    text_.sizeWidth = kSizeMark;
    text_.charInterspace = kInterspaceBase;
    text_.groupSize = 1;
    text_.setCounting = kSetCountingOffText;
    text_.stepSize = 1;
    text_.styleFlags = kStyColorIndexes;
  }
  rec_.headNumber = 0;
  rec_.headNumberBK = label_ ? label_->GetWhiteColorIndex() : 0;
  if (label_) {
    const std::uint32_t flags = label_->Record().flags;
    rec_.backSide = (flags & (kLabelDoubleSided | kLabelViewBack)) == (kLabelDoubleSided | kLabelViewBack) &&
                    !(flags & kLabelViewFront);
  }
  const LONG side = std::min<LONG>(labelWidth < 800 ? labelWidth / 4 : 200, labelHeight / 4);
  rec_.box = RECT{0, 0, side, side};
}

int CFldSingleLineText::QueryText(Question question, std::u16string_view text, std::intptr_t extra) {
  const std::intptr_t size = std::intptr_t(text.size() + 1);
  // a field's name and format, asked about for every print, go in a copy on the stack with
  // at least the room a string of theirs would have had
  constexpr std::size_t kShort = 128;
  if (text.size() < kShort) {
    char16_t copy[2 * kShort];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    return (Printer().*question)(copy, extra ? extra : size);
  }
  std::u16string copy(text);
  copy.push_back(0);
  return (Printer().*question)(copy.data(), extra ? extra : size);
}

// --- Names, accessors ---

int CFldSingleLineText::SetFieldContent(const char16_t* content, const char16_t* format) {
  if (content) Store(text_.content, std::u16string_view(content).substr(0, kTextMaxChars));
  if (format) Store(text_.format, std::u16string_view(format).substr(0, kTextMaxChars));
  ClearTextScaling();
  return 1;
}

int CFldSingleLineText::SetDatabaseFieldName(const char16_t* name) {
  if (!name) return 0;
  Store(text_.dataName, name);
  return 1;
}

int CFldSingleLineText::GetDatabaseFieldName(char16_t* name) {
  const bool database = text_.dataSource == kDataDatabase;
  CopyOut(name, database ? View(text_.dataName) : u"", kDataNameChars + 1);
  return database ? int(View(text_.dataName).size()) : 0;
}

int CFldSingleLineText::GetFieldOtherFieldName(char16_t* text) {
  const bool named = text_.dataSource == kDataOtherFields || text_.dataSource == kDataVariable;
  CopyOut(text, named ? View(text_.dataName) : u"", kDataNameChars + 1);
  return named ? int(View(text_.dataName).size()) : 0;
}

int CFldSingleLineText::CopyTrueTypeNameFromFieldRec(char16_t* text) {
  const std::u16string name = FontName();
  CopyOut(text, name, kFontNameChars);
  return int(std::min<std::size_t>(name.size(), kFontNameChars - 1));
}

std::u16string_view CFldSingleLineText::FontViewOf(const tagLABEL_TEXT& t) {
  return t.fontId ? View(t.printerFontName) : View(t.ttFontName);
}

std::u16string CFldSingleLineText::FontNameOf(const tagLABEL_TEXT& t) { return std::u16string(FontViewOf(t)); }

int CFldSingleLineText::GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) {
  if (text_.dataSource != kDataVariable || !text_.dataName[0]) {
    CopyOut(name, u"", std::size_t(std::max(capacity, 1)));
    return 0;
  }
  std::u16string typeName, variable;
  int global = 0;
  if (!GetVariableNameAndType(typeName, variable, text_.dataName, &global)) return 0;
  CopyOut(name, variable, std::size_t(std::max(capacity, 1)));
  if (type) *type = global;
  return 1;
}

int CFldSingleLineText::HasVariableBitmap() {
  if (text_.fontId != 0 || text_.dataSource == kDataFixed) return 0;
  if (text_.dataSource == kDataOtherFields) {
    int index = -1, automatic = 0, concatenated = 0;
    const int found =
        label_ ? label_->bCheckIfOtherFieldsAreAuto(this, text_.dataName, &index, &automatic, &concatenated, nullptr)
               : 0;
    return automatic || !found ? 1 : 0;
  }
  return 1;
}

int CFldSingleLineText::CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) {
  const bool logged = text_.dataSource == kDataOperator || (text_.optionFlags & kOptLogData);
  CopyOut(name, logged ? View(rec_.name) : u"", std::size_t(std::max(nameSize, 1)));
  CopyOut(content, logged ? View(text_.content) : u"", std::size_t(std::max(contentSize, 1)));
  return logged ? 1 : 0;
}

void CFldSingleLineText::ConvertToUpperCase() {
  if (!text_.fontId || !Printer().UpperCaseFont(text_.fontId)) return;
  auto upper = [](char16_t* s) {
    // date escapes "<<...>>" keep their case
    bool inEscape = false;
    for (; *s; ++s) {
      if (s[0] == u'<' && s[1] == u'<') inEscape = true;
      if (s[0] == u'>' && s[1] == u'>') inEscape = false;
      if (!inEscape && *s >= u'a' && *s <= u'z') *s = char16_t(*s - 32);
    }
  };
  upper(text_.content);
  upper(text_.format);
}

int CFldSingleLineText::FieldCanBeSourceForOthers(char16_t* name) {
  if (!rec_.name[0]) return 0;
  CopyOut(name, View(rec_.name), kFieldNameChars);
  return 1;
}

int CFldSingleLineText::MatchFieldNameAsSource(const char16_t* name) {
  if (!name) return 0;
  std::u16string_view a = View(rec_.name), b(name);
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (low(a[i]) != low(b[i])) return 0;
  }
  return 1;
}

int CFldSingleLineText::GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format,
                                             int* emptyFormat) {
  if (index != 0) return 0;
  CopyOut(name, View(rec_.name), kFieldNameChars);
  CopyOut(content, View(text_.content), kTextChars);
  CopyOut(format, View(text_.format), kTextChars);
  if (emptyFormat) *emptyFormat = text_.format[0] == 0;
  return 1;
}

int CFldSingleLineText::GetVarFieldMaxDataLength(int) {
  const int n = int(View(text_.content).size());
  return n ? n : kTextMaxChars;
}

int CFldSingleLineText::GetPropTextFontNeverChanges() {
  return (text_.optionFlags & kOptFontFixed) ||
         ((text_.optionFlags & kOptFixedLength) && text_.dataSource == kDataDatabase);
}

void CFldSingleLineText::SetPropFontNeverChanges(int flag) {
  std::uint8_t bits = kOptFontFixed | (text_.dataSource == kDataDatabase ? kOptFixedLength : 0);
  text_.optionFlags = std::uint8_t(flag ? (text_.optionFlags | bits) : (text_.optionFlags & ~bits));
}

plat::HGLOBAL CFldSingleLineText::AddDataToField(BYTE source, BYTE database, const char16_t* content,
                                                 const char16_t* name) {
  text_.dataSource = char(source);
  text_.databaseNumber = database;
  if (content) Store(text_.content, content);
  if ((source == kDataOtherFields || source == kDataDatabase) && name) Store(text_.dataName, name);
  return nullptr;
}

void CFldSingleLineText::RememberContent() {
  if (label_ && label_->View().viewFlags & 0) return;
  rememberedText_ = std::u16string(View(text_.content));
  remembered_ = true;
}

void CFldSingleLineText::RestoreContent() {
  if (!remembered_) return;
  PokeFieldWithNewData(rememberedText_.c_str());
  rememberedText_.clear();
  remembered_ = false;
}

void CFldSingleLineText::SetStrikeThrough(int on) {
  text_.extraFlags = on ? (text_.extraFlags | kExtStrikeThrough) : (text_.extraFlags & ~kExtStrikeThrough);
}

int CFldSingleLineText::HiLiteField(int on, int start, int length) {
  text_.hiliteOn = on ? 1 : 0;
  text_.hiliteStart = on ? start : 0;
  text_.hiliteLength = on ? length : 0;
  return 1;
}

void CFldSingleLineText::SetPrinterVariable(int on) {
  text_.optionFlags =
      std::uint8_t(on ? (text_.optionFlags | kOptPrinterVariable) : (text_.optionFlags & ~kOptPrinterVariable));
}

int CFldSingleLineText::HasFieldAutomaticData() {
  return CLabel::HasSpecialFields(View(text_.content)) ? 1 : 0;
}

void CFldSingleLineText::HilitePosClear() {
  std::memset(text_.hilitePositions, 0, sizeof text_.hilitePositions);
  text_.hiliteCount = 0;
}

void CFldSingleLineText::HilitePosAdd(std::uint8_t position) {
  if (text_.hiliteCount < 0 || text_.hiliteCount >= kHilitePositions) return;
  text_.hilitePositions[text_.hiliteCount++] = position;
}

void CFldSingleLineText::DeleteObjectForField() {
  if (rec_.rotatedBitmap) FieldSetRotateObject(nullptr);
}

void CFldSingleLineText::RemoveLineBreaksFromContent() { CLabel::RemoveCRLFfromString(text_.content, text_.content); }

// --- Stored forms ---

plat::HGLOBAL CFldSingleLineText::TextFieldDescriptionToText(long* length, bool counter) {
  textprop::Extras x;
  const std::uint32_t caps = std::uint32_t(Printer().Capabilities());
  x.driverInverse = caps & prncap::kInverse;
  x.driverFreeSizes = caps & prncap::kFreeSizes;
  x.driverBackgrounds = std::uint32_t(Printer().Capabilities2()) & prncap::k2Backgrounds;
  x.driverMirror = label_ && label_->GetDriver() && TextFontCanMirror();
  x.driverPrinterVariable = Printer().PrinterVariablesFor(rec_.fieldType) != 0;
  x.foreground = GetCurrentRGB(0, rec_.prePrinted);
  x.background = GetCurrentRGB(1, rec_.prePrinted);
  x.common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  x.common.orgAutoId = GetFirstSaveId();
  // A printer font's block names no TrueType font: a copy is cleared only when one is left.
  std::optional<tagLABEL_TEXT> cleared;
  if (text_.fontId && text_.ttFontName[0]) {
    cleared = text_;
    Store(cleared->ttFontName, u"");
  }
  const std::string out =
      textprop::GetTextFieldDescriptionToText(rec_, cleared ? *cleared : text_, counter, x, GetFieldStringIndent());
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldSingleLineText::TextFieldDescriptionFromText(const char* block, bool counter) {
  if (!block) return 0;
  textprop::Extras x;
  x.driverFreeSizes = std::uint32_t(Printer().Capabilities()) & prncap::kFreeSizes;
  textprop::SetTextFieldDescriptionFromText(rec_, text_, counter, block, x);
  // a counter given without its format counts its first run of digits, the format the
  // binary reader makes for it: the field holds the same before a save and after
  if (counter && text_.content[0] && !text_.format[0])
    Store(text_.format, textfile::CounterFormatFromContent(View(text_.content), u'^'));
  SetFirstSaveId(x.common.orgAutoId);
  fieldtext::ApplyGivenColours(*this,
                               {.foreground = x.foregroundGiven,
                                .background = x.backgroundGiven,
                                .foregroundRgb = x.foreground,
                                .backgroundRgb = x.background},
                               fieldtext::NotGiven::BlackOnWhite);
  return 1;
}

// The values depend on the driver's inverse fonts and free sizes only; its other abilities
// decide whether a line is written, which the face does not ask.
int CFldSingleLineText::GetProperty(int id, proptext::PropValue& value) const {
  textprop::Extras x;
  const std::uint32_t caps = std::uint32_t(Printer().Capabilities());
  x.driverInverse = caps & prncap::kInverse;
  x.driverFreeSizes = caps & prncap::kFreeSizes;
  return textprop::GetValue(text_, rec_.fieldType == kFieldAutonumText, x, id, value);
}

int CFldSingleLineText::SetProperty(int id, const proptext::PropValue& value) {
  textprop::Extras x;
  x.driverFreeSizes = std::uint32_t(Printer().Capabilities()) & prncap::kFreeSizes;
  return textprop::SetValue(text_, rec_.fieldType == kFieldAutonumText, x, id, value);
}

textfile::CodePages CFldSingleLineText::FileTextCodePages(int unicode, bool printerFont,
                                                        const std::u16string& ttName) {
  return LabelFileCodePages(label_, unicode, printerFont, ttName);
}

textfile::CodePages CFldSingleLineText::LabelFileCodePages(CLabel* label, int unicode, bool printerFont,
                                                         const std::u16string& ttName) {
  // The UTF-8 file form, or the label's own encoding when it has one.
  unsigned fixed = 0;
  if (FixedFileEncoding(label, unicode, &fixed)) return {fixed, fixed};
  // Otherwise the content is in the code page of its font: the printer's for printer fonts,
  // the character set's for TrueType; the other texts in the system's.
  int page = 0;
  if (printerFont) {
    page = label ? label->GetPrinterCodePage() : 0;
  } else {
    CTTfont fonts(label, &InstalledFonts());
    page = CWorkspace::V6_CharSetToCodePage(std::uint8_t(fonts.GetCharSetFromName(ttName.empty() ? u"Arial" : ttName)));
  }
  return {plat::CP_ACP, page > 0 ? unsigned(page) : plat::CP_ACP};
}

void CFldSingleLineText::WriteTypePart(void* typePart, int unicode, bool counter, const tagLABEL_TEXT* written) {
  if (!typePart) return;
  const tagLABEL_TEXT& t = written ? *written : text_;
  auto* part = static_cast<std::uint8_t*>(typePart);
  const textfile::CodePages pages = FileTextCodePages(unicode, t.fontId != 0, std::u16string(View(t.ttFontName)));
  pendingLongData_ = textfile::Write(part, t, rec_, counter, pages);
  // The short TrueType name goes into the common part of the record, which marks it there.
  if (!t.fontId && t.ttFontName[0])
    fieldfile::PutTrueTypeName(part - fieldfile::kTypePartOffset, plat::FromUtf16(View(t.ttFontName), pages.text));
}

int CFldSingleLineText::WritePendingLongData(void* file, void* recordTable, int index, long* offset) {
  std::vector<std::uint8_t> block;
  block.swap(pendingLongData_);
  if (block.empty()) return 1;
  auto* out = static_cast<CLabelFileBuffer*>(file);
  auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  if (!out || !offset || *offset < 0 || !out->WriteAt(std::uint32_t(*offset), block.data(), block.size())) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"Long text:write", rec_.name);
    return 0;
  }
  plat::PutLe32(entry + 6, std::uint32_t(block.size()));
  *offset += long(block.size());
  return 1;
}

void CFldSingleLineText::ReadTypePart(const tagFIELD_FILE* record, long longDataSize, int unicode, bool counter) {
  if (!record) return;
  const std::size_t size = record->data && longDataSize > 0 ? std::size_t(longDataSize) : 0;
  const tagFIELD common = rec_;
  fieldfile::ReadCommon(rec_, record->entry);
  const std::uint8_t* rec = record->entry + fieldfile::kEntryRecordOffset;
  const std::uint8_t* part = rec + fieldfile::kTypePartOffset;
  const std::uint8_t white = label_ ? label_->GetWhiteColorIndex() : 0;
  // The font decides the content's code page: its TrueType name is read first.
  const bool printerFont = part[textfile::kFontId] != 0;
  const bool namedTrueType = !printerFont && (rec_.fontNameFlags & 1);
  const std::u16string ttName = namedTrueType ? ReadTrueTypeName(label_, rec, unicode) : std::u16string();
  textfile::Read(text_, rec_, part, size ? record->data : nullptr, size, counter,
                 FileTextCodePages(unicode, printerFont, ttName), white, u'^');
  // The label reader has decoded the name already, with the file's own character rule.
  if (common.name[0]) std::memcpy(rec_.name, common.name, sizeof rec_.name);
  if (namedTrueType) Store(text_.ttFontName, ttName);
}

std::u16string CFldSingleLineText::ReadTrueTypeName(CLabel* label, const std::uint8_t* rec, int unicode) {
  unsigned namePage = plat::CP_ACP;
  FixedFileEncoding(label, unicode, &namePage);
  const std::string shortName = fieldfile::GetTrueTypeName(rec);
  std::u16string ttName = plat::ToUtf16(shortName, namePage);
  // A longer name is found among the installed faces by its start and check byte.
  if (shortName.size() >= std::size_t(fieldfile::kTtNameBytes)) {
    CTTfont fonts(label, &InstalledFonts());
    fonts.TTfontEntry();
    std::u16string full;
    fonts.ttFullNameFromShortAndCheck(&full, shortName.c_str(), rec[176], unicode != 0);
    if (!full.empty() && full != u"Arial") ttName = full;
  }
  return ttName;
}

// --- Copies ---

int CFldSingleLineText::CopyContentFrom(CFldSingleLineText& other) {
  ModifyFrom(other);
  if (other.text_.dataSource == kDataDatabase) text_.textFlags |= kTxtFromDatabase;
  if (other.text_.dataSource == kDataOtherFields) {
    if (!CopyKeepsOtherFieldsSource(&other, other.text_.dataName)) text_.dataSource = kDataOperator;
  }
  if (HBITMAP turned = other.FieldGetRotateObject()) {
    other.rec_.rotatedBitmap = nullptr;
    FieldSetRotateObject(turned);
  }
  return 1;
}

