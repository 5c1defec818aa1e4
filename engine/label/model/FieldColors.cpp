// A field's colours: indexes into the driver's colour table, or RGB values where the
// driver allows them.
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

namespace {
constexpr COLORREF kWindowText = 0x000000;
constexpr COLORREF kWindow = 0xFFFFFF;
constexpr int kSmallTable = 16;

COLORREF FieldColorsEntry(const BYTE* table, int index) {
  const BYTE* e = table + 3 * index;
  return COLORREF(e[0]) | (COLORREF(e[1]) << 8) | (COLORREF(e[2]) << 16);
}
}  // namespace

int CField::DriverColorTable(const BYTE** table) {
  *table = nullptr;
  if (!label_) return 0;
  int count = label_->Printer().Palette(reinterpret_cast<std::intptr_t>(table));
  if (!*table || count < 0) return 0;
  return count;
}

void CField::SetRGBcolor(COLORREF value, int background) {
  if (background)
    rec_.backColor = value;
  else
    rec_.foreColor = value;
}

int CField::CanFieldHaveColorValueAsRGB() {
  if (rec_.prePrinted) return 1;
  if (!label_ || !label_->Printer().ColourPrinter()) return 0;
  const auto caps = static_cast<std::uint32_t>(label_->Printer().Capabilities());
  if (!(caps & prncap::kRgbColours)) return 0;
  // the driver's own table is counted, not the full palette a pre-printed field shows; the
  // question leaves the label's full-palette flag as it found it (an edit session's, say)
  const int fullPalette = label_->GetGlobalPrePrinted();
  label_->SetGlobalPrePrinted(0);
  label_->Printer().ColourBitmaps(IsBitmapColors() ? 1 : 0);
  const BYTE* table = nullptr;
  const int colours = DriverColorTable(&table);
  label_->SetGlobalPrePrinted(fullPalette);
  return colours > 4 ? 1 : 0;
}

COLORREF CField::GetRGBFromIndex(int index, int background) {
  const BYTE* table = nullptr;
  int count = DriverColorTable(&table);
  if (count < kSmallTable && labelData_ && labelData_->smallColorTable) count = 0;
  if (count <= 0) return background ? kWindow : kWindowText;
  COLORREF rgb = FieldColorsEntry(table, index >= 0 && index < count ? index : 0);
  if (background && count == 1) rgb ^= 0xFFFFFF;
  return rgb;
}

COLORREF CField::GetCurrentRGB(int background, int prePrintedTable) {
  if (IsColorGivenInRGB()) return GetRGBcolor(background);
  if (!label_) return background ? kWindow : kWindowText;
  const int saved = label_->GetGlobalPrePrinted();
  if (prePrintedTable) label_->SetGlobalPrePrinted(1);
  COLORREF rgb = GetRGBFromIndex(label_->GetCurrentHead(), background);
  label_->SetGlobalPrePrinted(saved);
  return rgb;
}

void CField::SetCurrentColor(int index, int backSide) {
  if (!label_) return;
  if (label_->Record().flags & kLabelDoubleSided) label_->SelectDriverSide(backSide ? 1 : 0);
  label_->SetCurrentHead(index);
}

void CField::ResolveColorsAfterLoading() {
  if (!CanFieldHaveColorValueAsRGB()) {
    rec_.colorMarker = 0;
    return;
  }
  if (IsColorGivenInRGB()) return;
  for (int background = 0; background < 2; ++background) {
    SetCurrentColor(background ? rec_.headNumberBK : rec_.headNumber, rec_.backSide);
    const int saved = label_->GetGlobalPrePrinted();
    if (rec_.prePrinted) label_->SetGlobalPrePrinted(1);
    SetRGBcolor(GetRGBFromIndex(label_->GetCurrentHead(), background), background);
    label_->SetGlobalPrePrinted(saved);
  }
  rec_.colorMarker = kRgbColorMarker;
}

void CField::EnsureForegroundBackgroundColorDifferent(BYTE* foreground, BYTE* background) {
  if (!label_ || !foreground || !background) return;
  label_->Printer().ColourBitmaps(1);
  const BYTE* table = nullptr;
  const int count = DriverColorTable(&table);
  if (count <= 0) return;
  if (*foreground >= count) *foreground = 0;
  if (*background >= count) *background = 0;
  if (*foreground != *background) return;
  const BYTE* fg = table + 3 * *foreground;
  for (int i = 0; i < count; ++i) {
    const BYTE* e = table + 3 * i;
    if (e[0] == BYTE(~fg[0]) && e[1] == BYTE(~fg[1]) && e[2] == BYTE(~fg[2])) {
      *background = BYTE(i);
      return;
    }
  }
  // The next colour of the table, wrapping round so the index stays inside it.
  *background = BYTE((*foreground + 1) % count);
}
