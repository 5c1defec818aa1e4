#include "asciisrv/core/OldSetup.h"

#include <filesystem>

#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

constexpr std::u16string_view kReserved[] = {u"constant.ini", u"asciisrv.ini",        u"ovn.ini",
                                             u"label.ini",    u"ovnroot.ini",         u"ovmaster.ini",
                                             u"multicol.ini", u"multicolorsetup.ini", u"dqmaster.ini"};

std::u16string OldValue(const std::u16string& file, const char16_t* section, const std::u16string& key,
                        std::size_t size) {
  std::u16string v = plat::ini::GetW(file, section, key);
  if (v.size() >= size) v.resize(size - 1);
  return v;
}

bool IsYes(std::u16string_view v) { return ovn::CompareNoCase(v, u"YES") == 0; }
bool IsNo(std::u16string_view v) { return ovn::CompareNoCase(v, u"NO") == 0; }

bool IsDecimal(std::u16string_view v) {
  std::size_t i = 0;
  while (i < v.size() && v[i] == u' ') ++i;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
  return i < v.size() && v[i] >= u'0' && v[i] <= u'9';
}

int OldNumber(std::u16string_view v, int def) {
  if (!IsDecimal(v)) return def;
  return static_cast<int>(std::strtol(plat::Utf16ToUtf8(v).c_str(), nullptr, 10));
}

std::u16string Key(const char* prefix, int n) { return plat::Utf8ToUtf16(std::string(prefix) + std::to_string(n)); }

// Cuts at the last "/" or "\" (older files come from systems with either).
void SplitFolder(std::u16string_view path, std::u16string& folder, std::u16string& name) {
  const std::size_t cut = path.find_last_of(u"/\\");
  if (cut == std::u16string_view::npos) {
    folder.clear();
    name = path;
  } else {
    folder = path.substr(0, cut);
    name = path.substr(cut + 1);
  }
}

// The next comma-separated part: a quoted part whole with its backslash escapes, else up to
// the comma without surrounding blanks. `pos` moves past the comma.
std::u16string NextPart(std::u16string_view text, std::size_t& pos, bool* present) {
  while (pos < text.size() && text[pos] == u' ') ++pos;
  *present = pos < text.size();
  std::u16string part;
  if (pos < text.size() && text[pos] == u'"') {
    ++pos;
    while (pos < text.size() && text[pos] != u'"') {
      if (text[pos] == u'\\' && pos + 1 < text.size()) ++pos;
      part += text[pos++];
    }
    const std::size_t comma = text.find(u',', pos);
    pos = comma == std::u16string_view::npos ? text.size() : comma + 1;
    return part;
  }
  const std::size_t comma = text.find(u',', pos);
  part = text.substr(pos, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - pos);
  pos = comma == std::u16string_view::npos ? text.size() : comma + 1;
  while (!part.empty() && part.back() == u' ') part.pop_back();
  return part;
}

char16_t FormatLetter(char16_t c, FieldKind* kind) {
  switch (c) {
    case u'!':
      *kind = FieldKind::Composite;
      return u'C';
    case u'#':
      *kind = FieldKind::NoLabels;
      return u'X';
    case u'$':
      *kind = FieldKind::LabelName;
      return u'N';
    case u'@':
      *kind = FieldKind::PrinterName;
      return u'P';
  }
  return 0;
}

void ImportLabel(const std::u16string& file, const ImportPlaces& places, DataFileSetup& s) {
  const std::u16string current = OldValue(file, u"LABELS", u"CURRENTLABEL", 260);
  std::u16string folder, name;
  SplitFolder(current, folder, name);
  if (!folder.empty()) {
    s.labelDir = folder;
    s.labelName = name;
    return;
  }
  s.labelDir = places.defaultLabelFolder;
  s.labelName = current;
  const std::u16string from = OldValue(file, u"LABELS", u"LABELDIRECTORY", 260);
  if (from.empty() || current.empty() || current == u"." || current == u"..") return;
  std::error_code ec;
  const std::filesystem::path target = plat::PathFromWide(places.defaultLabelFolder) / plat::PathFromWide(current);
  if (!std::filesystem::exists(target, ec))
    std::filesystem::copy_file(plat::PathFromWide(from) / plat::PathFromWide(current), target, ec);
}

}  // namespace

