#include "testsupport/ezpl/EzplPrinterModel.h"

#include <cstdint>
#include <regex>
#include <set>

namespace testsupport {

namespace {

constexpr std::size_t kPcxHeader = 128;
constexpr int kHighestDarkness = 19, kMostCopies = 32767;

std::vector<std::string> Split(const std::string& text, std::size_t most = std::string::npos) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',' && out.size() < most) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

bool IsNumber(const std::string& s, bool signedOk = false) {
  static const std::regex plain("[0-9]+"), withSign("[+-]?[0-9]+");
  return std::regex_match(s, signedOk ? withSign : plain);
}

bool Numbers(const std::vector<std::string>& parts, std::size_t from, std::size_t to, std::vector<int>* out) {
  for (std::size_t i = from; i < to; ++i) {
    if (i >= parts.size() || !IsNumber(parts[i])) return false;
    if (out) out->push_back(std::stoi(parts[i]));
  }
  return true;
}

// The barcode types of the "B" command.
const std::set<std::string>& BarTypes() {
  static const std::set<std::string> types{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                                           "L", "M", "N", "O", "P", "Q", "Q1", "Q2", "R", "S"};
  return types;
}

bool IsCode128(const std::string& type) { return !type.empty() && type[0] == 'Q'; }

// Code 128 data: a start letter, then characters; "&" and a letter A-G is a code, shift or
// function character, "&&" an "&"; digits after a change to set C are pairs.
bool Code128Text(const std::string& data, std::string* out, std::string* why) {
  out->clear();
  if (data.empty() || data[0] < 'A' || data[0] > 'C') {
    *why = "Code 128 data without its start set";
    return false;
  }
  for (std::size_t i = 1; i < data.size(); ++i) {
    if (data[i] != '&') {
      *out += data[i];
      continue;
    }
    if (i + 1 >= data.size()) {
      *why = "Code 128 data ends in '&'";
      return false;
    }
    const char c = data[++i];
    if (c == '&') *out += '&';
    else if (c < 'A' || c > 'G') {
      *why = std::string("unknown Code 128 character &") + c;
      return false;
    }
  }
  return true;
}

std::string Fill(const std::string& data, const std::vector<std::string>& counters,
                 const std::vector<std::string>& variables, std::string* why) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '^' && i + 1 < data.size() && data[i + 1] == 'C' && i + 2 < data.size()) {
      const int n = data[i + 2] - '0';
      if (n < 0 || n >= int(counters.size())) *why = "counter ^C" + std::string(1, data[i + 2]) + " is not defined";
      else out += counters[std::size_t(n)];
      i += 2;
    } else if (data[i] == '^' && i + 1 < data.size() && data[i + 1] == 'V' && i + 3 < data.size()) {
      const std::string digits = data.substr(i + 2, 2);
      const int v = IsNumber(digits) ? std::stoi(digits) : -1;
      if (v < 0 || v >= int(variables.size())) *why = "variable ^V" + digits + " is not defined";
      else out += variables[std::size_t(v)];
      i += 3;
    } else {
      out += data[i];
    }
  }
  return out;
}

