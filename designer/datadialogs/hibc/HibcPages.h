// The HIBC composer's pages as plain values: the structure chosen, what each of the five
// data pages holds, and the rules over them (which pages and buttons show, when OK may
// close, composing, the stored-text check, splitting a stored text back). The dialog only
// shows this model; every rule here runs without widgets.
// Composing and splitting go through the engine's HIBC data (`engine/label/barcode/Hibc.h`):
// the pages fill a `tagHIBC_Struct` and the engine writes the data and format strings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/datadialogs/RuleTexts.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcRecord.h"

namespace hibcdlg {

// The structure types are the engine's.
using hibc::StructType;
using hibc::kEan22Conc;
using hibc::kEan240Conc;
using hibc::kEanPri;
using hibc::kEanSec;
using hibc::kLicConc;
using hibc::kLicPri;
using hibc::kLicSec;
using hibc::kNoStruct;

enum class Type { kNone, kPrimary, kSecondary, kConcatenation };  // 1612, 1613, 1614
enum class PriForm { kNone, kLic, kScc14 };                       // 1615, 1616
enum class SecForm { kNone, kLic, kAi22, kAi240 };                // 1617, 1618, 1619
enum class LicSecKind { kNumeric, kDollar, kDoubleDollar };       // "Q. D. Ref."
enum class Quantity { kNone, kTwoDigit, kFiveDigit };
enum class DateFormat { kMMYY, kMMDDYY, kYYMMDD, kYYMMDDHH, kYYJJJ, kYYJJJHH, kNone };

// Characters a date of the format takes (0 for none).
int DateLength(DateFormat format);
// The code digit written before the date ('0' for MMYY, whose first digit stands in).
char16_t DateCode(DateFormat format);
int QuantityLength(Quantity quantity);

struct LicPriPage {
  std::u16string lic, pcn, um;
  std::u16string link;  // the check character shown in "Link:" (16658)
  bool varLic = false, varPcn = false, varUm = false;
};

struct EanPriPage {
  std::u16string indicator, number;
  std::u16string link;  // "Link char." (16665)
  bool varIndicator = false, varNumber = false;
};

struct LicSecPage {
  LicSecKind kind = LicSecKind::kNumeric;
  Quantity quantity = Quantity::kTwoDigit;
  DateFormat date = DateFormat::kYYJJJ;
  std::u16string quantityText, dateText, lot;
  std::u16string link, check;  // 16647, 16649
  bool varQuantity = false, varDate = false, varLot = false;

  bool QuantityShown() const { return kind == LicSecKind::kDoubleDollar && quantity != Quantity::kNone; }
  bool DateShown() const {
    return kind == LicSecKind::kNumeric || (kind == LicSecKind::kDoubleDollar && date != DateFormat::kNone);
  }
  // The radio choices, as their buttons make them: the limits cut what no longer fits.
  void ChooseKind(LicSecKind k);
  void ChooseQuantity(Quantity q);
  void ChooseDate(DateFormat d);
};

struct Ai22Page {
  Quantity quantity = Quantity::kTwoDigit;
  DateFormat date = DateFormat::kMMYY;
  std::u16string quantityText, dateText, lot;
  std::u16string link;  // 1645
  bool varQuantity = false, varDate = false, varLot = false;

  bool QuantityEnabled() const { return quantity != Quantity::kNone; }
  bool DateEnabled() const { return date != DateFormat::kNone; }
  void ChooseQuantity(Quantity q);
  void ChooseDate(DateFormat d);
};

struct Ai240Page {
  std::u16string pcn;
  bool varPcn = false;
};

// Who opened the composer.
struct Caller {
  bool codablock = false;    // the Codablock page
  std::uint16_t barType = 0; // 101, 102, 108 or 113 from the barcode page
  bool eanUcc = false;       // the Codablock page's "EAN/UCC" box
  bool Gs1Form() const { return codablock || barType == 113; }
};

// Which of the composer's own buttons show.
struct Offer {
  bool primary = false, secondary = false, concatenation = false;  // 1612..1614
  bool priGroup = false, secGroup = false;                         // 16671, 16672
  bool priLic = false, priScc = false;                             // 1615, 1616
  bool secLic = false, secAi22 = false, secAi240 = false;          // 1617..1619
};

// Which pages show, and whether the LIC pages show their link boxes (standing alone).
struct Shown {
  bool licPri = false, eanPri = false, licSec = false, ai22 = false, ai240 = false;
  bool licPriLink = false, licSecLink = false;
};

// Why OK is disabled; kNone when it may close.
enum class Blocked { kNone, kNoStructure, kLicPri, kEanPri, kLicSec, kAi22, kAi240, kNoPrimary };

struct Pages {
  Caller caller;
  Type type = Type::kNone;
  PriForm pri = PriForm::kNone;
  SecForm sec = SecForm::kNone;
  bool keepFormat = false;
  LicPriPage licPri;
  EanPriPage eanPri;
  LicSecPage licSec;
  Ai22Page ai22;
  Ai240Page ai240;

