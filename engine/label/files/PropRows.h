// Property rows: one row per property of a field record, carrying its table entry (id, key,
// value type), how its value is read from and set into the record, and when its line is
// written. A field kind lists its rows once; writing its text and applying a read line are
// one walk over them, and its keyword table is made from the same rows.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/label/files/PropText.h"

namespace proptext {

// The counter properties every counting field writes, in the order they are written.
enum CounterId : int {
  kPropCntStepSize = 1100,
  kPropCntGroupSize = 1101,
  kPropCntSetCounting = 1102,
  kPropCntUpdateToDisk = 1103,
  kPropCntGlobalCounter = 1104,
  kPropCntClearOnTime = 1105,
  kPropCntSuppressLeadingZero = 1106,
  kPropCntCounterType = 1107,
};
// The counter keyword entries, in the order they are written.
namespace cntprop {
inline constexpr PropEntry kStepSize{kPropCntStepSize, "FIELDPROP_CNT_STEPSIZE", kSigned};
inline constexpr PropEntry kGroupSize{kPropCntGroupSize, "FIELDPROP_CNT_GROUPSIZE", kInteger};
inline constexpr PropEntry kSetCounting{kPropCntSetCounting, "FIELDPROP_CNT_SETCOUNTING", kFlag};
inline constexpr PropEntry kUpdateToDisk{kPropCntUpdateToDisk, "FIELDPROP_CNT_UPDATETODISK", kFlag};
inline constexpr PropEntry kGlobalCounter{kPropCntGlobalCounter, "FIELDPROP_CNT_GLOBALCOUNTER", kFlag};
inline constexpr PropEntry kClearOnTime{kPropCntClearOnTime, "FIELDPROP_CNT_CLEARONTIME", kFlag};
inline constexpr PropEntry kSuppressLeadingZero{kPropCntSuppressLeadingZero, "FIELDPROP_CNT_SUPPRESSLEADINGZERO",
                                                kFlag};
inline constexpr PropEntry kCounterType{kPropCntCounterType, "FIELDPROP_CNT_COUNTERTYPE", kInteger};
}  // namespace cntprop

// One property of a record Rec; Ctx is what the kind's text needs besides the record (the
// driver's abilities, whether the field counts, what reading gives back).
template <class Rec, class Ctx>
struct PropRow {
  using When = bool (*)(const Rec&, const Ctx&);
  PropEntry entry;
  void (*get)(const Rec&, const Ctx&, PropValue&);
  void (*set)(Rec&, Ctx&, std::int32_t number, const std::u16string& text);
  // When the line is written; null: always.
  When when = nullptr;
  // A read line is applied only when the record is one its line is written for.
  bool readOnlyWhenWritten = false;

  bool Written(const Rec& r, const Ctx& c) const { return !when || when(r, c); }
};

// The row makers for the common shapes of a property: a bit of a flags member, a number, a
// yes/no member and a fixed UTF-16 text member.
template <class Rec, class Ctx>
struct Rows {
  using Row = PropRow<Rec, Ctx>;
  using When = typename Row::When;

  template <auto Member, std::uint32_t Bit>
  static constexpr Row Flag(PropEntry e, When when = nullptr, bool readOnlyWhenWritten = false) {
    return Row{e, [](const Rec& r, const Ctx&, PropValue& v) { v.number = (r.*Member & Bit) != 0; },
               [](Rec& r, Ctx&, std::int32_t n, const std::u16string&) { SetBit(r.*Member, Bit, n != 0); }, when,
               readOnlyWhenWritten};
  }
  template <auto Member>
  static constexpr Row Number(PropEntry e, When when = nullptr, bool readOnlyWhenWritten = false) {
    return Row{e, [](const Rec& r, const Ctx&, PropValue& v) { v.number = std::int32_t(r.*Member); },
               [](Rec& r, Ctx&, std::int32_t n, const std::u16string&) {
                 r.*Member = static_cast<std::remove_reference_t<decltype(r.*Member)>>(n);
               },
               when, readOnlyWhenWritten};
  }
  // A number member, a read value held to Lo..Hi.
  template <auto Member, std::int32_t Lo, std::int32_t Hi>
  static constexpr Row Clamped(PropEntry e, When when = nullptr) {
    return Row{e, [](const Rec& r, const Ctx&, PropValue& v) { v.number = std::int32_t(r.*Member); },
               [](Rec& r, Ctx&, std::int32_t n, const std::u16string&) {
                 r.*Member = static_cast<std::remove_reference_t<decltype(r.*Member)>>(n < Lo ? Lo : n > Hi ? Hi : n);
               },
               when};
  }
  template <auto Member>
  static constexpr Row YesNo(PropEntry e, When when = nullptr) {
    return Row{e, [](const Rec& r, const Ctx&, PropValue& v) { v.number = r.*Member != 0; },
               [](Rec& r, Ctx&, std::int32_t n, const std::u16string&) { r.*Member = n != 0; }, when};
  }
  template <auto Member>
  static constexpr Row Text(PropEntry e, When when = nullptr) {
    return Row{e, [](const Rec& r, const Ctx&, PropValue& v) { v.wide = FixedView(r.*Member); },
               [](Rec& r, Ctx&, std::int32_t, const std::u16string& text) { FixedStore(r.*Member, text); }, when};
  }

