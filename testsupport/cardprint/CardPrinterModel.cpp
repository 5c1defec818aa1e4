#include "testsupport/cardprint/CardPrinterModel.h"

#include <algorithm>
#include <cctype>

namespace testsupport {

namespace {
constexpr char kEsc = 0x1B, kCr = 0x0D;
constexpr std::size_t kWholeLine = (kCardPanelHeight + 7) / 8;
constexpr const char* kEndMad = "ENDMAD:\r\n";

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t semi = text.find(';', at);
    parts.push_back(text.substr(at, semi - at));
    if (semi == std::string::npos) return parts;
    at = semi + 1;
  }
}

bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The panels a ribbon has places for.
std::string PanelsOf(const std::string& ribbon) {
  if (ribbon == "ymcko" || ribbon == "ymckos" || ribbon == "ymckok") return "ymcko";
  if (ribbon.empty()) return "";
  return "k";  // the monochrome ribbons
}

bool PanelHead(const std::string& text) { return text.rfind("Db;", 0) == 0 || text.rfind("Dbc;", 0) == 0; }

// One column's bits (bit 7 of byte 0 the bottom dot) into the panel.
void PutColumn(CardPanel& p, int x, const unsigned char* bytes, std::size_t count) {
  for (int k = 0; k < kCardPanelHeight; ++k) {
    const std::size_t b = std::size_t(k / 8);
    const bool on = b < count && (bytes[b] & (0x80 >> (k % 8)));
    p.dots[std::size_t(kCardPanelHeight - 1 - k) * kCardPanelWidth + std::size_t(x)] = on ? 1 : 0;
  }
}
}  // namespace

int CardPanel::Count() const { return int(std::count_if(dots.begin(), dots.end(), [](unsigned char d) { return d != 0; })); }

const CardPanel* PrintedCard::Panel(int side, char letter) const {
  for (const CardPanel& p : sides[std::size_t(side)])
    if (p.letter == letter) return &p;
  return nullptr;
}

std::string PrintedCard::Letters(int side) const {
  std::string s;
  for (const CardPanel& p : sides[std::size_t(side)]) s += p.letter;
  return s;
}

std::size_t CardPrinterModel::DataLength(const std::string& head) const {
  const std::vector<std::string> f = Split(head);
  if (f[0] == "Db") return f.size() >= 3 && f[2] == "2" ? kWholeLine * kCardPanelWidth : std::string::npos;
  if (f.size() < 4 || !Digits(f[3])) return std::string::npos;
  return std::stoul(f[3]);
}

bool CardPrinterModel::Panel(const std::string& head, std::string_view data) {
  const std::vector<std::string> f = Split(head);
  if (f.size() < 3 || f[1].size() != 1) return false;
  CardPanel p;
  p.letter = f[1][0];
  p.trimmed = f[0] == "Dbc";
  p.levels = f[2] == "128" ? 128 : f[2] == "2" ? 2 : 0;
  if (!p.levels || (p.levels == 128 && !p.trimmed)) return false;
  if (PanelsOf(ribbon).find(p.letter) == std::string::npos) {
    refusals.push_back("panel " + std::string(1, p.letter) + " on ribbon '" + ribbon + "'");
    return true;
  }
  p.dots.assign(std::size_t(kCardPanelWidth) * kCardPanelHeight, 0);
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t at = 0;
  for (int x = 0; x < kCardPanelWidth; ++x) {
    if (!p.trimmed) {
      PutColumn(p, x, d + at, kWholeLine);
      at += kWholeLine;
    } else if (p.levels == 2) {
      if (at >= data.size()) return false;
      const unsigned char count = d[at++];
      if (count == 255) {
        const std::vector<unsigned char> full(kWholeLine, 0xFF);
        PutColumn(p, x, full.data(), kWholeLine);
      } else {
        if (count > kWholeLine || at + count > data.size()) return false;
        PutColumn(p, x, d + at, count);
        at += count;
      }
    } else {
      int k = 0;
      if (at + 1 < data.size() && d[at] == 0x80 && d[at + 1] == 0) {
        at += 2;
        k = kCardPanelHeight;
      }
      while (k < kCardPanelHeight) {
        if (at >= data.size()) return false;
        int value = d[at], run = 1;
        if (value >= 0x80) {
          if (at + 1 >= data.size() || d[at + 1] == 0) return false;
          value -= 0x80, run = d[at + 1];
          at += 2;
        } else {
          ++at;
        }
        if (k + run > kCardPanelHeight) return false;
        for (int i = 0; i < run; ++i, ++k)
          p.dots[std::size_t(kCardPanelHeight - 1 - k) * kCardPanelWidth + std::size_t(x)] = (unsigned char)value;
      }
    }
  }
  if (at != data.size()) return false;
  card_.sides[std::size_t(side_)].push_back(std::move(p));
  return true;
}

