#include "testsupport/zpl/ZplPrinterPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace testsupport {

namespace {

// Parameter kinds of the commands the printer knows: i integer (may be signed), f number,
// o orientation N R I B, y Y or N, c one character, s any text, and a set of letters in
// brackets. An empty parameter takes the command's default.
struct Syntax {
  const char* name;
  std::vector<std::string> params;
};

const std::vector<Syntax>& FormatCommands() {
  static const std::vector<Syntax> table = {
      {"XA", {}}, {"XZ", {}}, {"FS", {}}, {"FR", {}},
      {"FO", {"i", "i", "[012]"}}, {"FT", {"i", "i", "[012]"}},
      {"FD", {}}, {"FV", {}},  // data, read apart
      {"FH", {"c"}},
      {"BY", {"i", "f", "i"}},
      {"BC", {"o", "i", "y", "y", "y", "[NUAD]"}},
      {"BE", {"o", "i", "y", "y"}}, {"B8", {"o", "i", "y", "y"}},
      {"BU", {"o", "i", "y", "y", "y"}}, {"B9", {"o", "i", "y", "y", "y"}},
      {"BA", {"o", "i", "y", "y", "y"}}, {"B2", {"o", "i", "y", "y", "y"}},
      {"B3", {"o", "y", "i", "y", "y"}}, {"BK", {"o", "y", "i", "y", "y", "[ABCD]", "[ABCD]"}},
      {"BS", {"o", "i", "y", "y"}}, {"B7", {"o", "i", "i", "i", "i", "y"}},
      {"GB", {"i", "i", "i", "[BW]", "i"}},
      {"XG", {"s", "i", "i"}},
      {"GF", {}},  // read apart
      {"PQ", {"i", "i", "i", "y", "y"}},
      {"PO", {"[NI]"}}, {"LH", {"i", "i"}}, {"PW", {"i"}}, {"LL", {"i", "y"}}, {"LT", {"i"}},
      {"LR", {"y"}}, {"MN", {"[NYWMA]", "i"}}, {"MT", {"[TD]"}}, {"MM", {"[TPRACDFLUK]", "y"}},
      {"MD", {"f"}}, {"PR", {"s", "s", "s"}}, {"CI", {"i", "i", "i", "i", "i"}}, {"SZ", {"[12]"}},
      {"JM", {"[AB]"}}, {"XB", {}}, {"SN", {}},  // ^SN holds its start value, read apart
      {"FC", {"c", "c", "c"}}, {"SO", {"i", "i", "i", "i", "i", "i", "i"}}, {"SL", {"s", "i"}},
      {"CW", {"c", "s"}}, {"CO", {"y", "i", "i"}}, {"SK", {"y"}},
      {"CC", {"c"}}, {"CT", {"c"}},
  };
  return table;
}

const std::vector<Syntax>& ControlCommands() {
  static const std::vector<Syntax> table = {
      {"DG", {}},  // read apart
      {"SD", {"i"}}, {"TA", {"i"}}, {"JS", {"s"}}, {"JA", {}}, {"CC", {"c"}}, {"CT", {"c"}},
  };
  return table;
}

const Syntax* Find(const std::vector<Syntax>& table, const std::string& name) {
  for (const Syntax& s : table)
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

bool IsInteger(const std::string& v) {
  std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

bool Fits(const std::string& kind, const std::string& v) {
  if (v.empty()) return true;
  if (kind == "s") return true;
  if (kind == "i") return IsInteger(v);
  if (kind == "f") {
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    return end && *end == 0;
  }
  if (kind == "c") return v.size() == 1;
  if (kind == "o") return v.size() == 1 && std::string("NRIB").find(v[0]) != std::string::npos;
  if (kind == "y") return v == "Y" || v == "N";
  if (kind.front() == '[') return v.size() == 1 && kind.find(v[0]) != std::string::npos;
  return false;
}

// The parameter list against the command's syntax; an error text, or empty.
std::string CheckParams(const Syntax& syntax, const std::string& text) {
  if (syntax.params.empty()) return text.empty() ? "" : "takes no parameters";
  const std::vector<std::string> values = Split(text);
  if (values.size() > syntax.params.size()) return "too many parameters";
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!Fits(syntax.params[i], values[i])) return "parameter " + std::to_string(i + 1) + " \"" + values[i] + "\"";
  return "";
}

// A stored object's full name: device "R:" and extension ".GRF" unless given.
std::string ObjectName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() < 2 || name[1] != ':') name = "R:" + name;
  if (name.find('.') == std::string::npos) name += ".GRF";
  return name;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Field data as ^FH_ hex for every byte that is not a letter or digit, so the renderer
// reads it whatever it holds.
std::string SafeFieldData(const std::string& data) {
  std::string out;
  for (unsigned char c : data) {
    if (std::isalnum(c) || c == ' ') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<unsigned char>> DecodeZplHex(const std::string& data, int totalBytes, int rowBytes) {
  if (totalBytes <= 0 || rowBytes <= 0 || totalBytes % rowBytes) return std::nullopt;
  const std::size_t rowDigits = std::size_t(rowBytes) * 2;
  std::vector<std::string> rows;
  std::string row;
  int repeat = 0;
  auto put = [&](char digit, int count) {
    for (int k = 0; k < count; ++k) {
      row += digit;
      if (row.size() == rowDigits) {
        rows.push_back(row);
        row.clear();
      }
    }
  };
  for (char c : data) {
    if (c == '\r' || c == '\n' || c == ' ') continue;
    if (c >= 'G' && c <= 'Y') {
      repeat += c - 'F';
    } else if (c >= 'g' && c <= 'z') {
      repeat += (c - 'f') * 20;
    } else if (HexValue(c) >= 0) {
      put(char(std::toupper(static_cast<unsigned char>(c))), repeat ? repeat : 1);
      repeat = 0;
    } else if (c == ',' || c == '!') {
      if (repeat) return std::nullopt;
      put(c == ',' ? '0' : 'F', int(rowDigits - row.size()));
    } else if (c == ':') {
      if (repeat || !row.empty() || rows.empty()) return std::nullopt;
      rows.push_back(rows.back());
    } else {
      return std::nullopt;
    }
    if (rows.size() * rowBytes > std::size_t(totalBytes)) return std::nullopt;
  }
  if (repeat || !row.empty() || rows.size() * rowBytes != std::size_t(totalBytes)) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (const std::string& r : rows)
    for (std::size_t i = 0; i < r.size(); i += 2) bytes.push_back(static_cast<unsigned char>(HexValue(r[i]) * 16 + HexValue(r[i + 1])));
  return bytes;
}

ZplPrinterPeer::ZplPrinterPeer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // a small receive buffer, so that a printer that stops reading stops the sender soon
  const int small = 4096;
  ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0)
    throw std::runtime_error("no loopback listener for the printer peer");
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

ZplPrinterPeer::~ZplPrinterPeer() {
  {
    std::lock_guard lock(lock_);
    stop_ = true;
  }
  (void)!::write(wake_[1], "x", 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void ZplPrinterPeer::StallAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Stall;
  cueAt_ = bytes;
}

void ZplPrinterPeer::Resume() {
  {
    std::lock_guard lock(lock_);
    stalled_ = false;
    cue_ = Cue::None;
  }
  (void)!::write(wake_[1], "x", 1);
}

void ZplPrinterPeer::CloseAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Close;
  cueAt_ = bytes;
}

void ZplPrinterPeer::ResetAfter(std::size_t bytes) {
  std::lock_guard lock(lock_);
  cue_ = Cue::Reset;
  cueAt_ = bytes;
}

bool ZplPrinterPeer::WaitForConnectionsEnded(int count, int timeoutMs) {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return ended_ >= count; });
}

