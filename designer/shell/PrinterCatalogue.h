// The printer model catalogue as the main window keeps it: "OvnPrinters.dta" of the setup
// folder, opened read-only on demand, and the help topic of a printer manufacturer taken
// from its table MANUFACTURER.
#pragma once
#include <functional>
#include <string>

class CWorkspace;

namespace designer {

class PrinterCatalogue {
 public:
  // `error` shows the message of a catalogue that cannot be opened.
  PrinterCatalogue(CWorkspace& workspace, std::u16string setupFolder, std::function<void()> error = {});
  ~PrinterCatalogue();
  PrinterCatalogue(const PrinterCatalogue&) = delete;
  PrinterCatalogue& operator=(const PrinterCatalogue&) = delete;

  // 1 when it opened it now; 0 when it was open already or did not open (then, with
  // `showError`, the message).
  int Open(bool showError);
  // 1 when it closed an open catalogue.
  int Close();
  bool IsOpen() const { return open_; }

  // The manufacturer's id: the given text for an index below 0, else that of the printer
  // configuration at the index (empty when it is not defined).
  std::u16string ManufacturerId(int index, const std::u16string& id) const;
  // The topic of the manufacturer's `HelpTopic`; 0 when it has none, or it is empty or 0.
  int ManufacturerTopic(const std::u16string& id);
  // Opens the manufacturer's topic through `show`; 1 when a topic was shown.
  int ShowManufacturerHelp(int index, const std::u16string& id, const std::function<bool(int topic)>& show);

 private:
  CWorkspace& workspace_;
  std::u16string setupFolder_;
  std::function<void()> error_;
  bool open_ = false;
};

}  // namespace designer
