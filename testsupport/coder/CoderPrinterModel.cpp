#include "testsupport/coder/CoderPrinterModel.h"

#include <cctype>

namespace testsupport {

namespace {

constexpr char kEsc = '\x1B', kVt = '\x0B';
constexpr unsigned char kPrintByte = 0xFF;
constexpr std::size_t kHeaderBytes = 8;

// A cursor over one record's bytes; any shortfall or stray byte marks it failed.
struct Reader {
  std::string_view s;
  std::size_t at = 0;
  bool ok = true;

  bool More() const { return at < s.size(); }
  std::string Take(std::size_t n) {
    if (at + n > s.size()) {
      ok = false;
      return {};
    }
    std::string out(s.substr(at, n));
    at += n;
    return out;
  }
  int Digits(std::size_t n) {
    const std::string t = Take(n);
    if (!ok) return 0;
    for (char c : t)
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        ok = false;
        return 0;
      }
    return std::stoi(t);
  }
  void Literal(std::string_view text) {
    if (Take(text.size()) != text) ok = false;
  }
  std::string UntilVt() {
    const std::size_t vt = s.find(kVt, at);
    if (vt == std::string_view::npos) {
      ok = false;
      return {};
    }
    std::string out(s.substr(at, vt - at));
    at = vt + 1;
    return out;
  }
  // Up to the next record (ESC or the print byte) or the end.
  std::string Rest() {
    std::size_t end = at;
    while (end < s.size() && s[end] != kEsc && static_cast<unsigned char>(s[end]) != kPrintByte) ++end;
    std::string out(s.substr(at, end - at));
    at = end;
    return out;
  }
};

bool IsFrameAt(const std::string& s, std::size_t i) {
  if (i + kHeaderBytes > s.size() || s[i] != '~' || (s[i + 1] != '0' && s[i + 1] != '1')) return false;
  for (std::size_t k = i + 2; k < i + kHeaderBytes; ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

}  // namespace

void CoderPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Frames();
}

void CoderPrinterModel::Finish() {
  Frames();
  if (!pending_.empty()) {
    if (pending_[0] == '~')
      Refuse("a message cut short: " + std::to_string(pending_.size()) + " bytes");
    else
      Records(pending_, false);
  }
  pending_.clear();
}

void CoderPrinterModel::Frames() {
  while (!pending_.empty()) {
    if (pending_[0] != '~') {
      // loose records up to the next message
      std::size_t next = pending_.find('~');
      while (next != std::string::npos && !IsFrameAt(pending_, next)) next = pending_.find('~', next + 1);
      if (next == std::string::npos) return;
      Records(std::string_view(pending_).substr(0, next), false);
      pending_.erase(0, next);
      continue;
    }
    if (pending_.size() < kHeaderBytes) return;
    if (!IsFrameAt(pending_, 0)) {
      Refuse("a malformed message header: " + pending_.substr(0, kHeaderBytes));
      pending_.clear();
      return;
    }
    const std::size_t length = std::stoul(pending_.substr(2, 6));
    if (pending_.size() < kHeaderBytes + length) return;
    const bool stored = pending_[1] == '1';
    const std::string payload = pending_.substr(kHeaderBytes, length);
    pending_.erase(0, kHeaderBytes + length);
    if (!pending_.empty() && pending_[0] != '~' && pending_[0] != kEsc)
      Refuse("a message whose length disagrees with its payload");
    Message(payload, stored);
  }
}

void CoderPrinterModel::Message(std::string_view payload, bool stored) {
  if (stored && payload.substr(0, 4) == "\x1BX34") {
    Reader r{payload, 4};
    CoderBatch b;
    b.name = r.Take(10);
    b.count = r.Digits(3);
    b.speed = r.Digits(3);
    b.density = r.Digits(3);
    b.total = r.Digits(5);
    if (!r.ok || r.More()) {
      Refuse("a malformed batch header");
      return;
    }
    batches.push_back(b);
    ++acksOwed;
    return;
  }
  if (payload.empty() || payload[0] != kEsc) {
    Refuse("a message whose length disagrees with its payload");
    return;
  }
  if (stored) {
    ++storedMessages;
    ++acksOwed;
  } else {
    ++directMessages;
  }
  Records(payload, stored);
}

void CoderPrinterModel::Records(std::string_view bytes, bool stored) {
  Reader r{bytes};
  const std::size_t p = wide_ ? 5 : 4;
  while (r.More()) {
    const char lead = bytes[r.at];
    if (static_cast<unsigned char>(lead) == kPrintByte) {
      ++r.at;
      if (!open_)
        Refuse("the print byte outside a format");
      else
        current_.printByte = true;
      continue;
    }
    if (lead != kEsc) {
      Refuse("bytes outside a record: " + std::string(bytes.substr(r.at, 16)));
      return;
    }
    ++r.at;
    const std::string letter = r.Take(1);
    if (!r.ok) {
      Refuse("an ESC without a record");
      return;
    }
    const char c = letter[0];
    if (c == 'F') {
      const std::string name = r.Take(10);
      if (!r.ok) {
        Refuse("a malformed format name");
        return;
      }
      if (open_) Refuse("a format opened inside a format");
      open_ = true;
      current_ = CoderFormat{};
      current_.name = name;
      current_.stored = stored;
      continue;
    }
    if (c == 'Z' && open_ && r.More() && bytes[r.at] == 'C') {
      ++r.at;
      current_.dateOrder = r.Take(1);
      if (current_.dateOrder.empty() || current_.dateOrder[0] < '0' || current_.dateOrder[0] > '2') {
        Refuse("a malformed date order");
        return;
      }
      continue;
    }
    if (c == 'Z' || c == 'R') {
      queries.push_back(c + r.Rest());
      continue;
    }
    if (!open_) {
      Refuse(std::string("a record outside a format: ") + c);
      return;
    }
    CoderField f;
    switch (c) {
      case 'T':
        f.record = "T";
        f.kind = r.Digits(2);
        f.x = r.Digits(p);
        f.y = r.Digits(p);
        f.size = r.Digits(2);
        f.rotation = r.Digits(1);
        f.inverse = r.Digits(1) != 0;
        f.textType = r.Digits(1);
        if (f.textType > 6) r.ok = false;
        if (f.textType >= 3) {
          // date codes and their parameters, then "F" and VT
          f.dateCodes = r.Rest();
          if (f.dateCodes.size() < 2 || f.dateCodes.compare(f.dateCodes.size() - 2, 2, "F\x0B") != 0) r.ok = false;
          break;
        }
        if (f.textType == 1 && dateSeparators) {
          f.dateCodes = r.Take(1);
          f.dateCodes += std::to_string(r.Digits(3));
        }
        f.dataKind = r.Take(1).c_str()[0];
        if (f.dataKind == 'S' || f.dataKind == 'T' || f.dataKind == 'R') {
          f.data = r.Rest();
          if (f.data.empty() || f.data.back() != kVt) r.ok = false;
          break;
        }
        f.data = r.UntilVt();
        if (f.dataKind == 'V') f.defaultText = r.UntilVt();
        break;
      case 'B':
        f.record = "B";
        f.kind = r.Digits(2);
        f.x = r.Digits(p);
        f.y = r.Digits(p);
        f.size = r.Digits(wide_ ? 5 : 3);
        f.rotation = r.Digits(1);
        r.Literal("UD");
        f.params = r.Take(16);
        for (char d : f.params)
          if (!std::isdigit(static_cast<unsigned char>(d))) r.ok = false;
        f.inverse = r.Digits(1) != 0;  // human-readable
        f.dataKind = r.Take(1).c_str()[0];
        if (f.dataKind == 'S' || f.dataKind == 'T' || f.dataKind == 'R') {
          f.data = r.Rest();
          break;
        }
        f.data = r.UntilVt();
        if (f.dataKind == 'V') {
          f.defaultText = r.UntilVt();
          if (f.defaultText.find_first_not_of('?') != std::string::npos) r.ok = false;
        }
        break;
      case 'L': {
        f.record = "L";
        std::size_t w[6] = {4, 4, 3, 3, 3, 3};
        if (wide_)
          for (std::size_t& v : w) v = 5;
        else if (longLine_)
          w[2] = w[5] = 4;
        f.x = r.Digits(w[0]);
        f.y = r.Digits(w[1]);
        f.size = r.Digits(w[2]);
        f.height = r.Digits(w[3]);
        f.strokeV = r.Digits(w[4]);
        f.strokeH = r.Digits(w[5]);
        break;
      }
      case 'G': {
        f.record = "G";
        f.x = r.Digits(p);
        f.y = r.Digits(p);
        f.size = r.Digits(wide_ ? 5 : 3);
        f.height = r.Digits(wide_ ? 5 : 3);
        r.Literal("0");
        for (int i = 0; r.ok && i < f.height; ++i) f.rows.push_back(r.Take(std::size_t(f.size)));
        break;
      }
      case '#': {
        const std::string kind = r.Take(1);
        if (kind != "T" && kind != "B") r.ok = false;
        f.record = "#" + kind;
        f.kind = r.Digits(2);
        f.x = r.Digits(5);
        f.y = r.Digits(5);
        f.rotation = r.Digits(1);
        f.inverse = r.Digits(1) != 0;
        f.dataKind = r.Take(1).c_str()[0];
        std::string declared;
        if (f.dataKind == 'V') declared = "V" + r.Take(1);
        f.data = r.UntilVt();
        if (!declared.empty()) {
          bool known = false;
          for (const CoderDeclaration& d : current_.declarations) known = known || (d.kind == declared && d.name == f.data);
          if (!known) Refuse("a field naming a variable it was not given: " + f.data);
        }
        f.params = r.Rest();
        for (char d : f.params)
          if (!std::isdigit(static_cast<unsigned char>(d)) && d != 'L') r.ok = false;
        break;
      }
      case 'V': {
        CoderDeclaration d;
        d.kind = "V" + r.Take(1);
        if (d.kind != "VC" && d.kind != "VD" && d.kind != "VI") r.ok = false;
        d.name = r.UntilVt();
        d.rest = r.Rest();
        if (r.ok && (d.name.empty() || d.rest.empty() || (d.rest.back() != kVt && d.kind != "VD"))) r.ok = false;
        if (r.ok) current_.declarations.push_back(d);
        break;
      }
      case 'S':
        current_.speed = r.Digits(3);
        break;
      case 'D': {
        const std::string digits = r.Rest();
        if (digits.size() < 2 || digits.size() > 3) r.ok = false;
        for (char d : digits)
          if (!std::isdigit(static_cast<unsigned char>(d))) r.ok = false;
        if (r.ok) current_.density = std::stoi(digits);
        break;
      }
      case 'P':
        current_.pressure = r.Digits(2);
        break;
      case 'N':
      case 'O':
        r.Literal("000");
        break;
      case 'Q':
        current_.quantity = r.Digits(5);
        if (r.ok) {
          if (!current_.printByte) Refuse("a print command without the print byte");
          printed.push_back(current_);
          open_ = false;
        }
        break;
      default:
        Refuse(std::string("an unknown record: ") + c);
        return;
    }
    if (!r.ok) {
      Refuse(std::string("a malformed record: ") + c);
      return;
    }
    if (!f.record.empty()) {
      if (widthDots_ && f.x > widthDots_) Refuse("a field beyond the print width");
      current_.fields.push_back(std::move(f));
    }
  }
}

}  // namespace testsupport
