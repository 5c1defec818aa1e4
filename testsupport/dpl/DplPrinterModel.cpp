#include "testsupport/dpl/DplPrinterModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

constexpr char kSoh = '\x01', kStx = '\x02';

bool Digits(std::string_view s, std::size_t count) {
  return s.size() == count && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool HexDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
int Number(std::string_view s) { return std::atoi(std::string(s).c_str()); }
int Hex(std::string_view s) { return int(std::strtol(std::string(s).c_str(), nullptr, 16)); }
bool Multiplier(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'O'); }
bool Module(char c) { return c >= 'A' && c <= 'Z'; }

// The barcode ids of the symbologies the printer draws, upper case (with the text line)
// and lower case (without).
bool BarcodeId(char c) {
  static const std::string_view kIds = "ABCDEFGIKMNO";
  return kIds.find(char(std::toupper(static_cast<unsigned char>(c)))) != std::string_view::npos;
}

// Code 128 data: a subset letter first, '&' escapes of the function and switch codes.
bool Code128Data(std::string_view d) {
  if (d.empty() || (d[0] != 'A' && d[0] != 'B' && d[0] != 'C')) return false;
  for (std::size_t i = 1; i < d.size(); ++i) {
    if (d[i] != '&') continue;
    if (i + 1 >= d.size() || std::string_view("ABCDEFG&").find(d[i + 1]) == std::string_view::npos) return false;
    ++i;
  }
  return true;
}

}  // namespace

void DplPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void DplPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  while (!pending_.empty() && Step()) {
  }
}

bool DplPrinterModel::TakeLine(std::string* line) {
  const std::size_t cr = pending_.find('\r');
  if (cr == std::string::npos) return false;
  // a lone CR that may yet be followed by its LF waits
  if (cr + 1 == pending_.size() && mode_ != Mode::System) return false;
  *line = pending_.substr(0, cr);
  std::size_t used = cr + 1;
  if (used < pending_.size() && pending_[used] == '\n') ++used;
  pending_.erase(0, used);
  return true;
}

bool DplPrinterModel::Step() {
  switch (mode_) {
    case Mode::Hex:
      return HexImage();
    case Mode::Pcx:
      return PcxImage();
    case Mode::Format: {
      std::string line;
      if (!TakeLine(&line)) return false;
      return FormatLine(line);
    }
    case Mode::System:
      break;
  }
  const char first = pending_[0];
  if (first == '\r' || first == '\n') {
    pending_.erase(0, 1);
    return true;
  }
  if (first == kSoh) {
    if (pending_.size() < 2) return false;
    if (std::string_view("#ABCDEFHIJKVe").find(pending_[1]) == std::string_view::npos)
      Refuse(std::string("unknown immediate command SOH ") + pending_[1]);
    pending_.erase(0, 2);
    return true;
  }
  if (first != kStx) {
    const std::size_t end = pending_.find_first_of("\r\x01\x02", 1);
    Refuse("bytes outside a command: " + pending_.substr(0, std::min<std::size_t>(end, 20)));
    pending_.erase(0, end == std::string::npos ? pending_.size() : end);
    return true;
  }
  const std::size_t cr = pending_.find('\r');
  if (cr == std::string::npos) return false;
  const std::string command = pending_.substr(1, cr - 1);
  // an image's data follows its command's CR at once: a PCX file begins with 0x0A
  std::size_t used = cr + 1;
  if (command.empty() || command[0] != 'I') {
    if (used == pending_.size()) return false;  // its LF may follow
    if (pending_[used] == '\n') ++used;
  }
  pending_.erase(0, used);
  return SystemCommand(command);
}

bool DplPrinterModel::SystemCommand(const std::string& c) {
  const std::string_view args = c.empty() ? std::string_view() : std::string_view(c).substr(1);
  switch (c.empty() ? 0 : c[0]) {
    case 'L':
      if (!args.empty()) Refuse("STX L with arguments: " + c);
      mode_ = Mode::Format;
      format_ = DplPrintedFormat{};
      return true;
    case 'M':
      if (Digits(args, 4))
        maxLength = Number(args);
      else
        Refuse("STX M needs four digits: " + c);
      return true;
    case 'c':
      if (Digits(args, 4))
        continuousLength = Number(args);
      else
        Refuse("STX c needs four digits: " + c);
      return true;
    case 'e':
    case 'r':
      if (!args.empty()) Refuse("sensing with arguments: " + c);
      sensing = c[0];
      return true;
    case 'q':
    case 'z':
      if (args.size() != 1 || !Module(args[0])) {
        Refuse("module command needs a module letter: " + c);
      } else if (c[0] == 'q') {
        for (auto it = images.begin(); it != images.end();)
          it = it->first[0] == args[0] ? images.erase(it) : std::next(it);
      }
      return true;
    case 'x':
      if (args.size() < 3 || !Module(args[0]))
        Refuse("delete needs a module, a type and a name: " + c);
      else
        images.erase(std::string(1, args[0]) + std::string(args.substr(2)));
      return true;
    case 'f':
      if (Digits(args, 3))
        formStop = Number(args);
      else
        Refuse("form stop needs three digits: " + c);
      return true;
    case 'O':
      if (!Digits(args, 4)) Refuse("start of print needs four digits: " + c);
      return true;
    case 'V':
      if (args != "0" && args != "1") Refuse("STX V needs 0 or 1: " + c);
      return true;
    case 'A':
      if (Digits(args, 16))
        clockSettings.push_back(std::string(args));
      else
        Refuse("clock setting needs sixteen digits: " + c);
      return true;
    case 'I':
      return ImageDownload(c);
    default:
      Refuse("unknown system command: " + c);
      return true;
  }
}