void CardPrinterModel::Command(const std::string& text) {
  const std::vector<std::string> f = Split(text);
  const std::string& word = f[0];
  auto refuse = [&](const std::string& why) { refusals.push_back(why + ": " + text); };
  if (inCard_) card_.commands.push_back(text);
  else if (word != "Ss") jobCommands.push_back(text);
  if (word == "Pr") {
    if (f.size() == 2 && !PanelsOf(f[1]).empty()) ribbon = f[1];
    else if (f.size() == 3 && f[1] == "114" && f[2] == "t") ribbon = "114;t";
    else refuse("malformed");
  } else if (word == "Ss") {
    if (inCard_) refuse("card start inside a card");
    inCard_ = true;
    side_ = 0;
    card_ = PrintedCard{};
    card_.ribbon = ribbon;
    card_.commands.push_back(text);
  } else if (word == "Sr" || word == "Sv") {
    if (!inCard_) return refuse("side outside a card");
    side_ = word == "Sv" ? 1 : 0;
    card_.backSelected = card_.backSelected || side_ == 1;
  } else if (word == "Se") {
    if (!inCard_) return refuse("card end without a card start");
    inCard_ = false;
    cards.push_back(card_);
  } else if (word == "Sc") {
    if (f.size() != 2 || !Digits(f[1]) || cards.empty() || inCard_) return refuse("malformed");
    cards.back().copies += std::stoi(f[1]);
  } else if (word == "Dm") {
    // the track's data run to the CR, semicolons and all
    if (f.size() < 3 || f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '3') return refuse("malformed");
    card_.tracks[f[1][0] - '0'] = text.substr(5);
  } else if (word == "Pmc") {
    if (f.size() != 2 || (f[1] != "h" && f[1] != "l")) refuse("malformed");
  } else if (word == "Pmt") {
    if (f.size() != 3 || f[1].size() != 1 || (f[2] != f[1] && f[2] != "c2")) refuse("malformed");
  } else if (word == "Psdc") {
    if (!((f.size() == 2 && f[1] == "D") || (f.size() == 3 && f[1] == "E" && Digits(f[2])))) refuse("malformed");
  } else if (word == "Pmi") {
    if (f.size() != 2 || f[1] != "F") refuse("malformed");
  } else if (word == "Pcem") {
    if (f.size() != 2 || f[1].size() != 1 || std::string("dmrnikl").find(f[1][0]) == std::string::npos) refuse("malformed");
  } else if (word == "Pc" || word == "Ps") {
    if (f.size() != 4 || f[2] != "=" || !Digits(f[3])) refuse("malformed");
  } else if (word == "Pem") {
    if (f.size() < 2 || !Digits(f[1])) refuse("malformed");
  } else if (word == "Sic" || word == "Ser" || word == "Srs") {
    if (f.size() != 1) refuse("malformed");
  } else {
    refuse("unknown command");
  }
}

void CardPrinterModel::Feed(std::string_view bytes) { stream_.append(bytes); }

void CardPrinterModel::Finish() {
  std::size_t at = 0;
  const std::string& s = stream_;
  while (at < s.size()) {
    if (s[at] == 0) {  // the zeros a USB port adds after a card end or a panel
      ++at;
      continue;
    }
    if (s[at] != kEsc) {
      const std::size_t end = s.find(kEndMad, at);
      if (end == std::string::npos) {
        refusals.push_back("bytes outside a command at " + std::to_string(at));
        break;
      }
      expansionData.push_back(s.substr(at, end - at));
      at = end + std::string(kEndMad).size();
      continue;
    }
    ++at;
    // a panel head ends with its ";" before the data
    std::size_t cr = s.find(kCr, at);
    std::string head = s.substr(at, cr == std::string::npos ? std::string::npos : cr - at);
    if (PanelHead(head)) {
      const std::vector<std::string> f = Split(s.substr(at, 40));
      std::size_t headLength = 0;
      const std::size_t fields = f.size() > 1 && f[0] == "Db" ? 3 : 4;
      for (std::size_t i = 0; i < fields && i < f.size(); ++i) headLength += f[i].size() + 1;
      head = s.substr(at, headLength);
      const std::size_t length = DataLength(head);
      if (length == std::string::npos || at + headLength + length >= s.size() || s[at + headLength + length] != kCr ||
          !inCard_) {
        refusals.push_back("malformed panel: " + head);
        break;
      }
      if (!Panel(head, std::string_view(s).substr(at + headLength, length)))
        refusals.push_back("panel data that do not fill the card: " + head);
      card_.commands.push_back(head);
      at += headLength + length + 1;
      continue;
    }
    if (cr == std::string::npos) {
      refusals.push_back("command cut short: " + head);
      break;
    }
    Command(head);
    at = cr + 1;
  }
  // with an expansion board the board ends the card its data came with
  if (inCard_ && !expansionData.empty()) {
    inCard_ = false;
    cards.push_back(card_);
  }
  if (inCard_) refusals.push_back("card not ended");
  stream_.clear();
}

}  // namespace testsupport