  template <class T>
  static void SetBit(T& flags, std::uint32_t bit, bool on) {
    flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
  }
  // A fixed member's text up to its terminator, and the text stored cut to its capacity.
  template <std::size_t N>
  static std::u16string_view FixedView(const char16_t (&member)[N]) {
    return std::u16string_view(member, N).substr(0, std::u16string_view(member, N).find(u'\0'));
  }
  template <std::size_t N>
  static void FixedStore(char16_t (&member)[N], std::u16string_view text) {
    const std::size_t kept = text.size() < N ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i) member[i] = i < kept ? text[i] : u'\0';
  }
};

// The keyword table of a row list, ending with id 0 as every table does.
template <std::size_t N, class Rec, class Ctx>
constexpr std::array<PropEntry, N + 1> TableOf(const PropRow<Rec, Ctx>* rows) {
  std::array<PropEntry, N + 1> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = rows[i].entry;
  table[N] = PropEntry{0, nullptr, 0};
  return table;
}
template <class Rec, class Ctx, std::size_t N>
constexpr std::array<PropEntry, N + 1> TableOf(const PropRow<Rec, Ctx> (&rows)[N]) {
  return TableOf<N, Rec, Ctx>(rows);
}
template <class Rec, class Ctx, std::size_t N>
constexpr std::array<PropEntry, N + 1> TableOf(const std::array<PropRow<Rec, Ctx>, N>& rows) {
  return TableOf<N, Rec, Ctx>(rows.data());
}

// One row list of a kind's own rows and rows it shares with other kinds, in this order.
template <class Row, std::size_t A, std::size_t B>
constexpr std::array<Row, A + B> Join(const std::array<Row, A>& first, const std::array<Row, B>& then) {
  std::array<Row, A + B> rows{};
  for (std::size_t i = 0; i < A; ++i) rows[i] = first[i];
  for (std::size_t i = 0; i < B; ++i) rows[A + i] = then[i];
  return rows;
}

// The row of a property id; null when the list has none.
template <class Rec, class Ctx>
const PropRow<Rec, Ctx>* FindRow(std::span<const PropRow<Rec, Ctx>> rows, int id) {
  for (const auto& row : rows)
    if (row.entry.id == id) return &row;
  return nullptr;
}

// Appends the line of every row written for r, in row order (size: as MakeTablePropLine).
// A null table: the rows' own table with UniqueIds, so that each row writes its own entry.
template <class Rec, class Ctx>
void WriteRows(std::string& out, std::span<const PropRow<Rec, Ctx>> rows, const PropEntry* table, const Rec& r,
               const Ctx& c, int indent, int size = 0) {
  for (const auto& row : rows) {
    if (!row.Written(r, c)) continue;
    PropValue v;
    row.get(r, c, v);
    if (table)
      MakeTablePropLine(out, table, row.entry.id, v, indent, size);
    else
      MakeEntryPropLine(out, row.entry, v, indent, size);
  }
}

// Whether no two rows share an id: then the table made of the rows finds each row's own entry.
template <class Rec, class Ctx, std::size_t N>
constexpr bool UniqueIds(const PropRow<Rec, Ctx> (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].entry.id == 0) return false;  // a table search ends at id 0: never written
    for (std::size_t j = i + 1; j < N; ++j)
      if (rows[i].entry.id == rows[j].entry.id) return false;
  }
  return true;
}

// Applies one read line under its row's rule; 0 when no row has the id.
template <class Rec, class Ctx>
int ApplyRow(std::span<const PropRow<Rec, Ctx>> rows, int id, std::int32_t n, const std::u16string& text, Rec& r,
             Ctx& c) {
  const PropRow<Rec, Ctx>* row = FindRow(rows, id);
  if (!row) return 0;
  if (row->readOnlyWhenWritten && !row->Written(r, c)) return 1;
  row->set(r, c, n, text);
  return 1;
}

// The typed face of a row list: one property's value by id, and one value set as a read
// line sets it. 0 when no row has the id, or its row is read only where it is written and
// the record is not one it is written for (a counter's lines of a text that does not count).
template <class Rec, class Ctx>
const PropRow<Rec, Ctx>* FaceRow(std::span<const PropRow<Rec, Ctx>> rows, int id, const Rec& r, const Ctx& c) {
  const PropRow<Rec, Ctx>* row = FindRow(rows, id);
  return row && !(row->readOnlyWhenWritten && !row->Written(r, c)) ? row : nullptr;
}
template <class Rec, class Ctx>
int GetRowValue(std::span<const PropRow<Rec, Ctx>> rows, int id, const Rec& r, const Ctx& c, PropValue& v) {
  const PropRow<Rec, Ctx>* row = FaceRow(rows, id, r, c);
  if (!row) return 0;
  v = PropValue{};
  row->get(r, c, v);
  return 1;
}
template <class Rec, class Ctx>
int SetRowValue(std::span<const PropRow<Rec, Ctx>> rows, int id, const PropValue& v, Rec& r, Ctx& c) {
  const PropRow<Rec, Ctx>* row = FaceRow<Rec, Ctx>(rows, id, r, c);
  if (!row) return 0;
  row->set(r, c, v.number, std::u16string(v.wide));
  return 1;
}

// Reads a block's lines up to its close, each applied under its row's rule.
template <class Rec, class Ctx>
void ApplyRowLines(const char* text, const PropEntry* table, std::span<const PropRow<Rec, Ctx>> rows, Rec& r, Ctx& c) {
  int code = 0;
  std::int32_t n = 0;
  std::u16string value;
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, value, table));) {
    if (code == kLineClose) break;
    ApplyRow<Rec, Ctx>(rows, code, n, value, r, c);
  }
}

}  // namespace proptext
