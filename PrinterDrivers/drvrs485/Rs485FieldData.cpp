/*
 * Puts printer-computed check digit codes into GS1 data and turns Code 128 tokens into bytes, with
 * two separate helpers for symbol boxes and date formats. The check digit path runs in stages: the
 * text is stripped of its marks, cut into atoms that carry their printed width, walked either
 * field by field or from a given position, and rebuilt from pieces with the marks back in place.
 * Positions in the given text travel through every stage, which is what lets the marks return
 * where they stood. The functions keep no state between calls.
 */
#include "PrinterDrivers/drvrs485/Rs485FieldData.h"

#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/WinMath.h"

namespace {

constexpr std::size_t kRememberedMarks = 40, kLongestStripped = 399, kLongestResult = 299;
constexpr int kCheckedDateItems = 40;
constexpr int kSsccDigits = 17, kGtinDigits = 13;
// These lengths include the AI: 2 + 18 digits for an SSCC and 2 + 14 for a GTIN, while the digit
// counts above leave out both the AI and the check digit.
constexpr std::size_t kSsccPrinted = 20, kGtinPrinted = 16;
constexpr int kLastDateKind = 6, kHourKind = 3, kSecondKind = 5;
constexpr std::uint8_t kFnc1Byte = 128, kFnc2Byte = 129, kFnc3Byte = 130, kFnc4Byte = 131;

// A printed unit of the data: one character, or a printer code "{xy}" and its width.
struct Atom {
  std::size_t at = 0, length = 1;
  // Width is what gets printed, length what the source takes: "{N1}" with a counter width of 6 has
  // length 4 and width 6.
  int width = 1;
  bool digit = false;
};

int CodeWidth(const std::string& t, std::size_t at, int counterWidth) {
  const char kind = t[at + 1], what = t[at + 2];
  if ((kind == 'D' || kind == 'E') && what == 'c') return 3;
  // strchr also finds the terminating zero of its list, so a zero byte in the data has to be ruled
  // out separately.
  if ((kind == 'D' || kind == 'E') && std::strchr("dhmnsy", what) && what) return 2;
  if (kind == 'N' && ((what >= 'A' && what <= 'Z') || (what >= 'a' && what <= 'z') || (what >= '0' && what <= '9')))
    return std::clamp(counterWidth, 0, 49);
  return 0;
}

std::vector<Atom> Atoms(const std::string& t, int counterWidth) {
  std::vector<Atom> out;
  for (std::size_t i = 0; i < t.size();) {
    if (t[i] == '{' && i + 3 < t.size() && t[i + 3] == '}') {
      const int w = CodeWidth(t, i, counterWidth);
      // A code of width 0 is no digit: it is carried along but never counts towards a number.
      out.push_back({i, 4, w, w > 0});
      i += 4;
    } else {
      out.push_back({i, 1, 1, t[i] >= '0' && t[i] <= '9'});
      ++i;
    }
  }
  return out;
}

// A code's placeholder for measuring: "123" for a day of the year, "0"s for the rest.
std::string Placeholder(const std::string& t, const Atom& a) {
  if (a.length == 1) return std::string(1, t[a.at]);
  return a.width == 3 && t[a.at + 2] == 'c' ? std::string("123") : std::string(std::size_t(a.width), '0');
}

// The output in pieces, each at the position of the stripped text it came from, so the
// blanks and parentheses taken out go back between them.
struct Piece {
  // An index into the text as given, marks included, so it compares directly with the positions in
  // Stripped::removed.
  std::size_t origin;
  std::string text;
};

struct Stripped {
  std::string text;
  std::vector<std::size_t> origin;  // of each kept character in the text given
  std::vector<std::pair<std::size_t, char>> removed;
};

Stripped Strip(const std::string& text, bool humanReadable) {
  Stripped s;
  std::size_t blanks = 0, opens = 0, closes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::size_t* count = !humanReadable ? nullptr : c == ' ' ? &blanks : c == '(' ? &opens : c == ')' ? &closes : nullptr;
    // Each kind of mark has its own limit of 40; a further one stays in the text as an ordinary
    // character.
    if (count && *count < kRememberedMarks) {
      ++*count;
      s.removed.push_back({i, c});
      continue;
    }
    if (s.text.size() >= kLongestStripped) continue;
    s.text += c;
    s.origin.push_back(i);
  }
  return s;
}

// Relies on removed and pieces both being in ascending order. For "(00)12" the marks stand at 0
// and 3 and the kept characters at 1, 2, 4 and 5, so "(" goes out before the piece from 1 and ")"
// before the piece from 4.
std::string Rebuild(const Stripped& s, const std::vector<Piece>& pieces) {
  std::string out;
  std::size_t next = 0;
  for (const Piece& p : pieces) {
    while (next < s.removed.size() && s.removed[next].first < p.origin) out += s.removed[next++].second;
    out += p.text;
  }
  while (next < s.removed.size()) out += s.removed[next++].second;
  return out;
}

