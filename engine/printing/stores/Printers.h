// The system's 100 printer definitions, kept as key/value rows of table "Printers" in the
// configuration database. The same table holds the legacy passwords of older installations.
#pragma once
#include <array>
#include <string>

#include "engine/core/workspace/Stores.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/StoreDatabase.h"

class CSql3Engine;

class clsPrinters : public IPrinterStore {
 public:
  clsPrinters(CSql3Engine* engine, const std::u16string& fileName);
  ~clsPrinters() override;
  clsPrinters(const clsPrinters&) = delete;
  clsPrinters& operator=(const clsPrinters&) = delete;

  // 1 when the database opened and every slot was read.
  int LoadPrinters();
  // 1 when every changed slot was written; 0 when the database could not be opened for
  // writing or a definition failed (that definition stays marked changed).
  int SavePrinters();

  clsPrinterConfig* GetPrinterByIndex(int index, int anyState = 0);
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override;
  int DeletePrinterAtIndex(int index);
  void Swap(int i, int j);
  clsPrinterConfig* GetPrinterByAlias(const std::u16string& alias);
  clsPrinterConfig* GetFirstPrinterForDriver(const std::u16string& driverName, int startSlot);
  int GetFirstPrinterIndexForDriver(const std::u16string& driverName);
  int SearchForMatchingDriver(const std::u16string& driverName, const std::u16string& modelAndParameters,
                              int& firstSlot, int& modelMatched);
  int GetNoPrintersDefined() const;
  int GetFirstFreePrinterPosition() const;
  int ConvertToPhysicalPrinterNumberAdjustForEmpty(int n) const;
  int ValidateDatabase();

  // Legacy passwords (rows with AppName "Password"); sizes count the terminator.
  int GetPasswords(char16_t* changeBuffer, int changeSize, char16_t* exitBuffer, int exitSize);
  int RemovePasswords();

  int ReadSettingsForPrinter(clsPrinterConfig& definition);
  // The same on a connection the caller opened (read-only readers outside the engine): the
  // definition's rows of table "Printers", applied one by one after clearing it.
  static int ReadSettingsFrom(CSql3If& db, clsPrinterConfig& definition);
  int WriteSettingsForPrinter(clsPrinterConfig* definition);

 private:
  int DeleteSettingsForPrinter(int slot);

  std::array<clsPrinterConfig, kSlots> printers_;
  CStoreDatabase store_;
};
