#include "PrinterDrivers/drvrs485/Rs485ItemTable.h"

#include <cctype>

#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace {
constexpr std::size_t kLongestText = 200, kLongestBarcode = 100, kLongest2d = 16 * 1024;
}

Rs485Item* Rs485ItemTable::Add(Rs485ItemKind kind, int fieldIndex, const PrnRect& box) {
  if (items_.size() >= std::size_t(kRs485MaxItems)) return nullptr;
  Rs485Item& item = items_.emplace_back();
  item.field = fieldIndex + 1;
  item.kind = kind;
  item.box = box;
  return &item;
}

Rs485Item* Rs485ItemTable::Find(Rs485ItemKind kind, int field, const PrnRect* box) {
  for (Rs485Item& item : items_)
    if (item.kind == kind && item.field == field) {
      if (box) item.box = *box;
      return &item;
    }
  return nullptr;
}

void Rs485ItemTable::DropNewest() {
  if (items_.empty()) return;
  if (items_.back().letter >= 0) taken_[std::size_t(items_.back().letter)] = false;
  items_.pop_back();
}

void Rs485ItemTable::Clear() {
  // the two-dimensional codes' data go with their items
  items_.clear();
  items_.shrink_to_fit();
  taken_.fill(false);
}

std::optional<int> Rs485ItemTable::TakeLetter(const std::string& name) {
  if (name.size() > 1 && name[1] == ':') {
    const int c = std::toupper(static_cast<unsigned char>(name[0]));
    if (c >= 'A' && c <= 'Z' && !taken_[std::size_t(c - 'A')]) {
      taken_[std::size_t(c - 'A')] = true;
      return c - 'A';
    }
  }
  for (int i = 0; i < kRs485VariableLetters; ++i)
    if (!taken_[std::size_t(i)]) {
      taken_[std::size_t(i)] = true;
      return i;
    }
  return std::nullopt;
}

std::string Rs485ItemRecordData(const Rs485Item& item) {
  std::string text = item.text;
  if (item.kind == Rs485ItemKind::kBarcode) {
    if ((item.barcodeType == bartype::Ean13 || item.barcodeType == bartype::Ean8) && !text.empty()) text.pop_back();
    if (item.barcodeType == bartype::UpcA && !text.empty()) text.back() = '0';
  }
  if (item.kind == Rs485ItemKind::kTwoDimensional && text.empty()) text = " ";
  return text;
}

std::optional<std::string> Rs485VariableDataLine(const Rs485Item& item) {
  if (item.letter < 0 || item.counter) return std::nullopt;
  if (item.kind != Rs485ItemKind::kText && item.kind != Rs485ItemKind::kBarcode &&
      item.kind != Rs485ItemKind::kTwoDimensional)
    return std::nullopt;
  const std::string text = Rs485ItemRecordData(item);
  // a date the labeller fills from its clock
  for (std::size_t at = text.find("<<"); at != std::string::npos; at = text.find("<<", at + 1))
    if (at + 2 < text.size() && text[at + 2] == 'd') return std::nullopt;
  return "=" + std::string(1, char('A' + item.letter)) + "," + text;
}

bool Rs485DataValueFits(const Rs485Item& item, const std::string& line) {
  const std::size_t value = line.size() > 3 ? line.size() - 3 : 0;
  const std::size_t longest = item.kind == Rs485ItemKind::kText      ? kLongestText
                              : item.kind == Rs485ItemKind::kBarcode ? kLongestBarcode
                                                                     : kLongest2d;
  if (value > longest) return false;
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
