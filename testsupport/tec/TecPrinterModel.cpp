#include "testsupport/tec/TecPrinterModel.h"

#include <regex>

namespace testsupport {

namespace {

constexpr char kEsc = 0x1B;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

int Int(const std::string& s) { return s.empty() ? 0 : std::stoi(s); }

// Code 128 data: ">" and a digit stand for a function or code character, ">0" for ">" itself.
bool Code128Text(const std::string& data, std::string* out, std::string* why) {
  out->clear();
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '>') {
      *out += data[i];
      continue;
    }
    if (i + 1 >= data.size()) {
      *why = "Code 128 data ends in '>'";
      return false;
    }
    const char c = data[++i];
    if (c == '0') *out += '>';
    else if (c >= '2' && c <= '8') continue;  // FNC3, FNC2, SHIFT, CODE C, CODE B, CODE A, FNC1
    else if (c >= 64 && c < 96) *out += char(c - 64);
    else {
      *why = std::string("unknown Code 128 control '>") + c + "'";
      return false;
    }
  }
  return true;
}

bool Digits(const std::string& s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The digits an EAN, UPC or add-on type code reads without the check digit the printer adds.
int WpcDigits(char type) {
  switch (type) {
    case '0': return 7;
    case '5': return 12;
    case '6': return 6;
    case 'K': return 11;
    case '7': return 14;
    case '8': return 17;
    case 'G': return 8;
    case 'H': return 11;
    case 'I': return 9;
    case 'J': return 12;
    case 'L': return 13;
    case 'M': return 16;
    default: return -1;
  }
}

// The digits before the add-on of the EAN and UPC-A type codes; -1 for the others.
int MainDigits(char type) {
  switch (type) {
    case '5': case '7': case '8': return 12;
    case '0': case 'G': case 'H': return 7;
    case 'K': case 'L': case 'M': return 11;
    default: return -1;
  }
}

// The modulus 10 check digit of EAN and UPC: weights 3 and 1 from the right.
char Modulus10(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i)
    sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
  return char('0' + (10 - sum % 10) % 10);
}

}  // namespace

void TecPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void TecPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  const std::string start = brace_ ? "{" : std::string(1, kEsc);
  const std::string end = brace_ ? std::string("|}") : std::string("\n\0", 2);
  std::size_t i = 0;
  while (i < pending_.size()) {
    if (pending_[i] == '\r' || pending_[i] == '\n') {
      if (pending_.compare(i, end.size(), end) == 0) {
        // an empty command: only the end
        i += end.size();
        olderOpen_ = false;
        continue;
      }
      if (pending_.size() - i < end.size() && end.compare(0, pending_.size() - i, pending_, i) == 0) break;
      ++i;
      continue;
    }
    if (pending_.compare(i, end.size(), end) == 0) {
      i += end.size();
      olderOpen_ = false;
      continue;
    }
    if (pending_.compare(i, start.size(), start) != 0) {
      if (pending_.size() - i < end.size() && end.compare(0, pending_.size() - i, pending_, i) == 0) break;
      Refuse("a byte outside any command: " + std::to_string(static_cast<unsigned char>(pending_[i])));
      ++i;
      continue;
    }
    const std::size_t body = i + start.size();
    if (family_ == 3 && pending_.compare(body, 3, "SG;") == 0) {
      std::size_t used = 0;
      if (!Graphic(pending_.substr(body), &used)) break;
      i = body + used;
      continue;
    }
    const std::size_t stop = pending_.find(end, body);
    if (stop == std::string::npos) break;
    const std::string text = pending_.substr(body, stop - body);
    i = stop + end.size();
    if (text.find(start) != std::string::npos && text.rfind("D", 0) != 0) {
      Refuse("a command start inside a command: " + text);
      continue;
    }
    Command(text);
  }
  pending_.erase(0, i);
}

void TecPrinterModel::Finish() {
  // the CR LF after the last command's end is no command
  if (pending_.find_first_not_of("\r\n") != std::string::npos) Refuse("the stream ends inside a command");
  pending_.clear();
}

