#include "PrinterDrivers/svcconsole/PanelFonts.h"

#include <algorithm>
#include <string_view>

#include "PrinterDrivers/svcconsole/PanelReply.h"

namespace svc {

namespace {

std::string Underscored(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  for (char& c : text)
    if (c == ' ' || c == ',') c = '_';
  return text;
}

}  // namespace

std::string FontShortName(const std::string& family, bool bold, bool italic) {
  std::string name = std::string(bold ? "B" : "") + (italic ? "I" : "") + (bold || italic ? "_" : "") + family;
  return Underscored(name, kFontShortName);
}

std::string FontPrinterName(const std::string& family) { return Underscored(family, kFontPrinterName); }

std::vector<PrinterFont> ParsePrinterFonts(const std::string& reply) {
  std::vector<PrinterFont> fonts;
  const std::size_t open = reply.find('<');
  if (open == std::string::npos) return fonts;
  std::string_view body(reply);
  body = body.substr(open + 1);
  body = body.substr(0, std::min(body.find('>'), body.size()));
  std::size_t pos = 0;
  const std::optional<int> count = ParseNumber(ReadToken(body, &pos, ','));
  for (int i = 0; count && i < *count && pos < body.size(); ++i) {
    PrinterFont font;
    font.name = ReadToken(body, &pos, ',');
    font.shortName = ReadToken(body, &pos, ',');
    fonts.push_back(std::move(font));
  }
  return fonts;
}

long ParseFreeFontMemory(const std::string& reply) {
  const std::size_t open = reply.find('<');
  if (open == std::string::npos) return 0;
  return ParseNumber(reply.substr(open + 1, reply.find('>', open) - open - 1)).value_or(0);
}

}  // namespace svc