std::size_t OriginOf(const Stripped& s, std::size_t at) { return at < s.origin.size() ? s.origin[at] : SIZE_MAX; }

// The whole text field by field, as the barcode engine reads GS1 data.
bool WholeText(const Stripped& s, const std::vector<Atom>& atoms, std::vector<Piece>& pieces) {
  // the measuring copy and, for each of its characters, the atom it stands for
  std::string measured;
  // For "00{N1}" with a counter width of 3, measured is "00000" and atomOf is 0, 1, 2, 2, 2.
  std::vector<std::size_t> atomOf;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const std::string p = Placeholder(s.text, atoms[i]);
    measured += p;
    atomOf.insert(atomOf.end(), p.size(), i);
  }
  bool inserted = false;
  std::size_t atom = 0, q = 0, total = 0;
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      pieces.push_back({OriginOf(s, atoms[i].at), s.text.substr(atoms[i].at, atoms[i].length)});
      total += atoms[i].length;
    }
  };
  while (atom < atoms.size() && total < kLongestResult) {
    char value[OVBAR_AI_VALUE_BUFFER];
    const tagAIDEFINITION* record = nullptr;
    const char* end = OVBar_GetNextAIfieldFromString(measured.c_str() + q, value, &record, nullptr, nullptr);
    const std::size_t endAt = end ? std::size_t(end - measured.c_str()) : q;
    // Without a recognised field, or with one that makes no progress, a single atom passes
    // unchanged and the search resumes at the next, so the loop always advances.
    if (!end || !record || endAt <= q) {
      copy(atom, atom + 1);
      ++atom;
      q = atom < atoms.size() ? std::size_t(std::find(atomOf.begin(), atomOf.end(), atom) - atomOf.begin()) : q;
      continue;
    }
    // the atoms the field covers (a code counts whole)
    std::size_t last = endAt < atomOf.size() ? atomOf[endAt - 1] + 1 : atoms.size();
    if (endAt < atomOf.size() && atomOf[endAt] == atomOf[endAt - 1]) last = atomOf[endAt] + 1;
    const std::size_t printed = endAt - q;
    const std::string ai = record->ai ? record->ai : "";
    const bool sscc = ai == "00" && printed >= kSsccPrinted;
    const bool gtin = (ai == "01" || ai == "02") && printed >= kGtinPrinted;
    // Only a literal last character can give way to the check digit code; when the field ends in a
    // printer code, it is copied as it is.
    if ((sscc || gtin) && last > atom && atoms[last - 1].length == 1) {
      copy(atom, last - 1);
      pieces.push_back({OriginOf(s, atoms[last - 1].at), sscc ? "{#D}" : "{#C}"});
      total += 4;
      inserted = true;
    } else {
      copy(atom, last);
    }
    atom = last;
    // The next field starts at its atom's first measured character, which skips the rest of a code
    // that the last field ended inside.
    q = atom < atoms.size() ? std::size_t(std::find(atomOf.begin(), atomOf.end(), atom) - atomOf.begin()) : measured.size();
  }
  return inserted;
}

// From a position in printed characters: the symbol's digits, its code and the check digit
// left out.
bool AtPosition(const Stripped& s, const std::vector<Atom>& atoms, int position, int digits, const char* code,
                std::vector<Piece>& pieces) {
  std::size_t i = 0;
  int printed = 0;
  auto copy = [&](std::size_t a) { pieces.push_back({OriginOf(s, atoms[a].at), s.text.substr(atoms[a].at, atoms[a].length)}); };
  while (i < atoms.size() && printed < position) {
    printed += atoms[i].width;
    copy(i++);
  }
  while (i < atoms.size() && !atoms[i].digit) copy(i++);
  int counted = 0;
  const std::size_t first = i;
  while (i < atoms.size() && counted < digits && atoms[i].digit) counted += atoms[i++].width;
  for (std::size_t a = first; a < i; ++a) copy(a);
  // The digits must be followed by one literal digit, the check digit to replace. For an SSCC, 12
  // digits and a counter of width 5 make the 17, and the next digit becomes "{#D}". Otherwise the
  // rest is copied unchanged and the caller keeps its text.
  if (counted < digits || i >= atoms.size() || !atoms[i].digit || atoms[i].length != 1) {
    for (; i < atoms.size(); ++i) copy(i);
    return false;
  }
  pieces.push_back({OriginOf(s, atoms[i].at), code});
  for (++i; i < atoms.size(); ++i) copy(i);
  return true;
}

}  // namespace

