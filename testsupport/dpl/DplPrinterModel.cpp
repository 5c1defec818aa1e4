#include "testsupport/dpl/DplPrinterModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

constexpr char kSoh = '\x01', kStx = '\x02';
constexpr std::size_t kHeader = 15;
constexpr std::size_t kLongestData = 255, kLongestPdf417 = 3000, kLongestImageName = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Digits(std::string_view s, std::size_t count) {
  return s.size() == count && std::all_of(s.begin(), s.end(), IsDigit);
}
bool HexDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
int Number(std::string_view s) { return std::atoi(std::string(s).c_str()); }
int Hex(std::string_view s) { return int(std::strtol(std::string(s).c_str(), nullptr, 16)); }
// Width and height multipliers of fonts and images: 1-9, A-Z, a-z (1 to 61 times).
bool Multiplier(char c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Wide and narrow bars of barcodes in dots; 0 asks for the symbology's default.
bool BarWidth(char c) { return c == '0' || Multiplier(c); }
bool Module(char c) { return c >= 'A' && c <= 'Z'; }
// Barcode ids: A-T with the human-readable line, a-z without.
bool BarcodeId(char c) { return (c >= 'A' && c <= 'T') || (c >= 'a' && c <= 'z'); }

}  // namespace

void DplPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void DplPrinterModel::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    if (sohWaiting_) {
      sohWaiting_ = false;
      Immediate(bytes[0]);
      bytes.remove_prefix(1);
      continue;
    }
    // immediate commands act wherever they arrive, inside a command or a record too
    const std::size_t soh = immediateEnabled ? bytes.find(kSoh) : std::string_view::npos;
    pending_.append(bytes.substr(0, soh));
    while (!pending_.empty() && Step()) {
    }
    if (soh == std::string_view::npos) break;
    sohWaiting_ = true;
    bytes.remove_prefix(soh + 1);
  }
}

void DplPrinterModel::Immediate(char c) {
  switch (c) {
    case '#':  // reset: what was being received is lost
      ++resets;
      pending_.clear();
      mode_ = Mode::System;
      format_ = DplPrintedFormat{};
      break;
    case 'C':  // stop and cancel the job
      ++cancels;
      break;
    case 'B':
      ++pauses;
      break;
    case 'D':
      immediateEnabled = false;
      break;
    case 'A':
    case 'a':
    case 'E':
    case 'e':
    case 'F':
      ++statusRequests;
      break;
    default:
      Refuse(std::string("unknown immediate command SOH ") + c);
      break;
  }
}

void DplPrinterModel::Finish() {
  // a last CR waits for no LF
  ending_ = true;
  while (!pending_.empty() && Step()) {
  }
  ending_ = false;
  if (sohWaiting_) Refuse("stream cut short after SOH");
  switch (mode_) {
    case Mode::Format:
      Refuse("stream cut short inside a label format");
      break;
    case Mode::Hex:
    case Mode::Pcx:
      Refuse("stream cut short inside an image download");
      break;
    case Mode::System:
      if (!pending_.empty() && pending_.find_first_not_of("\r\n") != std::string::npos)
        Refuse("stream cut short inside a command: " + pending_.substr(0, 20));
      break;
  }
  pending_.clear();
  mode_ = Mode::System;
}

bool DplPrinterModel::TakeLine(std::string* line) {
  const std::size_t cr = pending_.find('\r');
  if (cr == std::string::npos) return false;
  if (cr + 1 == pending_.size() && !ending_) return false;  // its LF may follow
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
  if (first != kStx) {
    const std::size_t end = pending_.find_first_of("\r\x02", 1);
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
    if (used == pending_.size() && !ending_) return false;  // its LF may follow
    if (used < pending_.size() && pending_[used] == '\n') ++used;
  }
  pending_.erase(0, used);
  return SystemCommand(command);
}