std::string ZplPrinterPeer::WaitFor(std::size_t bytes, int timeoutMs) {
  std::unique_lock lock(lock_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return received_.size() >= bytes || (connections_ > 0 && ended_ >= connections_); });
  return received_;
}

std::string ZplPrinterPeer::RefusalText() {
  std::lock_guard lock(lock_);
  std::string out;
  for (const std::string& r : refusals_) out += r + "\n";
  return out;
}

int ZplPrinterPeer::Connections() {
  std::lock_guard lock(lock_);
  return connections_;
}

std::string ZplPrinterPeer::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

std::vector<ZplPrintedFormat> ZplPrinterPeer::Printed() {
  std::lock_guard lock(lock_);
  return printed_;
}

std::vector<std::string> ZplPrinterPeer::Refusals() {
  std::lock_guard lock(lock_);
  return refusals_;
}

bool ZplPrinterPeer::HoldsGraphic(const std::string& name) {
  std::lock_guard lock(lock_);
  return graphics_.count(ObjectName(name)) != 0;
}

void ZplPrinterPeer::Run() {
  int connection = -1;
  std::string stream;  // the current connection's bytes
  auto end = [&](bool reset) {
    if (reset) {
      linger l{1, 0};
      ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(connection);
    connection = -1;
    std::lock_guard lock(lock_);
    Parse(stream);
    stream.clear();
    ++ended_;
    stalled_ = false;
    changed_.notify_all();
  };
  for (;;) {
    bool reading;
    {
      std::lock_guard lock(lock_);
      if (stop_) break;
      reading = !stalled_;
    }
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {connection >= 0 ? connection : listener_, POLLIN, 0}};
    const int n = ::poll(p, (connection < 0 || reading) ? 2 : 1, 200);
    if (n <= 0) continue;
    if (p[0].revents) {
      char buffer[16];
      (void)!::read(wake_[0], buffer, sizeof buffer);
      continue;
    }
    if (connection < 0) {
      connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        std::lock_guard lock(lock_);
        ++connections_;
      }
      continue;
    }
    char buffer[4096];
    std::size_t want = sizeof buffer;
    Cue cue;
    {
      std::lock_guard lock(lock_);
      cue = cue_;
      if (cue != Cue::None) want = std::min(want, cueAt_ > stream.size() ? cueAt_ - stream.size() : 0);
    }
    if (cue != Cue::None && want == 0) {
      if (cue == Cue::Stall) {
        std::lock_guard lock(lock_);
        stalled_ = true;
        continue;
      }
      {
        std::lock_guard lock(lock_);
        cue_ = Cue::None;
      }
      end(cue == Cue::Reset);
      continue;
    }
    const ssize_t got = ::recv(connection, buffer, want, 0);
    if (got <= 0) {
      end(false);
      continue;
    }
    stream.append(buffer, std::size_t(got));
    std::lock_guard lock(lock_);
    received_.append(buffer, std::size_t(got));
    changed_.notify_all();
  }
  if (connection >= 0) ::close(connection);
}