// The hex-mode graphic: its header, (width + 7) / 8 bytes a row, then the command end.
bool TecPrinterModel::Graphic(const std::string& text, std::size_t* used) {
  static const std::regex header(R"(^SG;(\d{4}),(\d{4,5}),(\d{4}),(\d{4,5}),([0-7]),)");
  std::smatch m;
  const std::size_t headerEnd = [&] {
    std::size_t commas = 0;
    for (std::size_t k = 0; k < text.size() && k < 40; ++k)
      if (text[k] == ',' && ++commas == 5) return k + 1;
    return std::string::npos;
  }();
  if (headerEnd == std::string::npos) {
    if (text.size() < 40) return false;
    Refuse("a graphic command without its parameters");
    *used = 1;
    return true;
  }
  const std::string head = text.substr(0, headerEnd);
  if (!std::regex_search(head, m, header) || (m[5] != "1" && m[5] != "5")) {
    Refuse("a malformed graphic command: " + head);
    *used = headerEnd;
    return true;
  }
  TecPicture p;
  p.x = Int(m[1]), p.y = Int(m[2]), p.width = Int(m[3]), p.rows = Int(m[4]);
  p.mode = m[5].str()[0];
  const std::size_t rowBytes = std::size_t((p.width + 7) / 8);
  const std::size_t count = rowBytes * std::size_t(p.rows);
  const std::string end = brace_ ? std::string("|}") : std::string("\n\0", 2);
  if (text.size() < headerEnd + count + end.size()) return false;
  p.bytes.assign(text.begin() + std::ptrdiff_t(headerEnd), text.begin() + std::ptrdiff_t(headerEnd + count));
  p.ink.assign(std::size_t(p.rows), std::vector<bool>(std::size_t(p.width)));
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x)
      p.ink[std::size_t(y)][std::size_t(x)] = (p.bytes[std::size_t(y) * rowBytes + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
  if (text.compare(headerEnd + count, end.size(), end) != 0) Refuse("graphic data longer than its width and height");
  commands.push_back(head);
  pictures_.push_back(std::move(p));
  *used = headerEnd + count + end.size();
  return true;
}

TecPrintedLabel TecPrinterModel::Current() const {
  TecPrintedLabel label;
  label.pitch = pitch, label.width = width, label.length = length;
  for (const auto& [number, f] : textFormats) {
    auto d = textData_.find(number);
    if (d == textData_.end()) continue;
    label.fields.push_back({f.command, number, f.x, f.y, f.parameters, d->second});
  }
  for (const auto& [number, f] : barcodeFormats) {
    auto d = barcodeData_.find(number);
    if (d == barcodeData_.end()) continue;
    label.fields.push_back({f.command, number, f.x, f.y, f.parameters, d->second});
    if (auto symbol = barcodeSymbol_.find(number); symbol != barcodeSymbol_.end()) label.fields.back().symbol = symbol->second;
  }
  label.pictures = pictures_;
  label.areas = areas_;
  return label;
}

void TecPrinterModel::Issue(const std::string& text) {
  TecPrintedLabel label = Current();
  label.issue = text;
  static const std::regex issue3(R"(^XS;I,(\d{4}),(\d{3})([0-4])([CDE])([0-9A-F])([0-2])([0-3])([01])$)");
  static const std::regex older(R"(^XS;[IU]C?,(\d{3,4}),.*$)");
  std::smatch m;
  if (family_ == 3 ? std::regex_match(text, m, issue3) : std::regex_match(text, m, older)) {
    label.copies = Int(m[1]);
    if (family_ == 3) label.cutInterval = Int(m[2]);
    printed.push_back(std::move(label));
  } else {
    Refuse("a malformed issue command: " + text);
  }
}

void TecPrinterModel::Command(const std::string& text) {
  commands.push_back(text);
  if (family_ != 3) {
    Older(text);
    return;
  }
  static const std::regex size(R"(^D(\d{4}),(\d{4}),(\d{4,5})$)");
  static const std::regex ax(R"(^AX;[+-]\d{3},[+-]\d{3},[+-]\d{2}$)");
  static const std::regex ay(R"(^AY;[+-]\d{2},[01]$)");
  static const std::regex pc(
      R"(^PC(\d{2,3});(\d{4}),(\d{4,5}),([1-9]|\d{2}),([1-9]|\d{2}),([A-Za-z0-9]{1,2})(,[+-]\d{2})?,(00|11|22|33),([BWFC])(,J\d{4})?(,[+-]\d{10})?$)");
  static const std::regex pv(
      R"(^PV(\d{2});(\d{4}),(\d{4,5}),(\d{4}),(\d{4}),([ABEFG])(,[+-]\d{3})?,(00|11|22|33),([BWFC])(,[+-]\d{10})?$)");
  static const std::regex xbShort(
      R"(^XB(\d{2});(\d{4}),(\d{4,5}),([05-9ACG-N]),([0-9]),(\d{2}),([0-3]),(\d{4})(,[+-]\d{10},\d{3},[01],\d{2})?$)");
  static const std::regex xbLong(
      R"(^XB(\d{2});(\d{4}),(\d{4,5}),([1-4BO]),([0-9]),(\d{2}),(\d{2}),(\d{2}),(\d{2}),(\d{2}),([0-3]),(\d{4})(,[+-]\d{10},[01],\d{2})?(,[TPN])?$)");
  static const std::regex data(R"(^(RC|RV|RB)(\d{2,3});(.*)$)");
  static const std::regex xr(R"(^XR;(\d{4}),(\d{4,5}),(\d{4}),(\d{4,5}),([AB])$)");
  static const std::regex feed(R"(^U[12];\d{4}$)");
  std::smatch m;
  if (text == "C") {
    textData_.clear(), barcodeData_.clear(), barcodeSymbol_.clear(), pictures_.clear(), areas_.clear();
  } else if (std::regex_match(text, m, size)) {
    pitch = Int(m[1]), width = Int(m[2]), length = Int(m[3]);
    if (pitch < length) Refuse("a label pitch below its length: " + text);
  } else if (std::regex_match(text, m, ay)) {
    darkness = text;
  } else if (std::regex_match(text, ax) || std::regex_match(text, feed) || text == "WR") {
  } else if (std::regex_match(text, m, pc) || std::regex_match(text, m, pv)) {
    const int number = Int(m[1]);
    const bool outline = text[1] == 'V';
    if (number > (outline ? 99 : 199)) Refuse("a character string number out of range: " + text);
    if (outline) {
      const int w = Int(m[4]), h = Int(m[5]);
      if (w < 20 || w > 850 || h < 20 || h > 850) Refuse("an outline character size out of range: " + text);
    }
    TecFormat f{text.substr(0, 2), Int(m[2]), Int(m[3]), Split(text.substr(text.find(';') + 1))};
    textFormats[number] = f;
  } else if (std::regex_match(text, m, xbShort) || std::regex_match(text, m, xbLong)) {
    const int number = Int(m[1]);
    const bool wpc = m.size() == 10;
    if (number > 31) Refuse("a barcode number out of range: " + text);
    const int narrow = Int(m[6]);
    if (narrow < 1 || narrow > (wpc ? 15 : 99)) Refuse("a barcode module width out of range: " + text);
    if (!wpc && std::string("12").find(m[4].str()) != std::string::npos && m[10] != "00")
      Refuse("MSI and ITF take a character space of 00: " + text);
    const int height = Int(m[wpc ? 8 : 12]);
    if (height > 1000) Refuse("a barcode height out of range: " + text);
    barcodeFormats[number] = TecFormat{"XB", Int(m[2]), Int(m[3]), Split(text.substr(text.find(';') + 1))};
  } else if (std::regex_match(text, m, data)) {
    const std::string kind = m[1];
    const int number = Int(m[2]);
    const std::string value = m[3];
    if (kind == "RB") {
      auto f = barcodeFormats.find(number);
      if (f == barcodeFormats.end()) {
        Refuse("barcode data without a format: " + text);
        return;
      }
      const char type = f->second.parameters[2][0];
      std::string why;
      std::string decoded = value;
      if ((type == '9' || type == 'A' || type == 'N') && !Code128Text(value, &decoded, &why)) Refuse(why);
      const int digits = WpcDigits(type);
      if (digits >= 0 && !Digits(value, std::size_t(digits))) Refuse("EAN/UPC data of the wrong length: " + text);
      barcodeData_[number] = decoded;
      // check digit code 3: the printer attaches the check digit to the main part
      const int main = MainDigits(type);
      if (main >= 0 && f->second.parameters[3] == "3" && int(value.size()) >= main)
        barcodeSymbol_[number] = value.substr(0, std::size_t(main)) + Modulus10(value.substr(0, std::size_t(main))) +
                                 value.substr(std::size_t(main));
    } else {
      auto f = textFormats.find(number);
      if (f == textFormats.end() || (f->second.command == "PV") != (kind == "RV")) {
        Refuse("text data without a format: " + text);
        return;
      }
      if (value.size() > 255) Refuse("text data longer than 255 characters");
      textData_[number] = value;
    }
  } else if (std::regex_match(text, m, xr)) {
    areas_.push_back(text);
  } else if (text.rfind("XS;", 0) == 0) {
    Issue(text);
  } else {
    Refuse("an unknown or malformed command: " + text);
  }
}

// The older families: the same framing, formats and data by number, nibble graphics.
void TecPrinterModel::Older(const std::string& text) {
  static const std::regex size(R"(^D(\d{4})(\n\x1B|\|\{)E0000(,1)?$)");
  static const std::regex lw(R"(^LW;\d{4}$)");
  static const std::regex ax(R"(^AX;D\d{4}(,I0000)?$)");
  static const std::regex ay(R"(^AY;([+-]\d{2},[01]|[ID]\d{2})$)");
  static const std::regex format(R"(^(PC|PV)(\d{2});(\d{4}),(\d{4}),.*$)");
  static const std::regex bar(R"(^(XNB|PB)(\d{2});(\d{4}),(\d{4}),.*$)");
  static const std::regex data(R"(^(RC|rC|RV|RB)(\d{2});(.*)$)");
  static const std::regex xr(R"(^XR;(\d{4}),(\d{4}),(\d{4}),(\d{4}),([AC])$)");
  static const std::regex first(R"(^SG0;(\d{4}),(\d{4}),(\d{2,3}),(\d{3}),(A,[XY],)?([0-?]*)$)");
  static const std::regex next(R"(^SG1;([0-?]*)$)");
  // the issue of the B-30/B-65 language: the copies after a line feed, then "i" prints
  static const std::regex copies(R"(^rC01;\n(\d{3}),(\d{3}),[01]\d{3}C\d\d0$)");
  std::smatch m;
  auto rows = [&](const std::string& nibbles) {
    const std::size_t rowBytes = std::size_t((older_.width + 7) / 8);
    if (nibbles.size() != rowBytes * 2) {
      Refuse("a graphic row of the wrong length");
      return;
    }
    std::vector<bool> row(std::size_t(older_.width));
    for (std::size_t b = 0; b < rowBytes; ++b) {
      const int v = ((nibbles[2 * b] - 0x30) << 4) | (nibbles[2 * b + 1] - 0x30);
      for (int k = 0; k < 8 && int(b) * 8 + k < older_.width; ++k) row[b * 8 + std::size_t(k)] = (v >> (7 - k)) & 1;
    }
    pictures_.back().ink.push_back(row);
    pictures_.back().rows = int(pictures_.back().ink.size());
  };
  if (std::regex_match(text, size) || std::regex_match(text, lw) || std::regex_match(text, ax) || text == "C" ||
      text == "C;2" || text == "WR" || text == "Q1" || text == "Q2" || (text == "i" && issueCopies_ == 0)) {
    if (text == "C" || text == "C;2") textData_.clear(), barcodeData_.clear(), barcodeSymbol_.clear(), pictures_.clear(), areas_.clear();
  } else if (std::regex_match(text, m, ay)) {
    darkness = text;
  } else if (std::regex_match(text, m, format)) {
    textFormats[Int(m[2])] = TecFormat{m[1], Int(m[3]), Int(m[4]), Split(text.substr(text.find(';') + 1))};
  } else if (std::regex_match(text, m, bar)) {
    barcodeFormats[Int(m[2])] = TecFormat{m[1], Int(m[3]), Int(m[4]), Split(text.substr(text.find(';') + 1))};
  } else if (std::regex_match(text, m, data)) {
    const std::string kind = m[1];
    const int number = Int(m[2]);
    auto& formats = kind == "RB" ? barcodeFormats : textFormats;
    if (!formats.count(number)) {
      Refuse("data without a format: " + text);
      return;
    }
    (kind == "RB" ? barcodeData_ : textData_)[number] = m[3];
  } else if (std::regex_match(text, m, xr)) {
    areas_.push_back(text);
  } else if (std::regex_match(text, m, first)) {
    older_ = TecPicture{};
    older_.x = Int(m[1]), older_.y = Int(m[2]), older_.width = Int(m[4]) * 8;
    pictures_.push_back(older_);
    olderOpen_ = true;
    rows(m[6]);
  } else if (std::regex_match(text, m, next)) {
    if (pictures_.empty()) Refuse("a graphic row without its graphic");
    else rows(m[1]);
  } else if (text.rfind("XS;", 0) == 0) {
    Issue(text);
  } else if (std::regex_match(text, m, copies)) {
    issueCopies_ = Int(m[1]);
  } else if (text == "i" && issueCopies_ > 0) {
    TecPrintedLabel label = Current();
    label.issue = "i";
    label.copies = issueCopies_;
    issueCopies_ = 0;
    printed.push_back(std::move(label));
  } else if (text.rfind("U1;", 0) == 0 || text.rfind("U2;", 0) == 0 || text.rfind("T", 0) == 0) {
  } else {
    Refuse("an unknown or malformed command: " + text);
  }
}

}  // namespace testsupport