bool DecodePcx(const std::string& file, EzplPicture* out, std::string* why) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(file.data());
  if (file.size() < kPcxHeader || b[0] != 10 || b[2] != 1 || b[3] != 1 || b[65] != 1) {
    *why = "not a one-bit run-length PCX picture";
    return false;
  }
  auto word = [&](int at) { return int(b[at] | (b[at + 1] << 8)); };
  const int width = word(8) - word(4) + 1, rows = word(10) - word(6) + 1, perLine = word(66);
  if (width <= 0 || rows <= 0 || perLine * 8 < width) {
    *why = "PCX sizes do not fit";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::size_t i = kPcxHeader;
  const std::size_t wanted = std::size_t(perLine) * std::size_t(rows);
  while (bytes.size() < wanted && i < file.size()) {
    const std::uint8_t c = b[i++];
    if (c >= 0xC0) {
      if (i >= file.size()) break;
      bytes.insert(bytes.end(), c & 0x3F, b[i++]);
    } else {
      bytes.push_back(c);
    }
  }
  if (bytes.size() != wanted || i != file.size()) {
    *why = "PCX rows do not fill the download";
    return false;
  }
  out->width = width;
  out->rows = rows;
  out->file = file;
  out->ink.assign(std::size_t(rows), std::vector<bool>(std::size_t(width)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      out->ink[std::size_t(y)][std::size_t(x)] =
          !(bytes[std::size_t(y * perLine + x / 8)] & (0x80 >> (x % 8)));  // a 0 bit prints
  return true;
}

}  // namespace

void EzplPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void EzplPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t at = 0;
  for (;;) {
    if (downloadBytes_) {
      std::size_t used = at;
      if (!Download(&used)) break;
      at = used;
      continue;
    }
    const std::size_t cr = pending_.find('\r', at);
    if (cr == std::string::npos) break;
    std::string line = pending_.substr(at, cr - at);
    at = cr + 1;
    if (at < pending_.size() && pending_[at] == '\n') ++at;
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    Command(line);
  }
  pending_.erase(0, at);
}

bool EzplPrinterModel::Download(std::size_t* used) {
  if (pending_.size() - *used < downloadBytes_) return false;
  const std::string file = pending_.substr(*used, downloadBytes_);
  *used += downloadBytes_;
  downloadBytes_ = 0;
  EzplPicture picture;
  std::string why;
  if (!DecodePcx(file, &picture, &why)) Refuse("~EP," + downloadName_ + ": " + why);
  else graphics[downloadName_] = std::move(picture);
  return true;
}

void EzplPrinterModel::Finish() {
  if (downloadBytes_) Refuse("download of " + downloadName_ + " ends early");
  std::string rest = pending_;
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  if (!rest.empty()) Refuse("command without its CR: " + rest);
  if (inFormat_) Refuse("format without its E");
  if (!recalling_.empty()) Refuse("recall of " + recalling_ + " without its E");
  pending_.clear();
  downloadBytes_ = 0;
  inFormat_ = false;
  recalling_.clear();
}