bool DplPrinterModel::ImageDownload(const std::string& c) {
  if (c.size() < 4 || !Module(c[1])) {
    Refuse("image command needs a module, a format and a name: " + c);
    return true;
  }
  std::size_t at = 2;
  if (c[at] == 'A' && (c[at + 1] == 'F' || c[at + 1] == 'P')) ++at;  // the 7-bit flag
  const char format = c[at];
  const std::string name = c.substr(at + 1);
  if (name.empty() || (format != 'F' && format != 'P')) {
    Refuse("image command of an unknown format: " + c);
    return true;
  }
  imageName_ = std::string(1, c[1]) + name;
  image_ = DplStoredImage{};
  mode_ = format == 'F' ? Mode::Hex : Mode::Pcx;
  return true;
}

bool DplPrinterModel::HexImage() {
  // hex records begin on the line after their command's CR LF
  if (pending_[0] == '\n') {
    pending_.erase(0, 1);
    return true;
  }
  std::string line;
  if (!TakeLine(&line)) return false;
  if (line == "FFFF") {
    std::reverse(image_.ink.begin(), image_.ink.end());  // the records come from the lowest row up
    image_.rows = int(image_.ink.size());
    images[imageName_] = image_;
    mode_ = Mode::System;
    return true;
  }
  if (line.size() == 8 && line.rfind("0000FF", 0) == 0 && HexDigits(line.substr(6))) {
    if (image_.ink.empty()) {
      Refuse("a repeat before any image row");
    } else {
      const std::vector<bool> row = image_.ink.back();
      for (int i = 0; i < Hex(line.substr(6)); ++i) image_.ink.push_back(row);
    }
    return true;
  }
  if (line.size() >= 4 && line.rfind("80", 0) == 0 && HexDigits(line)) {
    const int count = Hex(line.substr(2, 2));
    if (int(line.size()) != 4 + 2 * count) {
      Refuse("image row of " + std::to_string(count) + " bytes holds " + std::to_string((line.size() - 4) / 2));
      return true;
    }
    std::vector<bool> row;
    for (int i = 0; i < count; ++i) {
      const int byte = Hex(line.substr(std::size_t(4 + 2 * i), 2));
      for (int bit = 7; bit >= 0; --bit) row.push_back((byte >> bit) & 1);
    }
    image_.width = std::max(image_.width, int(row.size()));
    image_.ink.push_back(std::move(row));
    return true;
  }
  Refuse("malformed image record: " + line.substr(0, 20));
  mode_ = Mode::System;
  return true;
}

bool DplPrinterModel::PcxImage() {
  if (pending_.size() < 128) return false;
  const auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
  const auto u16 = [&](std::size_t i) { return int(u8(i) | (u8(i + 1) << 8)); };
  if (u8(0) != 0x0A || u8(2) != 1 || u8(3) != 1 || u8(65) != 1) {
    Refuse("not a one-bit run-length PCX file");
    pending_.erase(0, 128);
    mode_ = Mode::System;
    return true;
  }
  const int width = u16(8) - u16(4) + 1, rows = u16(10) - u16(6) + 1, lineBytes = u16(66);
  if (width <= 0 || rows <= 0 || lineBytes * 8 < width) {
    Refuse("PCX header of impossible sizes");
    pending_.erase(0, 128);
    mode_ = Mode::System;
    return true;
  }
  std::vector<unsigned char> bytes;
  const std::size_t total = std::size_t(lineBytes) * std::size_t(rows);
  std::size_t i = 128;
  while (bytes.size() < total) {
    if (i >= pending_.size()) return false;
    const unsigned char b = u8(i);
    if (b >= 0xC0) {
      if (i + 1 >= pending_.size()) return false;
      bytes.insert(bytes.end(), b & 0x3F, u8(i + 1));
      i += 2;
    } else {
      bytes.push_back(b);
      ++i;
    }
  }
  if (bytes.size() != total) Refuse("a PCX run crosses the end of the picture");
  pending_.erase(0, i);
  DplStoredImage image;
  image.width = width;
  image.rows = rows;
  for (int y = 0; y < rows; ++y) {
    std::vector<bool> row;
    for (int x = 0; x < width; ++x)
      row.push_back(!((bytes[std::size_t(y * lineBytes + x / 8)] >> (7 - x % 8)) & 1));  // 0 is black
    image.ink.push_back(std::move(row));
  }
  images[imageName_] = std::move(image);
  mode_ = Mode::System;
  return true;
}

