#include "designer/fieldpages/font/FontFields.h"

#include <algorithm>

#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldSingleLineText.h"

namespace designer {
namespace {

template <class T>
void SetBit(T& flags, unsigned bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}

template <std::size_t N>
void Store(char16_t (&target)[N], const std::u16string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, target);
  target[n] = 0;
}

template <std::size_t N>
std::u16string Read(const char16_t (&source)[N]) {
  return std::u16string(source, std::find(source, source + N, u'\0'));
}

}  // namespace

FontFields::FontFields(CField& field) : field_(field) {
  single_ = dynamic_cast<CFldSingleLineText*>(&field);
  if (single_) {
    kind_ = single_->IsCounter() ? TextKind::Counter : TextKind::SingleLine;
    return;
  }
  multi_ = dynamic_cast<CFldMultiLineText*>(&field);
  if (multi_) kind_ = TextKind::MultiLine;
}

#define FONT_FIELD(single, multi) (single_ ? single_->Text().single : multi_->MultiText().multi)

int FontFields::FontId() const { return Valid() ? FONT_FIELD(fontId, fontId) : 0; }
void FontFields::SetFontId(int id) {
  if (Valid()) FONT_FIELD(fontId, fontId) = std::uint16_t(id);
}
std::u16string FontFields::TrueTypeName() const {
  if (single_) return Read(single_->Text().ttFontName);
  return multi_ ? Read(multi_->MultiText().ttFontName) : std::u16string();
}
void FontFields::SetTrueTypeName(const std::u16string& name) {
  if (single_) Store(single_->Text().ttFontName, name);
  if (multi_) Store(multi_->MultiText().ttFontName, name);
}
std::uint16_t FontFields::Height() const { return Valid() ? FONT_FIELD(sizeHeight, heightCode) : 0; }
void FontFields::SetHeight(std::uint16_t word) {
  if (Valid()) FONT_FIELD(sizeHeight, heightCode) = word;
}
std::uint16_t FontFields::Width() const { return Valid() ? FONT_FIELD(sizeWidth, widthCode) : 0; }
void FontFields::SetWidth(std::uint16_t word) {
  if (Valid()) FONT_FIELD(sizeWidth, widthCode) = word;
}
std::uint16_t FontFields::Spacing() const { return Valid() ? FONT_FIELD(charInterspace, spacingCode) : 0; }
void FontFields::SetSpacing(std::uint16_t word) {
  if (Valid()) FONT_FIELD(charInterspace, spacingCode) = word;
}
std::uint16_t FontFields::Style() const { return Valid() ? FONT_FIELD(textStyle, style) : 0; }
void FontFields::SetStyle(std::uint16_t style) {
  if (Valid()) FONT_FIELD(textStyle, style) = style;
}
int FontFields::Alignment() const { return Valid() ? FONT_FIELD(alignment, alignment) : 0; }
void FontFields::SetAlignment(int alignment) {
  if (Valid()) FONT_FIELD(alignment, alignment) = std::uint16_t(alignment);
}

#undef FONT_FIELD

bool FontFields::SizeInPoints() const {
  if (single_) return single_->Text().textFlags & kTxtSizeInPoints;
  return multi_ && (multi_->MultiText().flags & kMtSizeInPoints);
}
void FontFields::SetSizeInPoints(bool on) {
  if (single_) SetBit(single_->Text().textFlags, kTxtSizeInPoints, on);
  if (multi_) SetBit(multi_->MultiText().flags, kMtSizeInPoints, on);
}
bool FontFields::Inverse() const {
  if (single_) return single_->Text().textFlags & kTxtInverse;
  return multi_ && (multi_->MultiText().flags & kMtInverse);
}
void FontFields::SetInverse(bool on) {
  if (single_) SetBit(single_->Text().textFlags, kTxtInverse, on);
  if (multi_) SetBit(multi_->MultiText().flags, kMtInverse, on);
}
bool FontFields::Fit() const { return single_ && (single_->Text().textFlags & kTxtFit); }
void FontFields::SetFit(bool on) {
  if (single_) SetBit(single_->Text().textFlags, kTxtFit, on);
}
bool FontFields::NoAutoSize() const {
  return single_ && (single_->Text().layoutFlags & kLayNoAutoSize);
}
void FontFields::SetNoAutoSize(bool on) {
  // a multi-line field never offers the switch
  if (single_) SetBit(single_->Text().layoutFlags, kLayNoAutoSize, on);
}
bool FontFields::Underline69() const { return single_ && (single_->Text().styleFlags & kStyUnderline69); }
void FontFields::SetUnderline69(bool on) {
  if (single_) SetBit(single_->Text().styleFlags, kStyUnderline69, on);
}
bool FontFields::Mirror() const {
  if (single_) return single_->Text().styleFlags & kStyMirror;
  return multi_ && (multi_->MultiText().flags2 & kMt2Mirror);
}
void FontFields::SetMirror(bool on) {
  if (single_) SetBit(single_->Text().styleFlags, kStyMirror, on);
  if (multi_) SetBit(multi_->MultiText().flags2, kMt2Mirror, on);
}
std::uint8_t FontFields::FitFlags() const { return single_ ? single_->Text().fitTextFlags : 0; }
void FontFields::SetFitFlags(std::uint8_t flags) {
  if (single_) single_->Text().fitTextFlags = flags;
}
std::uint8_t FontFields::MaxFont() const { return single_ ? single_->Text().maxFont : 0; }
void FontFields::SetMaxFont(std::uint8_t points) {
  if (single_) single_->Text().maxFont = points;
}
int FontFields::PrinterFontPoints() const { return single_ ? single_->Text().printerFontPoints : 0; }
void FontFields::SetPrinterFontPoints(int points) {
  if (single_) single_->Text().printerFontPoints = points;
}
char FontFields::DataType() const { return field_.GetFieldDataType(); }

}  // namespace designer
