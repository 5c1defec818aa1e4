#include "testsupport/escpos/EscPosPrinterModel.h"

namespace testsupport {

namespace {

constexpr unsigned char kEsc = 27, kGs = 29, kFf = 12, kLf = 10, kCr = 13;
constexpr int kLargestFactor = 8;

int Word(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}
int Byte(const std::string& s, std::size_t at) { return static_cast<unsigned char>(s[at]); }
// Parameters given as 0-n or as the digits '0'-'n'.
int Choice(int value) { return value >= '0' && value <= '9' ? value - '0' : value; }

}  // namespace

void EscPosPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

bool EscPosPrinterModel::InPage(const std::string& name) {
  if (!pageMode) Refuse(name + " outside page mode");
  return pageMode;
}

void EscPosPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t at = 0;
  while (at < pending_.size()) {
    std::size_t next = at;
    if (!Step(pending_, &next)) break;
    at = next;
  }
  pending_.erase(0, at);
}

void EscPosPrinterModel::Finish() {
  if (!pending_.empty()) Refuse("command cut short: " + std::to_string(pending_.size()) + " bytes");
  if (pageMode && !bufferEmpty_) Refuse("a page left unprinted in page mode");
  pending_.clear();
}

// One command or text run from *at; false when its bytes have not all come.
bool EscPosPrinterModel::Step(const std::string& s, std::size_t* at) {
  const std::size_t i = *at;
  const auto need = [&](std::size_t n) { return i + n <= s.size(); };
  const int c = Byte(s, i);
  if (c == kEsc || c == kGs) {
    if (!need(2)) return false;
    const char f = s[i + 1];
    const std::string name = std::string(c == kEsc ? "ESC " : "GS ") + (f == kFf ? std::string("FF") : std::string(1, f));
    std::size_t used = 2;
    auto params = [&](std::size_t n) { return need(2 + n); };
    if (c == kEsc) {
      switch (f) {
        case 'L':
          pageMode = true;
          page_ = EscPosPage{};
          bufferEmpty_ = true;
          x_ = y_ = 0;
          break;
        case 'S':
          pageMode = false;
          break;
        case '@':
          pageMode = false;
          mode_ = 0, widthFactor_ = heightFactor_ = 1, bold_ = fontC_ = underline_ = false;
          break;
        case 'W':
          if (!params(8)) return false;
          used += 8;
          if (InPage(name)) {
            page_.areaX = Word(s, i + 2), page_.areaY = Word(s, i + 4);
            page_.areaWidth = Word(s, i + 6), page_.areaHeight = Word(s, i + 8);
            if (page_.areaWidth == 0 || page_.areaHeight == 0) Refuse("ESC W with an empty area");
          }
          break;
        case 'T': {
          if (!params(1)) return false;
          used += 1;
          const int n = Choice(Byte(s, i + 2));
          if (InPage(name)) {
            if (n > 3) Refuse("ESC T out of range");
            direction_ = char(n);
          }
          break;
        }
        case '$':
          if (!params(2)) return false;
          used += 2;
          x_ = Word(s, i + 2);
          if (pageMode && x_ > page_.areaWidth) Refuse("ESC $ beyond the print area: " + std::to_string(x_));
          break;
        case '!':
          if (!params(1)) return false;
          used += 1;
          mode_ = Byte(s, i + 2);
          break;
        case 'E':
          if (!params(1)) return false;
          used += 1;
          bold_ = (Byte(s, i + 2) & 1) != 0;
          break;
        case 'G':
          if (!params(1)) return false;
          used += 1;
          page_.doubleStrike = (Byte(s, i + 2) & 1) != 0;
          break;
        case '-':
        case 'M': {
          if (!params(1)) return false;
          used += 1;
          const int n = Choice(Byte(s, i + 2));
          if (n > 2) Refuse(name + " out of range");
          if (f == 'M') fontC_ = n == 2;
          else underline_ = n != 0;
          break;
        }
        case kFf:
          if (InPage(name)) {
            printed.push_back(page_);
          }
          break;
        default:
          Refuse("unknown command " + name);
          break;
      }
    } else {
      switch (f) {
        case 'P':
          if (!params(2)) return false;
          used += 2;
          page_.motionX = Byte(s, i + 2), page_.motionY = Byte(s, i + 3);
          break;
        case '$':
          if (!params(2)) return false;
          used += 2;
          if (InPage(name)) {
            y_ = Word(s, i + 2);
            if (y_ > page_.areaHeight) Refuse("GS $ beyond the print area: " + std::to_string(y_));
          }
          break;
        case '!': {
          if (!params(1)) return false;
          used += 1;
          const int n = Byte(s, i + 2);
          widthFactor_ = (n >> 4) + 1, heightFactor_ = (n & 15) + 1;
          if (widthFactor_ > kLargestFactor || heightFactor_ > kLargestFactor) Refuse("GS ! out of range");
          break;
        }
        case 'w':
          if (!params(1)) return false;
          used += 1;
          module_ = Byte(s, i + 2);
          if (module_ < 1 || module_ > 6) Refuse("GS w out of range");
          break;
        case 'h':
          if (!params(1)) return false;
          used += 1;
          height_ = Byte(s, i + 2);
          if (height_ < 1) Refuse("GS h out of range");
          break;
        case 'f':
          if (!params(1)) return false;
          used += 1;
          break;
        case 'H':
          if (!params(1)) return false;
          used += 1;
          hri_ = Choice(Byte(s, i + 2));
          if (hri_ > 3) Refuse("GS H out of range");
          break;
        case 'k': {
          if (!params(1)) return false;
          const int m = Byte(s, i + 2);
          if (m < 65 || m > 73) {
            Refuse("GS k without the length byte: " + std::to_string(m));
            used += 1;
            break;
          }
          if (!params(2)) return false;
          const std::size_t n = std::size_t(Byte(s, i + 3));
          if (!params(2 + n)) return false;
          used += 2 + n;
          bufferEmpty_ = false;
          page_.barcodes.push_back({x_, y_, direction_, char(m), s.substr(i + 4, n), module_, height_, hri_});
          break;
        }
        case 'v': {
          if (!params(6)) return false;
          if (s[i + 2] != '0') {
            Refuse("unknown command GS v" + std::string(1, s[i + 2]));
            used += 1;
            break;
          }
          const int bytes = Word(s, i + 4), rows = Word(s, i + 6);
          const std::size_t size = std::size_t(bytes) * std::size_t(rows);
          if (!params(6 + size)) return false;
          used += 6 + size;
          EscPosImage image{x_, y_, bytes * 8, rows, {}};
          image.ink.assign(std::size_t(rows), std::vector<bool>(std::size_t(bytes * 8)));
          for (int y = 0; y < rows; ++y)
            for (int x = 0; x < bytes * 8; ++x)
              image.ink[std::size_t(y)][std::size_t(x)] = Byte(s, i + 8 + std::size_t(y * bytes + x / 8)) & (0x80 >> (x % 8));
          bufferEmpty_ = false;
          page_.images.push_back(std::move(image));
          break;
        }
        case '*': {
          if (!params(2)) return false;
          const int x = Byte(s, i + 2), y = Byte(s, i + 3);
          const std::size_t size = std::size_t(x) * std::size_t(y) * 8;
          if (!params(2 + size)) return false;
          used += 2 + size;
          if (x < 1 || y < 1 || y > 48 || x * y > 1536) {
            Refuse("GS * out of range");
            break;
          }
          imageWidth_ = x * 8, imageRows_ = y * 8;
          image_.assign(std::size_t(imageRows_), std::vector<bool>(std::size_t(imageWidth_)));
          for (int col = 0; col < imageWidth_; ++col)
            for (int b = 0; b < y; ++b) {
              const int d = Byte(s, i + 4 + std::size_t(col * y + b));
              for (int bit = 0; bit < 8; ++bit) image_[std::size_t(b * 8 + bit)][std::size_t(col)] = d & (0x80 >> bit);
            }
          break;
        }
        case '/':
          if (!params(1)) return false;
          used += 1;
          if (!imageWidth_) Refuse("GS / without a downloaded bit image");
          else {
            bufferEmpty_ = false;
            page_.images.push_back({x_, y_, imageWidth_, imageRows_, image_});
          }
          break;
        case 'V': {
          if (!params(1)) return false;
          const int m = Byte(s, i + 2);
          used += 1;
          if (m == 65 || m == 66) {
            if (!params(2)) return false;
            used += 1;
          } else if (Choice(m) > 1) {
            Refuse("GS V out of range");
          }
          cutsAfter.push_back(int(printed.size()));
          break;
        }
        default:
          Refuse("unknown command " + name);
          break;
      }
    }
    commands.push_back(name);
    *at = i + used;
    return true;
  }
  if (c == kFf) {
    commands.push_back("FF");
    if (pageMode) {
      printed.push_back(page_);
      page_.texts.clear(), page_.barcodes.clear(), page_.images.clear();
      bufferEmpty_ = true;
      pageMode = false;
    }
    *at = i + 1;
    return true;
  }
  if (c == kLf || c == kCr) {
    commands.push_back(c == kLf ? "LF" : "CR");
    *at = i + 1;
    return true;
  }
  if (c < 32 || c == 127) {
    Refuse("control byte " + std::to_string(c) + " in the stream");
    *at = i + 1;
    return true;
  }
  std::size_t end = i;
  while (end < s.size() && Byte(s, end) >= 32 && Byte(s, end) != 127) ++end;
  commands.push_back("text");
  bufferEmpty_ = false;
  page_.texts.push_back({x_, y_, direction_, mode_, widthFactor_, heightFactor_, fontC_, bold_, s.substr(i, end - i)});
  *at = end;
  return true;
}

}  // namespace testsupport