bool DplPrinterModel::SystemCommand(const std::string& c) {
  const std::string_view args = c.empty() ? std::string_view() : std::string_view(c).substr(1);
  auto noArguments = [&] {
    if (!args.empty()) Refuse("STX " + c.substr(0, 1) + " takes no arguments: " + c);
  };
  switch (c.empty() ? 0 : c[0]) {
    case 'L':
      noArguments();
      mode_ = Mode::Format;
      format_ = DplPrintedFormat{};
      formatMetric_ = metric;
      return true;
    case 'm':
    case 'n':
      noArguments();
      metric = c[0] == 'm';
      ++unitCommands;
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
      noArguments();
      sensing = c[0];
      return true;
    case 'q':  // clear a module
    case 'z':  // pack a module
      if (args.size() != 1 || !Module(args[0])) {
        Refuse("module command needs one module letter: " + c);
      } else if (c[0] == 'q') {
        for (auto it = images.begin(); it != images.end();)
          it = it->first[0] == args[0] ? images.erase(it) : std::next(it);
      }
      return true;
    case 'x':  // delete a file: module, type (G image, L format, F font, S scalable font), name
      if (args.size() < 3 || !Module(args[0]) || std::strchr("GLFS", args[1]) == nullptr)
        Refuse("delete needs a module, a file type and a name: " + c);
      else if (args[1] == 'G')
        images.erase(std::string(1, args[0]) + std::string(args.substr(2)));
      return true;
    case 'f':  // form stop: an optional sign and three digits
      if (Digits(args, 3) || (args.size() == 4 && (args[0] == '+' || args[0] == '-') && Digits(args.substr(1), 3)))
        formStop = Number(args);
      else
        Refuse("form stop needs three digits: " + c);
      return true;
    case 'O':
      if (!Digits(args, 4)) Refuse("start of print needs four digits: " + c);
      return true;
    case 'V':
      if (args.size() != 1 || !HexDigits(args)) Refuse("STX V needs one digit 0-F: " + c);
      return true;
    case 'A':  // day of week, month, day, year, hour, minute, day of year
      if (Digits(args, 16) && args[0] >= '1' && args[0] <= '7' && Number(args.substr(1, 2)) >= 1 &&
          Number(args.substr(1, 2)) <= 12 && Number(args.substr(3, 2)) >= 1 && Number(args.substr(3, 2)) <= 31 &&
          Number(args.substr(9, 2)) <= 23 && Number(args.substr(11, 2)) <= 59 && Number(args.substr(13, 3)) <= 366)
        clockSettings.push_back(std::string(args));
      else
        Refuse("clock setting of sixteen digits out of range: " + c);
      return true;
    case 'I':
      return ImageDownload(c);
    case 'F':  // form feed
    case 'G':  // print the last format again
      noArguments();
      return true;
    default:
      Refuse("unknown system command: " + c.substr(0, 20));
      return true;
  }
}

// STX I, module, 'A' for ASCII hex data (omitted: 8-bit), format, name of up to 16
// characters, CR; the data follows.
bool DplPrinterModel::ImageDownload(const std::string& c) {
  if (c.size() < 4 || !Module(c[1])) {
    Refuse("image command needs a module, a format and a name: " + c);
    return true;
  }
  std::size_t at = 2;
  const bool ascii = c[at] == 'A' && std::strchr("FBbIiPp", c[at + 1]) != nullptr && c.size() > 4;
  if (ascii) ++at;
  const char format = c[at];
  const std::string name = c.substr(at + 1);
  if (name.empty() || name.size() > kLongestImageName) {
    Refuse("image name of 1 to 16 characters: " + c);
    return true;
  }
  if (format != 'F' && format != 'P' && format != 'p') {
    Refuse("image format not modelled: " + c);
    return true;
  }
  if ((format == 'P' || format == 'p') && immediateEnabled) {
    // 8-bit data reaches the immediate command interpreter unless SOH D shut it down
    Refuse("8-bit image without SOH D before it: " + c);
  }
  imageName_ = std::string(1, c[1]) + name;
  image_ = DplStoredImage{};
  mode_ = format == 'F' ? Mode::Hex : Mode::Pcx;
  return true;
}

bool DplPrinterModel::HexImage() {
  // hex records begin on the line after their command's CR (and LF)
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
  const std::string_view args = line.empty() ? std::string_view() : std::string_view(line).substr(1);
  if (line.empty()) return true;
  if (line[0] >= '1' && line[0] <= '4' && line.size() >= kHeader) {
    FieldRecord(line);
    return true;
  }
  switch (line[0]) {
    case 'E':
    case 'X':
      if (!args.empty()) Refuse("format end takes no arguments: " + line);
      if (line[0] == 'E') {
        if (format_.quantity == 0) format_.quantity = 1;
        printed.push_back(format_);
      }
      mode_ = Mode::System;
      return true;
    case 'D':
      if (args.size() == 2 && args[0] >= '1' && args[0] <= '3' && args[1] >= '1' && args[1] <= '3') {
        format_.dotWidth = args[0] - '0';
        format_.dotHeight = args[1] - '0';
      } else {
        Refuse("dot size needs two digits 1-3: " + line);
      }
      return true;
    case 'm':
    case 'n':
      if (!args.empty()) Refuse("unit mode takes no arguments: " + line);
      formatMetric_ = line[0] == 'm';
      return true;
    case 'c':
    case ':':
      if (Digits(args, line[0] == 'c' ? 2 : 4))
        format_.cut = Number(args);
      else
        Refuse("cut count of the wrong width: " + line);
      return true;
    case 'H':
      if (Digits(args, 2) && Number(args) <= 30)
        format_.heat = Number(args);
      else
        Refuse("heat needs two digits 00-30: " + line);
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
      if (args.size() != 1 || std::strchr("1235", args[0]) == nullptr) Refuse("format attribute 1, 2, 3 or 5: " + line);
      return true;
    case 'Q':
      if ((Digits(args, 4) || Digits(args, 5)) && Number(args) > 0)
        format_.quantity = Number(args);
      else
        Refuse("quantity needs four or five digits, not 0: " + line);
      return true;
    case '+':
    case '-':
      // the fill character and the amount; it changes the field entered last
      if (args.size() < 2 || args.size() > 3 || !Digits(args.substr(1), args.size() - 1))
        Refuse("increment needs a fill character and one or two digits: " + line);
      else if (format_.fields.empty())
        Refuse("increment without a field before it: " + line);
      return true;
    case '^':
      if (!Digits(args, 2)) Refuse("count-by needs two digits: " + line);
      return true;
    case kStx:
      Refuse("system command inside a label format: " + line.substr(1, 20));
      return true;
    default:
      Refuse("unknown format command: " + line.substr(0, 20));
      return true;
  }
}