  StructType Structure() const;
  Offer Offered() const;
  Shown Visible() const;

  // The first state for the caller, before a stored text is split.
  void SetUp(const Caller& c);
  // The type and secondary buttons, as a click makes them (a checked button does nothing).
  void ChooseType(Type t);
  void ChooseSecondary(SecForm s);
  // A stored text of the barcode page: its structure (`concatenated`, `primary` and
  // `licForm` from the field's structure flags) fitted to the barcode type, the text split
  // into the pages, and the structure's type chosen as a click chooses it.
  void OpenStored(bool concatenated, bool primary, bool licForm, std::u16string_view text);
};

// Page completeness.
bool IsLicPriComplete(const LicPriPage& p);
bool IsEanPriComplete(const EanPriPage& p);
bool IsLicSecComplete(const LicSecPage& p);
bool IsAi22Complete(const Ai22Page& p);
bool IsAi240Complete(const Ai240Page& p);

// The record of the structure chosen (`FillHIBCRecord`), with the engine's form and kind;
// the variable bits of visible boxes only, bit 6 the keep-format flag.
struct Filled {
  tagHIBC_Struct record{};
  int form = 0;   // hibc::kLicForm or kEanForm
  int kind = -1;  // hibc::kPrimary, kSecondary, kConcatenated; -1 for none
};
Filled FillRecord(const Pages& pages);

struct Composed {
  bool ok = false;  // false: nothing to compose, or a secondary alone without its primary
  std::u16string data, format;
  std::u16string twoRows;  // a concatenation with a line break after its primary
};

// `hibc` is the label's HIBC object, told the caller and the field's name beforehand
// (`PrepareEngine`); it finds the primary field whose check character links a secondary.
void PrepareEngine(CHibcBasic& hibc, const Caller& caller, std::u16string_view fieldName);
Composed Compose(const Pages& pages, CHibcBasic& hibc);
// Shows link and check characters on the pages; answers why OK stays disabled.
Blocked Refresh(Pages& pages, CHibcBasic& hibc);

// The stored-text check (`IsHIBCTextValid`); the century of a two-digit year is the
// sliding one of `CTimeDate::FullYear` against `currentYear`.
bool IsHibcTextValid(bool concatenated, bool primary, bool uccEan, std::u16string_view text, int currentYear);
bool IsHibcTextValid(bool concatenated, bool primary, bool uccEan, std::u16string_view text);
// A stored date after its code digit ('0'/'1' for MMYY, whose digits include the code).
bool IsHibcDateValid(char16_t code, std::u16string_view date, int currentYear);

// Splits a stored text into the pages (`PutTextIntoPages`): the structure buttons from
// the flags, then what the text holds; stops quietly where a part runs short.
void PutTextIntoPages(Pages& pages, bool concatenated, bool primary, bool uccEan, std::u16string_view text);
// The variable boxes from the record's variable flags.
void SetVariableBoxes(Pages& pages, std::uint8_t flags, bool uccEan);

// The characters HIBC data parts are made of.
inline bool IsDigit(char16_t c) { return hibc::IsCharDigit(c); }
inline bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool IsAlphaNum(char16_t c) { return IsDigit(c) || IsLetter(c); }

// Typing filters of the page edits: the corrected text and why it was corrected.
enum class Refused { kNone, kNotDigit, kNotAlphaNum, kFirstNotLetter, kMonth, kDay, kHour, kDayOfYear };
struct Edited {
  std::u16string text;
  Refused reason = Refused::kNone;
};
Edited FilterDigits(std::u16string_view text);
Edited FilterAlphaNum(std::u16string_view text);
Edited FilterLic(std::u16string_view text);  // first a letter, then letters and digits
// Digits, then the checks of the date format while typing.
Edited FilterDate(DateFormat format, std::u16string_view text);
// The reason in words of the language `text` reads, for the note beside the edit.
std::u16string RefusedText(Refused reason, const designer::TextOf& text);
std::u16string BlockedText(Blocked reason, const designer::TextOf& text);

}  // namespace hibcdlg