void EzplPrinterModel::Command(const std::string& line) {
  commands.push_back(line);
  if (!recalling_.empty()) {
    if (line != "E") {
      recallValues_.push_back(line);
      return;
    }
    const EzplStoredForm& form = forms[recalling_];
    if (int(recallValues_.size()) != form.counters + form.variables) {
      Refuse("recall of " + recalling_ + " with " + std::to_string(recallValues_.size()) + " values for " +
             std::to_string(form.counters + form.variables));
    } else {
      const std::vector<std::string> counters(recallValues_.begin(), recallValues_.begin() + form.counters);
      const std::vector<std::string> variables(recallValues_.begin() + form.counters, recallValues_.end());
      Print(form.lines, 1, counters, variables, recalling_);
    }
    recalling_.clear();
    recallValues_.clear();
    return;
  }
  if (inFormat_) {
    if (line == "E") {
      EndFormat();
      return;
    }
    if (!FormatLine(line)) Refuse("format command refused: " + line);
    else format_.push_back(line);
    return;
  }
  if (line.empty()) return;
  static const std::regex setUp(R"(\^([ACDEGHOPRSW])(.*))");
  std::smatch m;
  const std::vector<std::string> parts = Split(line);
  if (line == "^L") {
    inFormat_ = true;
    format_.clear();
  } else if (line.rfind("^F", 0) == 0) {
    if (line.size() == 2) Refuse("^F without a form name");
    else storing_ = line.substr(2);
  } else if (line.rfind("^K", 0) == 0) {
    const std::string name = line.substr(2);
    if (!forms.count(name)) Refuse("recall of a form the printer does not hold: " + name);
    else recalling_ = name;
  } else if (line.rfind("^Q", 0) == 0) {
    const std::vector<std::string> q = Split(line.substr(2));
    static const std::regex feed("[0-9]+[+-]?");
    if (q.size() < 2 || q.size() > 3 || !IsNumber(q[0]) || !IsNumber(q[1]) || (q.size() == 3 && !std::regex_match(q[2], feed)))
      Refuse("malformed ^Q: " + line);
    else
      lengthMm = std::stoi(q[0]), gapMm = std::stoi(q[1]);
  } else if (std::regex_match(line, m, setUp)) {
    const char c = m[1].str()[0];
    const std::string v = m[2].str();
    if (c == 'A') {
      if (v != "T" && v != "D") Refuse("malformed ^A: " + line);
      else media = v[0];
      return;
    }
    if (!IsNumber(v)) {
      Refuse("malformed ^" + std::string(1, c) + ": " + line);
      return;
    }
    const int n = std::stoi(v);
    switch (c) {
      case 'H':
        if (n > kHighestDarkness) Refuse("darkness out of range: " + line);
        else darkness = n;
        break;
      case 'P':
        if (n < 1 || n > kMostCopies) Refuse("copies out of range: " + line);
        else quantity_ = n;
        break;
      case 'S': speed = n; break;
      case 'W': widthMm = n; break;
      case 'G': sensor = n; break;
      case 'O': printMode = n; break;
      case 'D': cut = n; break;
      default: break;  // ^C copies per label, ^E stop position, ^R row offset
    }
  } else if (line.rfind("~MDEL", 0) == 0) {
    const std::string rest = line.substr(5);
    if (rest.empty()) {
      graphics.clear();
      forms.clear();
    } else if (rest.size() > 2 && rest[1] == ',' && (rest[0] == 'G' || rest[0] == 'F')) {
      if (rest[0] == 'G') graphics.erase(rest.substr(2));
      else forms.erase(rest.substr(2));
    } else {
      Refuse("malformed ~MDEL: " + line);
    }
  } else if (line.rfind("~EP,", 0) == 0) {
    const std::vector<std::string> e = Split(line);
    if (e.size() != 3 || e[1].empty() || !IsNumber(e[2]) || std::stoul(e[2]) < kPcxHeader) {
      Refuse("malformed ~EP: " + line);
    } else {
      downloadName_ = e[1];
      downloadBytes_ = std::stoul(e[2]);
    }
  } else if (line.rfind("~P", 0) == 0) {
    const std::string v = line.substr(2);
    if (!IsNumber(v) || std::stoi(v) < 1) Refuse("malformed ~P: " + line);
    else if (!hasLast_) Refuse("~P without a label printed before");
    else {
      EzplPrintedLabel again = last_;
      again.copies = std::stoi(v);
      printed.push_back(again);
    }
  } else if (line == "~S,BUFCLR") {
    bufferCleared = true;
  } else if (line == "~S,CHECK" || line == "~S,FEED" || std::regex_match(line, std::regex(R"(~Q[+-][0-9]+)")) ||
             std::regex_match(line, std::regex(R"(~R[0-9]+)"))) {
  } else {
    Refuse("unknown command: " + line);
  }
  (void)parts;
}

bool EzplPrinterModel::FormatLine(const std::string& line) {
  if (line.empty()) return false;
  const char c = line[0];
  if (c == 'A') {
    const std::vector<std::string> p = Split(line, 8);
    if (p.size() != 8 || p[0].size() != 2 || p[0][1] < 'A' || p[0][1] > 'Z') return false;
    std::vector<int> v;
    return Numbers(p, 1, 7, &v) && v[2] >= 1 && v[3] >= 1 && v[5] <= 3;
  }
  if (c == 'B') {
    const std::vector<std::string> p = Split(line, 9);
    if (p.size() != 9 || !BarTypes().count(p[0].substr(1))) return false;
    std::vector<int> v;
    return Numbers(p, 1, 8, &v) && v[2] >= 1 && v[3] >= 1 && v[5] <= 3 && v[6] <= 3 && !p[8].empty();
  }
  if (line.rfind("Lo,", 0) == 0) {
    const std::vector<std::string> p = Split(line);
    return p.size() == 5 && Numbers(p, 1, 5, nullptr);
  }
  if (c == 'Y') {
    const std::vector<std::string> p = Split(line.substr(1), 3);
    return p.size() == 3 && Numbers(p, 0, 2, nullptr) && !p[2].empty();
  }
  if (c == 'C') {
    const std::vector<std::string> p = Split(line.substr(1));
    return p.size() == 3 && p[0].size() == 1 && IsNumber(p[0]) && IsNumber(p[1]) && IsNumber(p[2], true);
  }
  if (c == 'V') {
    const std::vector<std::string> p = Split(line.substr(1), 3);
    return p.size() == 3 && p[0].size() == 2 && IsNumber(p[0]) && IsNumber(p[1]);
  }
  return c == 'D' || c == 'T';  // the date and time formats
}

