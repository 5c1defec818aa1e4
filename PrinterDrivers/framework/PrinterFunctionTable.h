// A driver's answers to the printer-function sub-codes (`PRNIO_GetPrinterName`) as one
// table of {sub-code, handler} rows in code order. The dispatcher finds the row of a call's
// sub-code and answers 0 for a sub-code without one, as the interface asks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

struct PRNIO_SESSION;

struct PrinterFunctionCall {
  PRNIO_SESSION* session;
  int subCode;
  PrnWord parameter;  // a value or a pointer, by sub-code
};

using PrinterFunctionHandler = PrnWord (*)(const PrinterFunctionCall& call);

struct PrinterFunctionRow {
  int subCode;
  PrinterFunctionHandler handler;
};

// Answers that mean the same to every sub-code that gives them.
namespace prnanswer {
inline constexpr PrnWord kNo = 0;   // also: not handled, nothing to report
inline constexpr PrnWord kYes = 1;  // also: done
inline constexpr PrnWord kRefused = -1;
}  // namespace prnanswer

// A handler that gives a fixed answer, for rows whose answer is a named constant.
template <PrnWord kAnswer>
PrnWord FixedAnswer(const PrinterFunctionCall&) {
  return kAnswer;
}

// Sub-code 92 of a printer that prints in black alone: its colour table, that one colour.
// Without an answer the label takes the driver for one without any colours and shows its
// labels white on black.
inline PrnWord BlackPalette(const PrinterFunctionCall& call) {
  static constexpr unsigned char kBlack[3] = {0, 0, 0};
  if (auto* table = FromPrnWord<PrnWord>(call.parameter)) *table = ToPrnWord(kBlack);
  return 1;
}

// For a static_assert beside each table: strictly ascending codes, so that the lookup can halve.
template <std::size_t N>
constexpr bool InCodeOrder(const PrinterFunctionRow (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (rows[i - 1].subCode >= rows[i].subCode) return false;
  return true;
}

// Takes a table in code order (see InCodeOrder).
constexpr const PrinterFunctionRow* FindPrinterFunction(std::span<const PrinterFunctionRow> rows, int subCode) {
  std::size_t lo = 0, hi = rows.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (rows[mid].subCode == subCode) return &rows[mid];
    if (rows[mid].subCode < subCode)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

// The sub-codes of a table (in code order), for DriverOps::answered of a driver whose
// printer function is AnswerPrinterFunction of that table and nothing else.
template <const auto& kRows>
inline constexpr auto kAnsweredBits = [] {
  std::array<std::uint8_t, std::size_t(kRows[std::size(kRows) - 1].subCode) / 8 + 1> bits{};
  for (const PrinterFunctionRow& row : kRows) bits[std::size_t(row.subCode) / 8] |= std::uint8_t(1u << (row.subCode % 8));
  return bits;
}();
template <const auto& kRows>
PrnSubCodeSet AnsweredSubCodes() {
  static_assert(InCodeOrder(kRows) && kRows[0].subCode >= 0);
  return {kRows[std::size(kRows) - 1].subCode + 1, kAnsweredBits<kRows>.data()};
}

// The handlers of a table by sub-code, built at compile time from the table (in code order,
// see InCodeOrder): a label asks about two hundred sub-codes, each found in one step.
template <const auto& kRows>
inline constexpr auto kRowIndex = [] {
  static_assert(InCodeOrder(kRows));
  constexpr int kLast = kRows[std::size(kRows) - 1].subCode;
  static_assert(kRows[0].subCode >= 0 && kLast < 4096, "sub-codes index a small table");
  std::array<PrinterFunctionHandler, std::size_t(kLast) + 1> index{};
  for (const PrinterFunctionRow& row : kRows) index[std::size_t(row.subCode)] = row.handler;
  return index;
}();

// The answer of the table's row for the call; 0 without one.
template <const auto& kRows>
PrnWord AnswerPrinterFunction(const PrinterFunctionCall& call) {
  constexpr auto& index = kRowIndex<kRows>;
  if (call.subCode < 0 || std::size_t(call.subCode) >= index.size()) return prnanswer::kNo;
  const PrinterFunctionHandler handler = index[std::size_t(call.subCode)];
  return handler ? handler(call) : prnanswer::kNo;
}

// A driver's printer function that is its table alone.
template <const auto& kRows>
PrnWord TablePrinterFunction(PRNIO_SESSION* session, const PrnWord* a) {
  // one test for a sub-code word beyond the table, negative or beyond an int
  if (static_cast<std::uintptr_t>(a[1]) >= kRowIndex<kRows>.size()) return prnanswer::kNo;
  return AnswerPrinterFunction<kRows>({session, int(a[1]), a[0]});
}

// Makes a driver's printer function its table alone, and with it the sub-codes the host may
// leave unasked: those without a row, which the table answers 0 doing nothing.
template <const auto& kRows>
void UseTablePrinterFunction(DriverOps& ops) {
  ops.operation[PRNIO_GetPrinterName] = &TablePrinterFunction<kRows>;
  ops.answered = AnsweredSubCodes<kRows>();
  ops.answeredBy = ops.operation[PRNIO_GetPrinterName];
}
