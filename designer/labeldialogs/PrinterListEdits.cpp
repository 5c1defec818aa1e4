#include "designer/labeldialogs/PrinterListEdits.h"

#include <algorithm>

#include "engine/printing/stores/Printers.h"

namespace designer {

namespace {

std::u16string Number(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string WithoutLeadingBlanks(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

}  // namespace

std::vector<std::u16string> PrinterListEdits::RowTexts(int slot, bool details) const {
  std::vector<std::u16string> row(details ? kPrinterListDetailColumns : kPrinterListColumns);
  row[0] = Number(slot + 1);
  const clsPrinterConfig* p = store_.GetPrinterByIndex(slot);
  if (!p || !p->IsValid()) return row;
  row[1] = p->Description();
  row[2] = p->Port();
  row[3] = p->ProducerName();
  row[4] = p->ModelNickName();
  row[5] = p->DriverName();
  row[6] = WithoutLeadingBlanks(p->GetParamsOnly());
  if (details) {
    row[7] = p->GetModel();
    row[8] = Number(p->GetCharTable());
  }
  return row;
}

PrinterListButtons PrinterListEdits::Buttons(const std::vector<int>& selectedRows) const {
  PrinterListButtons b;
  b.remove = !selectedRows.empty();
  b.change = selectedRows.size() == 1;
  if (selectedRows.size() == 1) {
    const int r = selectedRows.front();
    b.moveUp = r >= 1 && !RowTexts(r, false)[1].empty();
    b.moveDown = r < clsPrinters::kSlots - 1;
  }
  return b;
}

PrinterListRefusal PrinterListEdits::Delete(const std::vector<int>& selectedRows) {
  if (selectedRows.empty()) return PrinterListRefusal::NothingSelected;
  std::vector<int> rows = selectedRows;
  std::sort(rows.begin(), rows.end());
  if (rows.front() == 0) return PrinterListRefusal::FirstSlotDelete;
  if (rows.back() >= clsPrinters::kSlots) return PrinterListRefusal::OutOfRange;
  for (int r : rows) {
    clsPrinterConfig* p = store_.GetPrinterByIndex(r, 1);
    const bool configured = p->IsValid();
    p->Clear();
    if (configured) p->SetChanged();
  }
  return PrinterListRefusal::None;
}

PrinterListRefusal PrinterListEdits::Move(int a, int b) {
  if (a < 0 || b < 0 || a >= clsPrinters::kSlots || b >= clsPrinters::kSlots || (b != a - 1 && b != a + 1))
    return PrinterListRefusal::OutOfRange;
  if (b == 0 && RowTexts(a, false)[2].empty()) return PrinterListRefusal::MoveWithoutPort;
  store_.Swap(a, b);
  return PrinterListRefusal::None;
}

int PrinterListEdits::Ok() { return store_.SavePrinters(); }

int PrinterListEdits::Cancel() { return store_.LoadPrinters(); }

}  // namespace designer
