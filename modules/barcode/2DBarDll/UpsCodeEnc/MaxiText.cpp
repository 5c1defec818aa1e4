#include <cctype>
#include <cstdlib>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"

namespace maxi {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  bool Int(int& out) {
    SkipSpace();
    std::size_t i = pos_;
    if (i < s_.size() && (s_[i] == '+' || s_[i] == '-')) ++i;
    const std::size_t digits = i;
    long v = 0;
    while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i])) && v < 100000000)
      v = v * 10 + (s_[i++] - '0');
    while (i < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i]))) ++i;
    if (i == digits) return false;
    out = int(s_[pos_] == '-' ? -v : v);
    pos_ = i;
    return true;
  }
  bool Token(std::string& out) {
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    out.assign(s_.substr(start, pos_ - start));
    return true;
  }

 private:
  void SkipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

Input ParseText(std::string_view text) {
  Input in;
  Scanner sc(text);
  int v = 0;
  if (sc.Int(v)) {
    in.position = v;
    if (sc.Int(v)) {
      in.count = v;
      if (sc.Int(v)) {
        in.mode = v;
        if (sc.Token(in.postcode)) {
          if (sc.Int(v)) {
            in.country = v;
            if (sc.Int(v)) in.service = v;
          }
        }
      }
    }
  }
  const std::size_t open = text.find('"');
  if (open != std::string_view::npos) {
    // the last quote closes the data, so quotes inside it stay
    const std::size_t last = text.rfind('"');
    const std::size_t close = last > open ? last : std::string_view::npos;
    in.message.assign(
        text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  }
  return in;
}

}  // namespace maxi
