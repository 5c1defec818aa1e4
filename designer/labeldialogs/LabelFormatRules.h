// The rules of the label format sheet without widgets: the multi-up layout a label's size
// page keeps (pitches against widths, fitting the printable area), the layout block the
// driver is told, the characters a length edit keeps, the speed and density ranges a
// driver reports, and the limits of the extra information spins. Lengths are tenths of a
// millimetre throughout.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct tagLABEL_NEW;
struct tagLABEL_EXTRAINFO;

namespace designer::labelformat {

struct Printable {
  int width = 0, height = 0;
};

// Columns and rows as the rules use them: 0 counts as 1.
int Columns(const tagLABEL_NEW& record);
int Rows(const tagLABEL_NEW& record);
// Writes 0 columns and rows back as 1.
void NormaliseColumnsRows(tagLABEL_NEW& record);
// The two-sided flag as the driver answers it; a two-sided label is viewed from its front
// side, a one-sided one has no side to view.
void SetTwoSided(tagLABEL_NEW& record, bool twoSided);

// The 36 bytes of the layout block (little-endian): rows, columns, two unused, horizontal
// and vertical pitch, left and top origin (signed), continuous flag, gap, gap offset,
// the skip flag (1 when the skip-label byte is 0) and the three tube bytes.
inline constexpr std::size_t kLayoutBlockBytes = 36;
std::array<std::uint8_t, kLayoutBlockBytes> LayoutBlock(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO& extra);

enum class Fit { Fits = 0, TooWide = 1, TooHigh = 2 };
// Too wide when the columns with their pitch pass the printable width, else too high
// likewise for the rows.
Fit CheckFit(const tagLABEL_NEW& record, Printable printable);
// "Fit to printer" of the three-answer box: the failing direction's label size shrinks so
// that the last column (row) ends at the printable edge.
void ShrinkToPrintable(tagLABEL_NEW& record, Printable printable);

// What a change of the column count does: with fewer than 2 columns the horizontal pitch
// becomes 0; otherwise a pitch below the width becomes the width. True when the layout has
// more than one column (the fit is then checked).
bool ApplyColumnRule(tagLABEL_NEW& record);
// The rows likewise, except that one row keeps its vertical pitch.
bool ApplyRowRule(tagLABEL_NEW& record);

// The driver's adjustment of a label height (sub-code 155): non-zero when it answered, the
// height possibly changed in place; asked with null for its answer alone.
using AdjustHeight = std::function<int(int* height)>;
// Fitting one direction to the printer: the width (height) becomes the printable width
// (height) divided among the columns (rows), the pitch the new size. For the height the
// driver may adjust it; without its answer the vertical pitch is 0 unless the printer keeps
// it (`keepVerticalPitch`).
void FitWidthToPrinter(tagLABEL_NEW& record, Printable printable);
void FitHeightToPrinter(tagLABEL_NEW& record, Printable printable, const AdjustHeight& adjust, bool keepVerticalPitch);

// Width and height for a newly chosen printer: replaced by the printable area divided among
// columns and rows when the driver asks for it (`replaceSize`) or the entry is empty
// (`widthEmpty`, `heightEmpty`); a width past the printable width is cut to its share.
struct NewPrinterSize {
  bool replaceSize = false;
  bool widthEmpty = false, heightEmpty = false;
  bool keepVerticalPitch = false;
};
// True when the width changed (the left origin is then asked of the driver again).
bool RecalculateForPrinter(tagLABEL_NEW& record, Printable printable, const NewPrinterSize& how,
                           const AdjustHeight& adjust);

// A length typed into an edit keeps digits and "." (and its first character whatever it is
// when that is left free, for a sign), and a unit typed after the number; `dropped` tells
// that something was removed.
struct FilteredText {
  std::u16string text;
  bool dropped = false;
};
FilteredText FilterLengthText(std::u16string_view text, bool firstFree);

// A speed or density range of the driver (sub-code 3 or 4: low byte lowest, high byte
// highest index; 0 none), as the label keeps it: a lowest of 1 is kept as 0 unless the
// driver also gives a non-zero default.
struct StepRange {
  bool exists = false;
  int lowest = 0, highest = 0;
  bool shown = false;  // the driver's lowest and highest differ
  bool Contains(int index) const { return index >= lowest && index <= highest; }
};
StepRange ReadStepRange(int answer, int defaultIndex);
// The index a page shows: the working one, or (forced, or outside the range) the larger of
// the driver's default and the lowest; 0 without a range.
int IndexForPrinter(const StepRange& range, int working, bool force, int defaultIndex);
// One arrow step of an index: within the lowest and highest (a highest of 0 has no limit);
// nothing when the step is refused.
std::optional<int> StepIndex(int index, int delta, int lowest, int highest);

// A signed range of the extra information page (sub-codes 140 and 141: low byte lowest,
// second byte highest, both signed 8-bit).
struct SignedRange {
  int lowest = 0, highest = 0;
};
SignedRange ReadSignedRange(int answer);
int Clamp(int value, int lowest, int highest);

}  // namespace designer::labelformat