// Reads one connection's stream command by command (called with the lock held).
void ZplPrinterPeer::Parse(const std::string& s) {
  bool inFormat = false, hasField = false;
  ZplPrintedFormat format;
  std::string body;  // the renderable commands of the format
  char hexIndicator = 0;
  std::size_t i = 0;
  auto refuse = [&](const std::string& what) { refusals_.push_back(what); };
  auto isPrefix = [&](char c) { return c == formatPrefix_ || c == controlPrefix_; };
  // the text from i up to the next prefix character
  auto rest = [&]() {
    std::size_t j = i;
    while (j < s.size() && !isPrefix(s[j])) ++j;
    std::string text = s.substr(i, j - i);
    i = j;
    return text;
  };
  auto trim = [](std::string t) {
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    return t;
  };
  while (i < s.size()) {
    const char c = s[i];
    if (!isPrefix(c)) {
      if (c != '\r' && c != '\n' && c != ' ') refuse(std::string("stray byte ") + std::to_string(int(c & 0xFF)));
      ++i;
      continue;
    }
    const bool control = c == controlPrefix_;
    ++i;
    if (i >= s.size()) break;
    std::string name;
    if (!control && (s[i] == 'A' || s[i] == 'a') && (i + 1 >= s.size() || s[i + 1] != '@')) {
      name = "A";  // ^A and the font's name character
      ++i;
    } else {
      name = s.substr(i, 2);
      i += name.size();
    }
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string shown = std::string(1, control ? '~' : '^') + name;
    if (control) {
      const Syntax* syntax = Find(ControlCommands(), name);
      if (!syntax) {
        refuse("unknown command " + shown);
        rest();
        continue;
      }
      if (name == "DG") {
        const std::vector<std::string> v = Split(rest());
        if (v.size() < 4 || !IsInteger(v[1]) || !IsInteger(v[2])) {
          refuse("malformed ~DG");
          continue;
        }
        std::string data;
        for (std::size_t k = 3; k < v.size(); ++k) data += (k > 3 ? "," : "") + v[k];
        const auto bits = DecodeZplHex(data, std::stoi(v[1]), std::stoi(v[2]));
        if (!bits) {
          refuse("malformed graphic data of ~DG " + v[0]);
          continue;
        }
        graphics_[ObjectName(v[0])] = ZplStoredGraphic{std::stoi(v[1]), std::stoi(v[2]), *bits};
        continue;
      }
      const std::string params = trim(rest());
      if (const std::string e = CheckParams(*syntax, params); !e.empty()) {
        refuse("malformed " + shown + ": " + e);
        continue;
      }
      if (name == "CC" && params.size() == 1) formatPrefix_ = params[0];
      if (name == "CT" && params.size() == 1) controlPrefix_ = params[0];
      continue;
    }
    const Syntax* syntax = name == "A" ? nullptr : Find(FormatCommands(), name);
    if (name != "A" && !syntax) {
      refuse("unknown command " + shown);
      rest();
      continue;
    }
    if (name == "XA") {
      rest();
      inFormat = true;
      hasField = false;
      format = ZplPrintedFormat{};
      body.clear();
      hexIndicator = 0;
      continue;
    }
    if (!inFormat) {
      refuse(shown + " outside a format");
      rest();
      continue;
    }
    format.received += shown;
    if (name == "FD" || name == "FV") {
      std::string data = rest();
      format.received += data;
      if (hexIndicator) {
        std::string resolved;
        for (std::size_t k = 0; k < data.size(); ++k) {
          if (data[k] == hexIndicator && k + 2 < data.size() && HexValue(data[k + 1]) >= 0 &&
              HexValue(data[k + 2]) >= 0) {
            resolved += char(HexValue(data[k + 1]) * 16 + HexValue(data[k + 2]));
            k += 2;
          } else {
            resolved += data[k];
          }
        }
        data = resolved;
      }
      hexIndicator = 0;
      format.fieldData.push_back(data);
      body += "^FH_^FD" + SafeFieldData(data);
      hasField = true;
      continue;
    }
    if (name == "GF") {
      const std::string text = trim(rest());
      format.received += text;
      const std::vector<std::string> v = Split(text);
      if (v.size() < 5 || v[0] != "A" || !IsInteger(v[2]) || !IsInteger(v[3])) {
        refuse("malformed ^GF");
        continue;
      }
      std::string data;
      for (std::size_t k = 4; k < v.size(); ++k) data += (k > 4 ? "," : "") + v[k];
      const auto bits = DecodeZplHex(data, std::stoi(v[2]), std::stoi(v[3]));
      if (!bits) {
        refuse("malformed graphic data of ^GF");
        continue;
      }
      body += "^GFA," + v[2] + "," + v[2] + "," + v[3] + "," + Hex(*bits);
      hasField = true;
      continue;
    }
    if (name == "SN") {
      const std::string text = trim(rest());
      format.received += text;
      body += "^SN" + text;
      hasField = true;
      continue;
    }
    std::string params = trim(rest());
    format.received += params;
    if (name == "A") {
      // the font's name character, then the orientation and the sizes
      if (params.empty() || !std::isalnum(static_cast<unsigned char>(params[0]))) {
        refuse("malformed ^A");
        continue;
      }
      static const Syntax font{"A", {"o", "i", "i"}};
      if (const std::string e = CheckParams(font, params.substr(1)); !e.empty()) {
        refuse("malformed ^A: " + e);
        continue;
      }
      body += "^A" + params;
      continue;
    }
    if (const std::string e = CheckParams(*syntax, params); !e.empty()) {
      refuse("malformed " + shown + ": " + e);
      continue;
    }
    const std::vector<std::string> v = Split(params);
    if (name == "FH") {
      hexIndicator = params.empty() ? '_' : params[0];
      continue;
    }
    if (name == "CC" && params.size() == 1) formatPrefix_ = params[0];
    if (name == "CT" && params.size() == 1) controlPrefix_ = params[0];
    if (name == "PO") orientation_ = params.empty() ? 'N' : params[0];
    if (name == "PW" && !params.empty()) printWidth_ = std::stoi(params);
    if (name == "LL" && !v[0].empty()) labelLength_ = std::stoi(v[0]);
    if (name == "LH") {
      if (!v[0].empty()) homeX_ = std::stoi(v[0]);
      if (v.size() > 1 && !v[1].empty()) homeY_ = std::stoi(v[1]);
    }
    if (name == "MN" || name == "MT" || name == "MM") media_ += shown + params;
    if (name == "PQ" && !v[0].empty()) format.quantity = std::stoi(v[0]);
    if (name == "XG") {
      const std::string object = ObjectName(v[0]);
      auto stored = graphics_.find(object);
      if (stored == graphics_.end()) {
        refuse("recall of a graphic the printer does not hold: " + object);
        continue;
      }
      format.recalled.push_back(object);
      const ZplStoredGraphic& g = stored->second;
      body += "^GFA," + std::to_string(g.totalBytes) + "," + std::to_string(g.totalBytes) + "," +
              std::to_string(g.rowBytes) + "," + Hex(g.bits);
      hasField = true;
      continue;
    }
    if (name == "GB") hasField = true;
    if (name == "XZ") {
      inFormat = false;
      if (hasField) {
        format.orientation = orientation_;
        format.printWidth = printWidth_;
        std::string state = "^XA";
        if (printWidth_ > 0) state += "^PW" + std::to_string(printWidth_);
        if (labelLength_ > 0) state += "^LL" + std::to_string(labelLength_);
        state += "^LH" + std::to_string(homeX_) + "," + std::to_string(homeY_);
        state += std::string("^PO") + orientation_;
        format.renderable = state + body + "^XZ";
        printed_.push_back(format);
      }
      continue;
    }
    if (name == "CC" || name == "CT" || name == "PO" || name == "PW" || name == "LL" || name == "LH") continue;
    body += "^" + name + params;
  }
}

}  // namespace testsupport