// Data: printable bytes; STX T starts the printer's clock codes.
bool DplPrinterModel::FieldData(const std::string& data, bool binary) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c == kStx && i + 1 < data.size() && data[i + 1] == 'T') continue;
    if ((c < 0x20 || c == 0x7F) && !binary) {
      Refuse("control byte " + std::to_string(int(c)) + " in field data");
      return false;
    }
  }
  return true;
}

void DplPrinterModel::FieldRecord(const std::string& r) {
  DplPrintedField f;
  f.rotation = r[0] - '0';
  f.id = r[1];
  f.widthMultiplier = r[2];
  f.heightMultiplier = r[3];
  f.metric = formatMetric_;
  f.data = r.substr(kHeader);
  const std::string_view header(r.data(), kHeader);
  const std::string_view size = header.substr(4, 3);
  if (!Digits(header.substr(7, 4), 4) || !Digits(header.substr(11, 4), 4)) {
    Refuse("row and column need four digits each: " + std::string(header));
    return;
  }
  f.row = Number(header.substr(7, 4));
  f.column = Number(header.substr(11, 4));
  f.size = Digits(size, 3) ? Number(size) : -1;
  if (f.data.empty()) {
    Refuse("field record without data: " + std::string(header));
    return;
  }
  const char id = f.id;
  bool ok = true;
  auto refuse = [&](const std::string& why) {
    Refuse(why + ": " + std::string(header));
    ok = false;
  };
  if (id >= '0' && id <= '8') {
    if (!Multiplier(r[2]) || !Multiplier(r[3])) refuse("font multipliers 1-9, A-Z, a-z");
    if (size != "000") refuse("bitmapped font takes size 000");
  } else if (id == '9') {
    if (!Multiplier(r[2]) || !Multiplier(r[3])) refuse("font multipliers 1-9, A-Z, a-z");
    const bool internal = Digits(size, 3) && f.size <= 99;
    const bool points = size[0] == 'A' && Digits(size.substr(1), 2) && Number(size.substr(1)) >= 4 &&
                        Number(size.substr(1)) <= 72;
    if (!internal && !points) refuse("smooth font size of no internal font");
  } else if (id == 'X') {
    if (r[0] != '1' || r[2] != '1' || r[3] != '1' || size != "000") refuse("graphics header other than 1X11000");
    const std::string& d = f.data;
    const std::string_view v = std::string_view(d).substr(1);
    const bool line = (d[0] == 'l' && Digits(v, 8)) || (d[0] == 'L' && Digits(v, 6));
    const bool box = (d[0] == 'b' && Digits(v, 16)) || (d[0] == 'B' && Digits(v, 12));
    if (!line && !box) refuse("line or box of malformed data " + d.substr(0, 20));
  } else if (id == 'Y') {
    if (r[0] != '1' || size != "000") refuse("image header other than rotation 1 and size 000");
    if (!Multiplier(r[2]) || !Multiplier(r[3])) refuse("image multipliers 1-9, A-Z, a-z");
    if (f.data.size() > kLongestImageName) refuse("image name longer than 16");
    bool held = false;
    for (const auto& [name, image] : images)
      if (name.substr(1) == f.data) held = true;
    if (!held) refuse("recall of an image not held (" + f.data + ")");
  } else if (BarcodeId(id)) {
    if (!BarWidth(r[2]) || !BarWidth(r[3])) refuse("bar widths 0-9, A-Z, a-z");
    if (!Digits(size, 3)) refuse("barcode height needs three digits");
    if ((id == 'I' || id == 'i') && (f.data.size() < 2 || !std::strchr("ABCDabcd", f.data.front()) ||
                                     !std::strchr("ABCDabcd", f.data.back())))
      refuse("Codabar data without start and stop");
  } else {
    refuse("unknown field id");
  }
  if (f.data.size() > (id == 'z' ? kLongestPdf417 : kLongestData)) refuse("field data longer than the printer takes");
  if (maxLength > 0 && !f.metric && f.row > maxLength) refuse("field row beyond the label");
  if (!FieldData(f.data, false)) ok = false;
  if (ok) format_.fields.push_back(std::move(f));
}

}  // namespace testsupport