void EzplPrinterModel::EndFormat() {
  inFormat_ = false;
  EzplStoredForm form;
  form.lines = format_;
  std::vector<std::string> startValues;
  for (const std::string& line : format_) {
    if (line[0] == 'C') {
      const std::vector<std::string> p = Split(line.substr(1));
      if (std::stoi(p[0]) != form.counters) Refuse("counters out of order: " + line);
      ++form.counters;
      startValues.push_back(p[1]);
      form.counterSteps.push_back(std::stoi(p[2]));
    } else if (line[0] == 'V') {
      const std::vector<std::string> p = Split(line.substr(1), 3);
      if (std::stoi(p[0]) != form.variables) Refuse("variables out of order: " + line);
      ++form.variables;
      form.variableLengths.push_back(std::stoi(p[1]));
    }
  }
  if (!storing_.empty()) {
    forms[storing_] = form;
    storing_.clear();
    return;
  }
  if (form.variables) Refuse("variables in a format that is not stored");
  Print(format_, quantity_, startValues, {}, "");
  quantity_ = 1;
}

void EzplPrinterModel::Print(const std::vector<std::string>& lines, int copies,
                             const std::vector<std::string>& counterValues,
                             const std::vector<std::string>& variableValues, const std::string& form) {
  EzplPrintedLabel label;
  label.copies = copies;
  label.widthMm = widthMm;
  label.lengthMm = lengthMm;
  label.gapMm = gapMm;
  label.form = form;
  if (!form.empty()) {
    const EzplStoredForm& stored = forms[form];
    for (std::size_t i = 0; i < variableValues.size() && i < stored.variableLengths.size(); ++i)
      if (int(variableValues[i].size()) > stored.variableLengths[i])
        Refuse("value longer than variable " + std::to_string(i) + ": " + variableValues[i]);
  }
  for (const std::string& line : lines) {
    const char c = line[0];
    if (c == 'A' || c == 'B') {
      const std::vector<std::string> p = Split(line, c == 'A' ? 8 : 9);
      EzplPrintedField f;
      f.command = c;
      f.kind = p[0].substr(1);
      f.x = std::stoi(p[1]);
      f.y = std::stoi(p[2]);
      for (std::size_t i = 3; i + 1 < p.size(); ++i) f.values.push_back(std::stoi(p[i]));
      f.rawData = p.back();
      std::string why;
      f.data = Fill(f.rawData, counterValues, variableValues, &why);
      if (c == 'B' && IsCode128(f.kind) && why.empty()) {
        std::string text;
        if (Code128Text(f.data, &text, &why)) f.data = text;
      }
      if (!why.empty()) Refuse(why + ": " + line);
      label.fields.push_back(f);
    } else if (line.rfind("Lo,", 0) == 0) {
      const std::vector<std::string> p = Split(line);
      label.lines.push_back({std::stoi(p[1]), std::stoi(p[2]), std::stoi(p[3]), std::stoi(p[4])});
    } else if (c == 'Y') {
      const std::vector<std::string> p = Split(line.substr(1), 3);
      const auto held = graphics.find(p[2]);
      if (held == graphics.end()) {
        Refuse("placement of a graphic the printer does not hold: " + p[2]);
        continue;
      }
      label.pictures.push_back({std::stoi(p[0]), std::stoi(p[1]), p[2], held->second});
    }
  }
  printed.push_back(label);
  last_ = label;
  hasLast_ = true;
}

}  // namespace testsupport
