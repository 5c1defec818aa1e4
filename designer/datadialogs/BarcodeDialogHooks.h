// The dialogs that the barcode and two-dimensional field pages open ("Advanced...", the
// HIBC and GS1 composers, the symbol information and country dialogs), as calls the page
// is given. The pages live apart from the dialogs; a page built without a dialog (empty
// function) shows its button disabled. Every call answers true only when its dialog ended
// with OK, and changes what it is handed only then.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/label/barcode/BarRecord.h"
#include "engine/label/barcode/HibcRecord.h"

class QWidget;
class CLabel;
class CField;

namespace designer {

// What the HIBC composer works on; the calling page fills it and takes it back after OK.
struct HibcComposition {
  bool codablock = false;         // opened from the Codablock page
  bool newField = false;          // the field is being made
  std::uint16_t barType = 0;      // 101, 102, 108 or 113; the Codablock page gives 0
  std::u16string fieldName;       // the field's name, to find its primary
  CField* field = nullptr;        // the field edited by the barcode page; none from Codablock
  std::uint8_t structureFlags{};  // in/out: kHibcLicForm, kHibcPrimary, kHibcPriSec
  bool keepFormat = false;        // in/out: the variable flags' bit 6
  tagHIBC_Struct record{};        // in/out: the HIBC record
  std::u16string data;            // in/out: the barcode data string
  std::u16string format;          // in/out: its format string
  char dataSource = ' ';          // out: '!' once composed
  std::u16string twoRows;         // out: a concatenation's data string with CR LF after its primary; empty otherwise
};

// The laid-out symbol that an information dialog shows.
struct SymbolInformation {
  enum class Kind { kCodablock, kPdf417, kQrCode } kind = Kind::kQrCode;
  int widthMm10 = 0;  // tenths of a millimetre
  int heightMm10 = 0;
  std::u16string data;      // the encoded data text
  bool structured = false;  // "Structured Data": shown as an ISO/IEC 15434 message
  struct Pdf417Counts {
    std::uint16_t codeWords = 0, checksumWords = 0, dummyWords = 0, columnSymbols = 0;
  };
  std::optional<Pdf417Counts> pdf417;  // PDF417 only
};

struct BarcodeDialogs {
  // Add-On-2/5: the field's name, ">" and the mother field's name when linked.
  std::function<bool(QWidget* parent, CLabel& label, std::u16string& fieldName)> addOn;
  // UPC-A/UPC-E: barType, upcNumberSystemPos, upcCheckDigitPos and options.
  std::function<bool(QWidget* parent, tagLABEL_BARCODE& record)> upcAdvanced;
  std::function<bool(QWidget* parent, std::uint8_t& options)> codabar;
  std::function<bool(QWidget* parent, std::uint8_t& options)> msi;
  // GS1 DataBar: options, separatorHeight, segmentsPerRow, textFontSize.
  std::function<bool(QWidget* parent, tagLABEL_BARCODE& record, bool humanReadable)> dataBar;
  // AI EAN-128: composes the data string and its format string.
  std::function<bool(QWidget* parent, CLabel& label, std::u16string& data, std::u16string& format)> gs1Composer;
  std::function<bool(QWidget* parent, CLabel& label, HibcComposition& composition)> hibcComposer;
  // Shows only.
  std::function<void(QWidget* parent, const SymbolInformation& symbol)> symbolInformation;
  // MaxiCode "Select Country": the row of the postal country table; -1 for none.
  std::function<bool(QWidget* parent, int& countryRow)> postCountry;
};

}  // namespace designer