bool DplPrinterModel::FormatLine(const std::string& line) {
  if (!record_.empty()) {
    const std::string record = std::move(record_);
    record_.clear();
    return FieldRecord(record, line);
  }
  const std::string_view args = line.empty() ? std::string_view() : std::string_view(line).substr(1);
  if (line == "E") {
    if (format_.quantity == 0) format_.quantity = 1;
    printed.push_back(format_);
    mode_ = Mode::System;
    return true;
  }
  if (line.empty()) return true;
  switch (line[0]) {
    case 'D':
      if (args.size() == 2 && args[0] >= '1' && args[0] <= '3' && args[1] >= '1' && args[1] <= '3') {
        format_.dotWidth = args[0] - '0';
        format_.dotHeight = args[1] - '0';
      } else {
        Refuse("dot size needs two digits 1-3: " + line);
      }
      return true;
    case 'c':
    case ':':
      if (Digits(args, line[0] == 'c' ? 2 : 4))
        format_.cut = Number(args);
      else
        Refuse("cut count of the wrong width: " + line);
      return true;
    case 'H':
      if (Digits(args, 2))
        format_.heat = Number(args);
      else
        Refuse("heat needs two digits: " + line);
      return true;
    case 'P':
    case 'S':
      if (args.size() == 1 && args[0] >= 'A' && args[0] <= 'Z') {
        if (line[0] == 'P') format_.speed = args[0];
      } else {
        Refuse("speed needs one letter: " + line);
      }
      return true;
    case 'A':
      if (args.size() != 1 || args[0] < '1' || args[0] > '5') Refuse("format attribute needs 1-5: " + line);
      return true;
    case 'Q':
      if (Digits(args, 4) && Number(args) > 0)
        format_.quantity = Number(args);
      else
        Refuse("quantity needs four digits, not 0: " + line);
      return true;
    case '+':
    case '-':
      if (!Digits(args, args.size()) || args.empty()) Refuse("increment needs digits: " + line);
      return true;
    case '^':
      if (!Digits(args, 2)) Refuse("count-by needs two digits: " + line);
      return true;
    default:
      break;
  }
  if (line.size() == 15 && line[0] >= '1' && line[0] <= '4') {
    record_ = line;
    return true;
  }
  Refuse("unknown format command: " + line.substr(0, 20));
  return true;
}

bool DplPrinterModel::FieldRecord(const std::string& r, const std::string& data) {
  DplPrintedField f;
  f.rotation = r[0] - '0';
  f.id = r[1];
  f.widthMultiplier = r[2];
  f.heightMultiplier = r[3];
  f.data = data;
  if (!Multiplier(r[2]) || !Multiplier(r[3]) || !Digits(std::string_view(r).substr(4, 3), 3) ||
      !Digits(std::string_view(r).substr(7, 4), 4) || !Digits(std::string_view(r).substr(11, 4), 4)) {
    Refuse("unreadable field record: " + r);
    return true;
  }
  f.size = Number(r.substr(4, 3));
  f.row = Number(r.substr(7, 4));
  f.column = Number(r.substr(11, 4));
  if (maxLength > 0 && f.row > maxLength) Refuse("field row beyond the label: " + r);
  const char id = f.id;
  if (id >= '0' && id <= '9') {
    if (data.empty()) Refuse("text field without data: " + r);
    if ((id == '9') != (f.size > 0)) Refuse("size of a font it does not fit: " + r);
  } else if (id == 'X') {
    const bool line = data.size() == 9 && data[0] == 'l' && Digits(std::string_view(data).substr(1), 8);
    const bool box = data.size() == 17 && data[0] == 'b' && Digits(std::string_view(data).substr(1), 16);
    if (!line && !box) Refuse("line or box of malformed data: " + data);
  } else if (id == 'Y') {
    bool held = false;
    for (const auto& [name, image] : images)
      if (name.substr(1) == data) held = true;
    if (!held) Refuse("recall of an image not held: " + data);
  } else if (BarcodeId(id)) {
    if (data.empty()) Refuse("barcode without data: " + r);
    if ((id == 'E' || id == 'e') && !Code128Data(data)) Refuse("Code 128 data the printer cannot read: " + data);
    if ((id == 'I' || id == 'i') &&
        (data.size() < 2 || !std::strchr("ABCD", data.front()) || !std::strchr("ABCD", data.back())))
      Refuse("Codabar data without start and stop: " + data);
  } else {
    Refuse("unknown field id: " + r);
    return true;
  }
  format_.fields.push_back(std::move(f));
  return true;
}

}  // namespace testsupport
