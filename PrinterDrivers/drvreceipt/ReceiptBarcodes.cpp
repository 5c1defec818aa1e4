#include "PrinterDrivers/drvreceipt/ReceiptBarcodes.h"

#include <cctype>

#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"

namespace {

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

std::string Code128Character(std::uint8_t c) {
  if (c == '{') return "{{";
  return std::string(1, char(c));
}

constexpr Code128Notation kReceiptCode128{{"{A", "{B", "{C"}, {"{A", "{B", "{C"}, "{S", {"{1", "{2", "{3", "{4"},
                                          true,             Code128Character,   {nullptr, nullptr}};

// The digits before the check digit, or nothing for a text of another length.
std::optional<std::string> Leading(const std::string& text, std::size_t digits) {
  if (!AllDigits(text) || (text.size() != digits && text.size() != digits + 1)) return std::nullopt;
  return text.substr(0, digits);
}

}  // namespace

std::optional<std::string> ExpandUpcE(const std::string& code) {
  if (code.size() != 6 || !AllDigits(code)) return std::nullopt;
  const std::string m = code.substr(0, 5);
  switch (code[5]) {
    case '0': case '1': case '2':
      return "0" + code.substr(0, 2) + code[5] + "0000" + code.substr(2, 3);
    case '3':
      return "0" + code.substr(0, 3) + "00000" + code.substr(3, 2);
    case '4':
      return "0" + code.substr(0, 4) + "00000" + code.substr(4, 1);
    default:
      return "0" + m + "0000" + code[5];
  }
}

char UpcCheckDigit(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  return char('0' + (10 - sum % 10) % 10);
}

std::string ReceiptCode128(const std::vector<Code128Token>& tokens) { return RenderCode128(tokens, kReceiptCode128); }

std::optional<ReceiptBarcode> ReceiptBarcodeFor(int type, const std::string& text,
                                                const std::optional<std::vector<Code128Token>>& code128) {
  std::optional<ReceiptBarcode> out;
  switch (type) {
    case bartype::Codabar: {
      std::string data = text;
      EnsureCodabarStartStop(data);
      out = ReceiptBarcode{'G', data};
      break;
    }
    case bartype::Interleaved25:
    case bartype::Itf14:
      out = ReceiptBarcode{'F', text};
      break;
    case bartype::Ean13:
      if (auto d = Leading(text, 12)) out = ReceiptBarcode{'C', *d};
      break;
    case bartype::Ean8:
      if (auto d = Leading(text, 7)) out = ReceiptBarcode{'D', *d};
      break;
    case bartype::UpcA:
      if (auto d = Leading(text, 11)) out = ReceiptBarcode{'A', *d};
      break;
    case bartype::UpcE: {
      // the UPC-A form with its own check digit
      const std::string six = text.size() >= 7 && text[0] == '0' ? text.substr(1, 6) : text.substr(0, 6);
      if (auto a = ExpandUpcE(six)) out = ReceiptBarcode{'B', *a + UpcCheckDigit(*a)};
      break;
    }
    case bartype::Code93:
      out = ReceiptBarcode{'H', text};
      break;
    case bartype::Code39:
      out = ReceiptBarcode{'E', text};
      break;
    case bartype::Code128:
    case bartype::Ean128:
      if (code128) out = ReceiptBarcode{'I', ReceiptCode128(*code128)};
      break;
    default:
      break;
  }
  if (out && (out->data.empty() || out->data.size() > kReceiptLongestBarcode)) return std::nullopt;
  return out;
}
