// The GS1-128 composer without widgets: the chosen application identifiers (AIs) in
// encoding order, the editor of the current one, and the data and format strings composed
// from them. The AI table is the barcode engine's; reading a data string, the SSCC set-up and
// the serial lengths are `CEan128`'s. The composer works on 8-bit text in code page 1252, as
// the barcode data is kept: a character outside it is refused, never dropped.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label/barcode/Ean128.h"

struct tagAIDEFINITION;

namespace designer::gs1 {

inline constexpr char16_t kFnc1 = 0xAA;
inline constexpr char kFnc1Byte = '\xAA';
inline constexpr int kMaxEntries = CEan128::kTableEntries;
inline constexpr std::size_t kMaxComposedChars = 299;  // the data without parentheses
inline constexpr std::size_t kPageChars = 499;         // read from and typed into the controls

// The six format characters of the input masks (accept all, alphanumeric, upper case,
// signed digit, digit, date), as the set-up data holds them.
using FormatChars = std::array<char16_t, 6>;

// The barcode engine's AI table up to its end row; a row's position is its index.
std::span<const tagAIDEFINITION> AiTable();
std::u16string AiDigits(int row);
int RowOfAi(std::u16string_view digits);  // the first row of that AI, -1 for none

// A row of the AI list: "(AI)" filled with blanks to seven characters, ":" and the
// description ("Application Identifier (AI)" for an empty one).
std::u16string AiListRow(int row, const std::u16string& description);
// "20  (n2+n18)": the length and format of a row; a date AI adds " - " and the pattern.
std::u16string LengthInfo(int row, const std::u16string& datePattern);

// The editor's input mask for a row and the modes of the field edit control.
struct EditorMask {
  std::u16string mask;
  int limit = 0;  // characters of identifier part and data
  bool digitsOnly = false;
  bool upperCase = false;
};
EditorMask MaskForRow(int row, const FormatChars& chars);

// Code page 1252 both ways. Empty when a character has no byte there (`refused` gets it).
std::optional<std::string> ToCp1252(std::u16string_view text, char16_t* refused = nullptr);
std::u16string FromCp1252(std::string_view bytes);

// Why an action was refused; nothing changed then.
enum class Refusal {
  kNone,
  kConflict,     // the AI excludes one already chosen (00/01, 01/37, 02/30)
  kTableFull,    // 50 AIs are chosen
  kInvalidDate,  // a date AI without a valid YYMMDD (text IDS_IMBTX_ERRORINBARDATA)
  kEmptyData,    // an AI without data at OK (text IDS_IMBTX_ERRORINBARDATA)
  kTooLong,      // more than 299 characters composed (text IDS_TOOLONGBARCODE)
  kNotCp1252,    // a character the barcode data cannot hold
  kNoEntry,      // the current AI has no entry
};
struct Outcome {
  Refusal refusal = Refusal::kNone;
  int row = -1;            // the AI concerned
  int otherRow = -1;       // kConflict: the chosen AI it excludes
  char16_t character = 0;  // kNotCp1252
  bool ok() const { return refusal == Refusal::kNone; }
};

// The values of the editor controls: data control (identifier and data), "Variable",
// "Use Clock" and the date offset edit.
struct Editor {
  std::u16string text;
  bool variable = false;
  bool useClock = false;
  std::u16string offset;
};

class Composer {
 public:
  // `ean` reads data strings and holds the SSCC set-up (read here); a chosen date AI
  // starts on today's date by the platform clock.
  Composer(CEan128& ean, FormatChars chars);

  // Fills the entries from the page's data and format strings.
  Outcome Open(const std::u16string& data, const std::u16string& format);

  // A left click on row `row` of the AI list, on its number or on its description.
  Outcome ClickAiRow(int row, bool onNumber);
  Outcome AddAi(int row);
  // Loads the entry of `row` into the editor (nothing without an entry).
  void ShowAi(int row);
  // Writes the editor into the current entry; a failure keeps the entry as it was.
  Outcome StoreCurrentAi();
  // A left click on row `listRow` of the selected list (beyond the last: none).
  Outcome ClickSelectedRow(int listRow);
  // A right click on row `target` of the selected list (beyond the last: the end) moves
  // the selected row there.
  Outcome MoveSelectedRow(int target);
  // "Use Clock" for the entry of the selected row.
  void SetUseClock(bool on);
  void ClearAll();
  // After the SSCC set-up changed: the data of 00, 01 and 02 from it.
  void ApplySerialSettings();
  // OK: the data and format strings (wide); on a refusal nothing is given out.
  Outcome Compose(std::u16string& data, std::u16string& format);

  const std::vector<tagAITABLE>& Entries() const { return entries_; }
  int EntryOf(int row) const;  // position in the entries, -1 for none
  bool IsChosen(int row) const { return EntryOf(row) >= 0; }
  int Current() const { return current_; }
  int SelectedListRow() const { return selected_; }
  std::vector<std::u16string> SelectedRows() const;
  Editor& Edit() { return editor_; }
  const Editor& Edit() const { return editor_; }
  // What the dialog shows around the editor.
  bool EditorEnabled() const { return current_ >= 0; }
  bool ShowsUseClock() const;
  bool ShowsOffset() const { return ShowsUseClock() && editor_.useClock; }
  bool ShowsAdvanced() const;
  CEan128& Ean() { return ean_; }

 private:
  tagAITABLE* EntryForRow(int row);
  std::string SsccData(char first) const;
  std::string CompanyData(char first) const;

  CEan128& ean_;
  FormatChars chars_;
  std::vector<tagAITABLE> entries_;
  int current_ = -1;
  int selected_ = -1;
  Editor editor_;
};

// The SSCC set-up dialog's values as typed, and what OK stores.
struct SsccInput {
  std::u16string iln, serial, step, group;
};
struct SsccSettings {
  std::u16string iln, serial;
  int step = 1;
  std::uint32_t group = 1;
};
// Characters of the serial that an SSCC leaves for this company number.
int SerialLimit(const std::u16string& iln);
// The serial cut to what the company number leaves.
std::u16string CutSerial(const std::u16string& iln, const std::u16string& serial);
// OK's rules: the company number padded with zeros to 7 or 9 characters unless it has 6, 7
// or 9; the serial padded to its limit; a step without digits 1; a group size without
// digits 1, a negative one 0.
SsccSettings NormaliseSscc(const SsccInput& input);
// Stores them in section EAN128 of the settings file through `ean`; false when not written.
bool StoreSscc(CEan128& ean, const SsccSettings& settings);

}  // namespace designer::gs1
