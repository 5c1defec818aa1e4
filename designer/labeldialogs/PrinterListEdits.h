// What the printer list set-up does to the printer store's 100 slots: the rows it shows,
// clearing and moving slots, and OK (save every changed slot) or Cancel (read all slots back
// from the store's database, so nothing the list changed reaches it).
#pragma once
#include <string>
#include <vector>

class clsPrinters;

namespace designer {

// The list's columns: number, description, port, manufacturer, model nickname, driver,
// parameters without the model word; with all details also the model word and the
// character table.
inline constexpr int kPrinterListColumns = 7;
inline constexpr int kPrinterListDetailColumns = 9;

enum class PrinterListRefusal {
  None,
  NothingSelected,  // Change, Delete or a move without a selected row
  FirstSlotDelete,  // the first configuration can only be changed (language text IDS_CANNOTREMOVEFIRSTPRINTER)
  MoveWithoutPort,  // a row without a port cannot become the first configuration
  OutOfRange,
};

struct PrinterListButtons {
  bool change = false, remove = false, moveUp = false, moveDown = false;
};

class PrinterListEdits {
 public:
  explicit PrinterListEdits(clsPrinters& store) : store_(store) {}

  // The row's cell texts; a slot without a driver shows only its number.
  std::vector<std::u16string> RowTexts(int slot, bool details) const;
  PrinterListButtons Buttons(const std::vector<int>& selectedRows) const;
  // Clears the selected slots (ascending rows); refused when the first selected is row 0.
  PrinterListRefusal Delete(const std::vector<int>& selectedRows);
  // Exchanges row a with row b (a - 1 or a + 1); both slots are saved by OK.
  PrinterListRefusal Move(int a, int b);
  // 1 when every changed slot was written.
  int Ok();
  // 1 when all slots were read back.
  int Cancel();

 private:
  clsPrinters& store_;
};

}  // namespace designer
