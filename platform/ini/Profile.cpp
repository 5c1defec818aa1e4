#include "platform/ini/Profile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/file/FileIO.h"
#include "platform/ini/IniDocument.h"
#include "platform/text/Codepage.h"

namespace plat {
namespace {

using detail::IniDocument;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";

// How the file was marked when loaded. Saving writes the same form back, so an edit does not
// change a file's encoding; a new file stays Plain and gets no mark.
enum class Form { Plain, Utf8Bom, Utf16 };

// Read-modify-write of one file must not interleave with another in this process.
std::mutex g_writeLock;

// A loaded file together with what Save needs to write it back. Both fields keep their defaults
// when the file name is null, which gives an empty document that cannot be saved.
template <class C>
struct Loaded {
  IniDocument<C> doc;
  Form form = Form::Plain;
  // The file was read whole, or does not exist yet: only then may it be written over.
  bool writable = false;
};

// A file that is missing is a new, empty document; one that exists but cannot be read
// must never be replaced by a document that lacks its other sections.
std::optional<std::string> ReadOrMissing(const std::filesystem::path& path, bool& writable) {
  auto bytes = ReadFileBytes(path);
  if (bytes) {
    writable = true;
    return bytes;
  }
  std::error_code ec;
  auto st = std::filesystem::symlink_status(path, ec);
  // A missing path may be reported as the type not_found or as an error code, so both are
  // accepted. symlink_status does not follow links: a link whose target is gone still counts as
  // existing and is not written over.
  writable = !ec ? st.type() == std::filesystem::file_type::not_found : ec == std::errc::no_such_file_or_directory;
  return std::nullopt;
}

Loaded<char> LoadA(const char* file) {
  Loaded<char> l;
  if (!file) return l;
  auto bytes = ReadOrMissing(file, l.writable);
  if (!bytes) return l;
  std::string_view v = *bytes;
  // substr clips at the end, so a file shorter than the mark simply compares unequal. The mark
  // must go before parsing, or it would stick to the first line and hide a header there.
  if (v.substr(0, 3) == kUtf8Bom) {
    v.remove_prefix(3);
    l.form = Form::Utf8Bom;
  }
  l.doc = IniDocument<char>(v);
  return l;
}

// Lines are held as UTF-16 whatever the file's encoding; the form remembered here tells SaveW
// which conversion to undo. The document copies its lines, so the local text may go away on
// return.
Loaded<char16_t> LoadW(const char16_t* file) {
  Loaded<char16_t> l;
  if (!file) return l;
  auto bytes = ReadOrMissing(PathFromWide(file), l.writable);
  if (!bytes) return l;
  std::string_view v = *bytes;
  std::u16string text;
  if (v.substr(0, 2) == kUtf16Bom) {
    l.form = Form::Utf16;
    text = ToUtf16(v.substr(2), 1200);
  } else if (v.substr(0, 3) == kUtf8Bom) {
    l.form = Form::Utf8Bom;
    text = Utf8ToUtf16(v.substr(3));
  } else {
    text = ToUtf16(v, CP_ACP);
  }
  l.doc = IniDocument<char16_t>(text);
  return l;
}

bool SaveA(const char* file, const Loaded<char>& l) {
  // Without this, a file that exists but could not be read would be replaced by a nearly empty
  // one.
  if (!l.writable) return false;
  std::string out = l.doc.Serialize();
  if (l.form == Form::Utf8Bom) out.insert(0, kUtf8Bom);
  return WriteFileAtomic(file, out);
}

bool SaveW(const char16_t* file, const Loaded<char16_t>& l) {
  if (!l.writable) return false;
  std::u16string text = l.doc.Serialize();
  std::string out;
  switch (l.form) {
    case Form::Utf16:
      out = std::string(kUtf16Bom) + FromUtf16(text, 1200);
      break;
    case Form::Utf8Bom:
      out = std::string(kUtf8Bom) + Utf16ToUtf8(text);
      break;
    case Form::Plain:
      out = FromUtf16(text, CP_ACP);
      break;
  }
  return WriteFileAtomic(PathFromWide(file), out);
}

// The 8-bit functions speak the ANSI code page; a file with a UTF-8 mark keeps UTF-8
// lines, so names and values cross over at the boundary (the wide forms need nothing).
std::string ToDoc(const Loaded<char>& l, std::string_view ansi) {
  return l.form == Form::Utf8Bom ? AnsiToUtf8(ansi) : std::string(ansi);
}
std::string FromDoc(const Loaded<char>& l, std::string_view text) {
  return l.form == Form::Utf8Bom ? Utf8ToAnsi(text) : std::string(text);
}
std::u16string ToDoc(const Loaded<char16_t>&, std::u16string_view s) { return std::u16string(s); }
std::u16string FromDoc(const Loaded<char16_t>&, std::u16string_view s) { return std::u16string(s); }

// A line break would let a name or value start lines of its own (a new section or key);
// a "]" ends a section name early and a "=" ends a key early.
template <class C>
bool HasLineBreak(std::basic_string_view<C> s) {
  return s.find(C('\r')) != s.npos || s.find(C('\n')) != s.npos;
}
template <class C>
bool WritableSection(std::basic_string_view<C> s) {
  return !HasLineBreak(s) && s.find(C(']')) == s.npos;
}
// Names are read back without surrounding blanks (and compared so); a key that would
// start with ";" or "[" reads back as a comment or a section.
template <class C>
bool WritableKey(std::basic_string_view<C> s) {
  return !HasLineBreak(s) && s.find(C('=')) == s.npos && (s.empty() || (s.front() != C(';') && s.front() != C('[')));
}

// These overloads let the templates below choose the 8-bit or wide variant by the type of the file
// name.
Loaded<char> Load(const char* f) { return LoadA(f); }
Loaded<char16_t> Load(const char16_t* f) { return LoadW(f); }
bool Save(const char* f, const Loaded<char>& l) { return SaveA(f, l); }
bool Save(const char16_t* f, const Loaded<char16_t>& l) { return SaveW(f, l); }

template <class C>
std::basic_string_view<C> ViewOf(const C* s) {
  return s ? std::basic_string_view<C>(s) : std::basic_string_view<C>();
}

// Takes off one pair of equal quotes. The lookup has already trimmed blanks outside them, so
// quotes are how a value keeps its own outer blanks. A single quote character alone, or a pair
// that differs, is left as it is.
template <class C>
std::basic_string_view<C> StripQuotes(std::basic_string_view<C> v) {
  if (v.size() >= 2 && (v.front() == C('"') || v.front() == C('\'')) && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// One value into a sized buffer: cut to size - 1 characters.
template <class C>
std::uint32_t CopyValue(std::basic_string_view<C> v, C* buf, std::uint32_t size) {
  // The count returned leaves out the ending zero: "hello" into a size of 4 stores "hel" and
  // returns 3.
  if (!buf || size == 0) return 0;
  std::size_t n = std::min<std::size_t>(v.size(), size - 1);
  std::copy_n(v.data(), n, buf);
  buf[n] = C(0);
  return static_cast<std::uint32_t>(n);
}

// A list of texts, each ended by a zero, then a final zero; cut lists end in two zeros
// and return size - 2.
template <class C, class Range>
std::uint32_t CopyList(const Range& items, C* buf, std::uint32_t size) {
  if (!buf || size == 0) return 0;
  std::basic_string<C> all;
  for (const auto& it : items) {
    all.append(it.begin(), it.end());
    all.push_back(C(0));
  }
  // The extra 1 is the final zero. "ab" and "c" make 5 characters with their zeros, so a size of 6
  // holds them and 5 is returned.
  if (all.size() + 1 <= size) {
    std::copy(all.begin(), all.end(), buf);
    buf[all.size()] = C(0);
    return static_cast<std::uint32_t>(all.size());
  }
  // The size is 1 here, and size - 2 would wrap round to a huge count.
  if (size < 2) {
    buf[0] = C(0);
    return 0;
  }
  // With "ab" and "c" in a size of 5, three characters are copied, two zeros follow and 3 is
  // returned.
  std::copy_n(all.data(), size - 2, buf);
  buf[size - 2] = C(0);
  buf[size - 1] = C(0);
  return size - 2;
}

// A null section lists the section names and a null key lists the section's keys, both as
// zero-separated lists; otherwise one value is looked up. The default is used only when the key is
// missing: a key with an empty value gives an empty text.
template <class C>
std::uint32_t GetString(const C* section, const C* key, const C* def, C* buf, std::uint32_t size, const C* file) {
  using S = std::basic_string<C>;
  auto l = Load(file);
  if (!section) {
    std::vector<S> names;
    for (auto n : l.doc.Sections()) names.push_back(FromDoc(l, n));
    return CopyList(names, buf, size);
  }
  S sec = ToDoc(l, section);
  if (!key) {
    std::vector<S> keys;
    for (const auto& e : l.doc.Entries(sec)) keys.push_back(FromDoc(l, e.key));
    return CopyList(keys, buf, size);
  }
  if (auto v = l.doc.Value(sec, ToDoc(l, key))) {
    S value = FromDoc(l, StripQuotes(*v));
    return CopyValue(std::basic_string_view<C>(value), buf, size);
  }
  // Trailing spaces are cut from the default, but not tabs, and its quotes stay, unlike those of a
  // value from the file.
  auto d = ViewOf(def);
  while (!d.empty() && d.back() == C(' ')) d.remove_suffix(1);
  return CopyValue(d, buf, size);
}

// The default covers a null name or a missing key only. Reading stops at the first character that
// does not fit: "12ab" gives 12, and "0x1F" gives 31 because the prefix is skipped and the rest
// read in base 16.
template <class C>
int GetInt(const C* section, const C* key, int def, const C* file) {
  if (!section || !key) return def;
  auto l = Load(file);
  auto v = l.doc.Value(ToDoc(l, section), ToDoc(l, key));
  if (!v) return def;
  auto s = StripQuotes(*v);
  std::string digits;
  for (C c : s) {
    // A character outside ASCII ends the number; narrowing it to char could turn it into a digit.
    if (static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c)) > 0x7F) break;
    digits.push_back(static_cast<char>(c));
  }
  const char* p = digits.c_str();
  char* end = nullptr;
  long long r = (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
                    ? std::strtoll(p + 2, &end, 16)
                    : std::strtoll(p, &end, 10);
  if (end == p) return 0;  // a present key that holds no number reads as 0
  return static_cast<int>(r);
}

// Gives the key lines only, rebuilt as "key=value" without blanks round the "="; comments and
// lines without "=" are left out. Unlike a single value, these keep their quotes.
template <class C>
std::uint32_t GetSection(const C* section, C* buf, std::uint32_t size, const C* file) {
  if (!section) return CopyValue(std::basic_string_view<C>(), buf, size);
  auto l = Load(file);
  std::vector<std::basic_string<C>> lines;
  for (const auto& e : l.doc.Entries(ToDoc(l, section)))
    lines.push_back(FromDoc(l, std::basic_string<C>(e.key) + C('=') + std::basic_string<C>(e.value)));
  return CopyList(lines, buf, size);
}

// The key is trimmed before the test because it is stored trimmed: " ;a" would end up as a line
// starting with ";". A null key or value passes, as it asks for a deletion.
template <class C>
bool Acceptable(const C* section, const C* key, const C* value) {
  return WritableSection(ViewOf(section)) && (!key || WritableKey(IniDocument<C>::Trim(key))) &&
         (!value || !HasLineBreak(ViewOf(value)));
}

// A null key deletes the section and a null value deletes the key; otherwise the value is set.
// Names are checked before the lock is taken and the file read.
template <class C>
bool WriteString(const C* section, const C* key, const C* value, const C* file) {
  if (!section || !file || !Acceptable(section, key, value)) return false;
  // Taken before loading, so that two threads cannot both start from the same old content and one
  // lose the other's change.
  std::lock_guard lock(g_writeLock);
  auto l = Load(file);
  if (!l.writable) return false;
  auto sec = ToDoc(l, section);
  if (!key) {
    // Deleting what is not there counts as success and leaves the file unwritten.
    if (!l.doc.DeleteSection(sec)) return true;
  } else if (!value) {
    if (!l.doc.DeleteKey(sec, ToDoc(l, key))) return true;
  } else {
    l.doc.Set(sec, ToDoc(l, IniDocument<C>::Trim(key)), ToDoc(l, value));
  }
  return Save(file, l);
}

// The lines come as zero-ended texts one after another, with an empty text as the end. Null lines
// delete the section, while an empty list keeps its header with no body. The whole list is checked
// and copied first, so a bad line fails the call before the file is touched.
template <class C>
bool WriteSection(const C* section, const C* lines, const C* file) {
  if (!section || !file || !WritableSection(ViewOf(section))) return false;
  std::vector<std::basic_string<C>> body;
  if (lines)
    for (const C* p = lines; *p; p += std::char_traits<C>::length(p) + 1) {
      if (HasLineBreak(ViewOf(p))) return false;
      body.emplace_back(p);
    }
  std::lock_guard lock(g_writeLock);
  auto l = Load(file);
  if (!l.writable) return false;
  auto sec = ToDoc(l, section);
  if (!lines) {
    if (!l.doc.DeleteSection(sec)) return true;
    return Save(file, l);
  }
  for (auto& line : body) line = ToDoc(l, line);
  l.doc.ReplaceSection(sec, body);
  return Save(file, l);
}

}  // namespace

std::uint32_t GetPrivateProfileStringA(const char* s, const char* k, const char* d, char* b, std::uint32_t n,
                                       const char* f) {
  return GetString(s, k, d, b, n, f);
}
std::uint32_t GetPrivateProfileStringW(const char16_t* s, const char16_t* k, const char16_t* d, char16_t* b,
                                       std::uint32_t n, const char16_t* f) {
  return GetString(s, k, d, b, n, f);
}
int GetPrivateProfileIntA(const char* s, const char* k, int d, const char* f) { return GetInt(s, k, d, f); }
int GetPrivateProfileIntW(const char16_t* s, const char16_t* k, int d, const char16_t* f) { return GetInt(s, k, d, f); }
std::uint32_t GetPrivateProfileSectionA(const char* s, char* b, std::uint32_t n, const char* f) {
  return GetSection(s, b, n, f);
}
std::uint32_t GetPrivateProfileSectionW(const char16_t* s, char16_t* b, std::uint32_t n, const char16_t* f) {
  return GetSection(s, b, n, f);
}
std::uint32_t GetPrivateProfileSectionNamesA(char* b, std::uint32_t n, const char* f) {
  // The null section selects GetString's list of names. The character type is spelled out because
  // it cannot be deduced from nullptr.
  return GetString<char>(nullptr, nullptr, nullptr, b, n, f);
}
std::uint32_t GetPrivateProfileSectionNamesW(char16_t* b, std::uint32_t n, const char16_t* f) {
  return GetString<char16_t>(nullptr, nullptr, nullptr, b, n, f);
}
bool WritePrivateProfileStringA(const char* s, const char* k, const char* v, const char* f) {
  return WriteString(s, k, v, f);
}
bool WritePrivateProfileStringW(const char16_t* s, const char16_t* k, const char16_t* v, const char16_t* f) {
  return WriteString(s, k, v, f);
}
bool WritePrivateProfileSectionA(const char* s, const char* l, const char* f) { return WriteSection(s, l, f); }
bool WritePrivateProfileSectionW(const char16_t* s, const char16_t* l, const char16_t* f) {
  return WriteSection(s, l, f);
}

namespace {

// Sets many values with one load and one save. An unfit entry is skipped and the rest still go in,
// so true means the file was saved, not that each entry was taken; the flags in accepted tell
// that.
template <class C, class Entry>
bool WriteStrings(const std::vector<Entry>& entries, const C* file, std::vector<bool>* accepted) {
  if (accepted) accepted->assign(entries.size(), false);
  if (!file) return false;
  std::lock_guard lock(g_writeLock);
  auto l = Load(file);
  if (!l.writable) return false;
  std::vector<bool> taken(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!Acceptable(e.section.c_str(), e.key.c_str(), e.value.c_str())) continue;
    l.doc.Set(ToDoc(l, e.section), ToDoc(l, IniDocument<C>::Trim(e.key)), ToDoc(l, e.value));
    taken[i] = true;
  }
  if (!Save(file, l)) return false;
  // Filled in only after the save, so on failure the flags all stay false as set at the start.
  if (accepted) *accepted = taken;
  return true;
}

}  // namespace

bool WritePrivateProfileStringsA(const std::vector<ProfileEntryA>& entries, const char* file,
                                 std::vector<bool>* accepted) {
  return WriteStrings(entries, file, accepted);
}

bool WritePrivateProfileStringsW(const std::vector<ProfileEntryW>& entries, const char16_t* file,
                                 std::vector<bool>* accepted) {
  return WriteStrings(entries, file, accepted);
}

namespace ini {

// Unlike the buffer functions, this returns the value at full length and the default unchanged.
std::string Get(const std::string& file, const std::string& section, const std::string& key, const std::string& def) {
  auto l = LoadA(file.c_str());
  if (auto v = l.doc.Value(ToDoc(l, section), ToDoc(l, key))) return FromDoc(l, StripQuotes(*v));
  return def;
}

std::u16string GetW(const std::u16string& file, const std::u16string& section, const std::u16string& key,
                    const std::u16string& def) {
  auto l = LoadW(file.c_str());
  if (auto v = l.doc.Value(section, key)) return std::u16string(StripQuotes(*v));
  return def;
}

int GetInt(const std::string& file, const std::string& section, const std::string& key, int def) {
  return GetPrivateProfileIntA(section.c_str(), key.c_str(), def, file.c_str());
}

std::vector<std::string> Sections(const std::string& file) {
  auto l = LoadA(file.c_str());
  std::vector<std::string> out;
  for (auto s : l.doc.Sections()) out.push_back(FromDoc(l, s));
  return out;
}

std::vector<std::string> Keys(const std::string& file, const std::string& section) {
  auto l = LoadA(file.c_str());
  std::vector<std::string> out;
  for (const auto& e : l.doc.Entries(ToDoc(l, section))) out.push_back(FromDoc(l, e.key));
  return out;
}

bool Set(const std::string& file, const std::string& section, const std::string& key, const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}
bool SetW(const std::u16string& file, const std::u16string& section, const std::u16string& key,
          const std::u16string& value) {
  return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}
bool DeleteKey(const std::string& file, const std::string& section, const std::string& key) {
  // The null value asks WriteString to delete the key, so a key that is missing already gives true
  // if the file could be loaded.
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str());
}
bool DeleteSection(const std::string& file, const std::string& section) {
  return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str());
}

}  // namespace ini
}  // namespace plat