bool IsReservedIniFile(std::u16string_view fileName, std::u16string* extension) {
  const std::size_t slash = fileName.find_last_of(u"/\\");
  if (slash != std::u16string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind(u'.');
  const std::u16string_view ext = dot == std::u16string_view::npos ? std::u16string_view() : fileName.substr(dot);
  if (extension) *extension = ext;
  if (ovn::CompareNoCase(ext, u".ini") != 0) return false;
  for (std::u16string_view r : kReserved)
    if (ovn::CompareNoCase(r, fileName) == 0) return true;
  return false;
}

bool IsOldSetupFile(const std::u16string& file) {
  const std::u16string screen = OldValue(file, u"ADBSERVER", u"SCREENONTOP", 500);
  return IsDecimal(OldValue(file, u"ADBSERVER", u"NOSAME", 500)) &&
         IsDecimal(OldValue(file, u"ADBSERVER", u"NONAMES", 500)) &&
         !OldValue(file, u"ADBSERVER", u"FILE", 500).empty() && (IsYes(screen) || IsNo(screen));
}

DataFileSetup ImportOldSetupFile(const std::u16string& file, const ImportPlaces& places) {
  DataFileSetup s;
  ImportLabel(file, places, s);
  auto get = [&](const char16_t* key) { return OldValue(file, u"ADBSERVER", key, 500); };
  SplitFolder(get(u"FILE"), s.dataDir, s.dataFile);
  if (s.dataDir.empty()) s.dataDir = places.setupFolder;
  const std::u16string sep = get(u"SKIPSPACECHECK");
  s.separator = sep.empty() ? u'\0' : sep[0];
  s.quoteIsNormalChar = IsYes(get(u"SKIPQUOTECHECK"));
  s.labelCopies = OldNumber(get(u"NOSAME"), 0);
  if (s.labelCopies <= 0) s.labelCopies = 1;
  s.cutInterval = OldNumber(get(u"CUT"), 0);
  s.showOvPrintScreen = IsNo(get(u"AUTOPRINT")) ? 1 : 0;
  s.skipFirstLine = IsYes(get(u"SKIPFIRSTLINE"));
  s.fixedFieldLength = IsYes(get(u"FIXEDFIELDLENGTHS"));
  s.showErrorWhenNoLabel = IsYes(get(u"SHOWERRWHENNOLABEL"));
  s.stopPrintWhenNoLabel = IsYes(get(u"ALWAYSSTOPWHENNOLAB"));

  std::vector<FieldSetup> data, composites;
  // NONAMES comes from outside: no more entries than a set-up can hold
  const int names = std::min(OldNumber(get(u"NONAMES"), 0), 4096);
  for (int n = 1; n <= names; ++n) {
    const std::u16string value = OldValue(file, u"ADBSERVER", Key("NAME", n), 500);
    if (value.empty()) break;
    std::size_t pos = 0;
    bool hasName = false, hasKind = false, hasValue = false;
    FieldSetup f;
    f.name = NextPart(value, pos, &hasName);
    const std::u16string kindText = NextPart(value, pos, &hasKind);
    const std::u16string part = NextPart(value, pos, &hasValue);
    if (f.name.empty()) break;
    if (f.name.size() == 1) {
      FieldKind kind = FieldKind::Data;
      if (const char16_t letter = FormatLetter(f.name[0], &kind)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%03d", n);
        f.name = letter + plat::Utf8ToUtf16(buffer);
        f.kind = kind;
      }
    }
    const int kindNumber = hasKind ? OldNumber(kindText, 0) : 0;
    if (kindNumber == 1 && hasValue) {
      f.kind = FieldKind::Composite;
      f.command = part;
    } else if (kindNumber == 2) {
      if (!s.fixedFieldLength) continue;
      f.kind = FieldKind::Data;
      f.length = OldNumber(part, 0);
    } else if (kindNumber > 2) {
      continue;
    }
    f.name.resize(std::min(f.name.size(), kFieldNameChars));
    f.command.resize(std::min(f.command.size(), kFieldCommandChars));
    (f.kind == FieldKind::Composite ? composites : data).push_back(std::move(f));
  }
  for (int g = 1; g <= 4096; ++g) {
    const std::u16string section = Key("GROUP", g);
    const std::u16string name = OldValue(file, section.c_str(), u"NAME", 500);
    if (name.empty()) break;
    FieldSetup f;
    f.name = name.substr(0, kFieldNameChars);
    f.kind = FieldKind::Composite;
    f.command =
        BuildCompositeFromOldGroup(OldValue(file, section.c_str(), u"FIELDNAME", 500)).substr(0, kFieldCommandChars);
    f.skipDecimals = IsYes(OldValue(file, section.c_str(), u"SKIPDECIMALS", 500));
    f.onlyDecimals = IsYes(OldValue(file, section.c_str(), u"ONLYDECIMALS", 500));
    composites.push_back(std::move(f));
  }
  s.dataFieldCount = static_cast<int>(data.size());
  s.fields = std::move(data);
  s.fields.insert(s.fields.end(), composites.begin(), composites.end());
  s.noCompositeFields = s.CompositeCount();
  return s;
}

std::u16string BuildCompositeFromOldGroup(std::u16string_view old) {
  std::u16string out;
  for (std::size_t i = 0; i < old.size();) {
    if (old[i] != u'%') {
      out += old[i++];
      continue;
    }
    if (i + 1 < old.size() && old[i + 1] == u'%') {
      out += u'%';
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    bool number = true;
    std::u16string run;
    while (j < old.size() && run.size() < 999) {
      const char16_t c = old[j];
      const bool digit = c >= u'0' && c <= u'9';
      if (!(digit || c == u',' || c == u'.' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
        break;
      if (!digit && c != u',' && c != u'.') number = false;
      run += c;
      ++j;
    }
    if (j < old.size() && old[j] == u'"') ++j;  // a closing quote of the old form is dropped
    out += number ? u"%[" + run + u"]" : u"%{" + run + u"}";
    i = j;
  }
  return out;
}

}  // namespace asciisrv