// The text is replaced only when a code went in, so on false the caller's string is untouched. A
// negative aiPosition makes symbolKind irrelevant; from 0 on, a kind other than 0, 1 or 2 inserts
// nothing.
bool Rs485InsertCheckDigits(std::string& text, bool humanReadable, int counterWidth, int aiPosition, int symbolKind) {
  const Stripped s = Strip(text, humanReadable);
  const std::vector<Atom> atoms = Atoms(s.text, counterWidth);
  std::vector<Piece> pieces;
  bool inserted = false;
  if (aiPosition < 0) {
    inserted = WholeText(s, atoms, pieces);
  } else if (symbolKind == 0) {
    inserted = AtPosition(s, atoms, aiPosition, kSsccDigits, "{#D}", pieces);
  } else if (symbolKind == 1 || symbolKind == 2) {
    inserted = AtPosition(s, atoms, aiPosition, kGtinDigits, "{#C}", pieces);
  }
  if (inserted) text = Rebuild(s, pieces);
  return inserted;
}

std::string Rs485Code128Bytes(const std::vector<Code128Token>& tokens, bool leadingFnc1) {
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Code128Token& t = tokens[i];
    switch (t.op) {
      case Code128Op::Stop:
        return out;
      case Code128Op::Fnc1:
        // Index 1 is the place right after the start token; an FNC1 further on, such as a field
        // separator, keeps its byte.
        if (!(leadingFnc1 && i == 1)) out += char(kFnc1Byte);
        break;
      case Code128Op::Fnc2:
        out += char(kFnc2Byte);
        break;
      case Code128Op::Fnc3:
        out += char(kFnc3Byte);
        break;
      case Code128Op::Fnc4:
        out += char(kFnc4Byte);
        break;
      case Code128Op::Pair:
        // Both digits are written even below 10, so the value 7 gives "07" and the pair keeps its
        // length.
        out += char('0' + t.value / 10);
        out += char('0' + t.value % 10);
        break;
      case Code128Op::Data:
        out += char(t.value);
        break;
      default:
        break;  // starts, code changes and shifts
    }
  }
  return out;
}

int Rs485AdjustEanBox(PrnRect& r, int rotation, int type, bool readable) {
  const bool long95 = type == bartype::Ean13 || type == bartype::UpcA;
  if (!long95 && type != bartype::Ean8) return 0;
  const int rot = rotation >= 0 && rotation <= 3 ? rotation : 0;
  // The bars follow one another across the box's width at rotations 0 and 2, and down its height
  // at 1 and 3.
  const int length = rot == 1 || rot == 3 ? r.bottom - r.top : r.right - r.left;
  if (readable) {
    if (!long95) return 0;
    // A 190-dot box moves by 20 for EAN-13 and 16 for UPC-A. The edge moves inwards, so the box
    // gets shorter along the bars; a readable EAN-8 stays as it is.
    const int move = plat::MulDiv(length, type == bartype::Ean13 ? 10 : 8, 95);
    (rot == 0 ? r.left : rot == 1 ? r.top : rot == 2 ? r.right : r.bottom) += rot < 2 ? move : -move;
    return move;
  }
  // Dividing first gives whole dots per module, of which EAN-13 and UPC-A have 95 and EAN-8 has
  // 67: 280 dots give 2 per module and a move of 10. A box with fewer dots than modules does not
  // move.
  const int move = 5 * (length / (long95 ? 95 : 67));
  (rot == 0 ? r.bottom : rot == 1 ? r.left : rot == 2 ? r.top : r.right) += rot == 0 || rot == 3 ? -move : move;
  return move;
}

int Rs485CheckDateFormat(const char* text, bool dateOffsets) {
  DriverEscapeItem items[kCheckedDateItems];
  int dates = 0, offsetFlag = 0;
  RollOverSettings rollOver;
  const int n = ParseDriverEscapes(text, items, kCheckedDateItems, &dates, &offsetFlag, &rollOver);
  // Tested before the roll-over, so a text that yields no items answers 0 whatever else was
  // reported.
  if (n <= 0) return 0;
  if (rollOver.present) return -1;
  int offsets = 0;
  for (int i = 0; i < n; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < -1 || item.kind > kLastDateKind) return -1;
    // Items without an offset pass here, which is why times are accepted as long as they carry
    // none.
    if (item.offset == 0) continue;
    if (item.kind >= kHourKind && item.kind <= kSecondKind) return -1;
    // The count rises before the test, so a second offset fails even when both are forward and
    // offsets are allowed.
    if (++offsets > 1 || item.offset < 0 || !dateOffsets) return -1;
  }
  return 1;
}
