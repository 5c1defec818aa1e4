#include "engine/printing/driver/LabelAnswers.h"

#include <algorithm>
#include <array>
#include <string>

#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/Printer.h"

namespace labelanswers {
namespace {
constexpr int kNameChars = 260;

// The driver's name without what follows its first ".". Nothing after the terminator is
// handed on, so the dot is looked for before it alone. A loaded module is named by its file,
// as the printer configurations name it: a driver's own name for itself ("ELTRON") would
// match no configuration, so its labels would find no printer when opened again.
int PrinterName(ILabelDriver& driver, char16_t* buffer) {
  char16_t name[kNameChars + 1] = {};
  const CPrinter* host = driver.Host();
  if (const std::u16string file = host ? host->LoadedDriverName() : std::u16string(); !file.empty())
    std::copy_n(file.begin(), std::min<std::size_t>(file.size(), kNameChars), name);
  else
    driver.PrinterFunction(name, subcode::PrinterName, kNameChars);
  name[kNameChars] = 0;
  char16_t* const end = name + std::char_traits<char16_t>::length(name);
  char16_t* const stop = std::find(name, end, u'.');
  *stop = 0;
  const int length = static_cast<int>(stop - name);
  if (buffer) std::copy(name, stop + 1, buffer);
  return length;
}
}  // namespace

int Answer(ILabelOwnAnswers& label, ILabelDriver& driver, char16_t* buffer, int subCode, std::intptr_t parameter) {
  if (!driver.DriverLoaded()) return 0;
  switch (subCode) {
    case subcode::PrinterName:
      return PrinterName(driver, buffer);
    case subcode::Capabilities: {
      // the kept word needs no window
      PrnWord kept = 0;
      if (CPrinter* host = driver.Host(); host && host->StoredAnswer(subCode, 0, kept)) return static_cast<int>(kept);
      return driver.PrinterFunction(nullptr, subCode, label.MainWindowWord());
    }
    case subcode::Palette: {
      auto* table = reinterpret_cast<const unsigned char**>(buffer ? reinterpret_cast<std::intptr_t>(buffer) : parameter);
      if (const unsigned char* all = label.PrePrintedColours()) {
        if (table) *table = all;
        return 256;
      }
      const int count = driver.PrinterFunction(nullptr, subCode, reinterpret_cast<std::intptr_t>(table));
      if (count == 0) {
        const unsigned char* own = label.NoDriverColours();
        if (table) *table = own;
        return 1;
      }
      return count;
    }
    case subcode::ColourPrinter:
      if (label.PrePrintedColours()) return 1;
      break;
    case subcode::FieldName:
      if (label.FieldNamesBlocked()) return 1;
      break;
    case subcode::PageSide:
      label.PageSideAsked(static_cast<int>(parameter));
      break;
    case subcode::BarcodeRecord: {
      tagOLD_LABEL_BARCODE old{};
      if (!label.KeepBarcodeRecord(buffer, parameter, old)) return driver.PrinterFunction(nullptr, subCode, 0);
      return driver.PrinterFunction(reinterpret_cast<char16_t*>(&old), subCode, sizeof old);
    }
    default:
      break;
  }
  return driver.PrinterFunction(buffer, subCode, parameter);
}

void KeptAnswers::KeepHeld(ILabelDriver& driver, int subCode) {
  const CPrinter* host = driver.Host();
  PrnWord answer = 0;
  if (!host || !host->HeldAnswer(subCode, answer)) return;
  if (host != host_) {
    entries_ = {};
    host_ = host;
    stamp_ = &host->KeptStamp();
  }
  entries_[std::size_t(subCode)] = {host->KeptStamp(), static_cast<int>(answer), subCode == subcode::PageSide};
}

int DriverPalette(ILabelDriver& driver, const unsigned char** table) {
  return driver.PrinterFunction(nullptr, subcode::Palette, reinterpret_cast<std::intptr_t>(table));
}

}  // namespace labelanswers
