#include "asciisrv/core/SetupFile.h"

#include <fstream>

#include "asciisrv/core/FieldRecord.h"
#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr int kMaxFieldRecords = 4096;

bool HasUtf8Mark(const std::u16string& file) {
  std::ifstream in(plat::PathFromWide(file), std::ios::binary);
  char head[3] = {};
  return in.read(head, 3) && std::string_view(head, 3) == kUtf8Bom;
}

std::u16string FieldKey(int index) {
  const std::string k = "Field" + std::to_string(index + 1);
  return std::u16string(k.begin(), k.end());
}

// A file without the mark holds its keys in the ANSI code page and its field records in
// UTF-8. Before it is written it becomes UTF-8 with the mark throughout, so that no value
// of ours is forced into the code page.
bool ConvertToUtf8Form(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = plat::ReadFileBytes(path);
  if (!bytes) return false;
  std::string out = kUtf8Bom;
  bool fields = false;
  std::size_t pos = 0;
  while (pos < bytes->size()) {
    std::size_t end = bytes->find('\n', pos);
    end = end == std::string::npos ? bytes->size() : end + 1;
    const std::string_view line(bytes->data() + pos, end - pos);
    pos = end;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '[') {
      const std::size_t close = line.find(']', first);
      const std::string_view name = line.substr(first + 1, close == std::string_view::npos ? 0 : close - first - 1);
      fields = ovn::CompareNoCase(plat::Utf8ToUtf16(name), u"Fields") == 0;
    }
    out += fields ? std::string(line) : plat::AnsiToUtf8(line);
  }
  return plat::WriteFileAtomic(path, out);
}

bool EnsureUtf8Form(const std::u16string& file) {
  const std::filesystem::path path = plat::PathFromWide(file);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return plat::WriteFileAtomic(path, kUtf8Bom);
  return HasUtf8Mark(file) || ConvertToUtf8Form(path);
}

}  // namespace

void ReadProgramSettings(ServerSetup& block, const std::u16string& file, std::vector<RefusedKey>* refused) {
  TableReadSetupData(block, ProgramSettingsKeys(), file, refused);
}

bool WriteProgramSettings(ServerSetup& block, const char16_t* section, const std::u16string& file) {
  return EnsureUtf8Form(file) && TableWriteSetupData(block, ProgramSettingsKeys(), section, file);
}

FieldSetup ReadFieldRecord(int index, const std::u16string& file) {
  std::u16string text;
  if (HasUtf8Mark(file)) {
    text = plat::ini::GetW(file, u"Fields", FieldKey(index));
  } else {
    // the entry's bytes are UTF-8 whatever the rest of the file holds
    const std::string path = plat::PathFromWide(file).string();
    std::string bytes(4096, '\0');
    const std::u16string key = FieldKey(index);
    const std::string key8(key.begin(), key.end());
    const std::uint32_t n = plat::GetPrivateProfileStringA("Fields", key8.c_str(), "", bytes.data(),
                                                           static_cast<std::uint32_t>(bytes.size()), path.c_str());
    bytes.resize(n);
    text = plat::Utf8ToUtf16(bytes);
  }
  return ParseFieldRecord(text);
}

void ReadSetupFile(ServerSetup& block, const std::u16string& file, SetupReadReport* report) {
  DataFileSetup& s = block.file;
  s.FreeFieldRecords();
  TableReadSetupData(block, SetupFileKeys(), file, report ? &report->refused : nullptr);
  const int count = plat::GetPrivateProfileIntW(u"FileSetup", u"NoFields", 0, file.c_str());
  if (count <= 0) return;
  // a damaged count must not make millions of empty records
  const int usable = std::min(count, kMaxFieldRecords);
  bool composite = false;
  for (int i = 0; i < usable; ++i) {
    FieldSetup f = ReadFieldRecord(i, file);
    if (f.kind == FieldKind::Composite) composite = true;
    if (!composite) ++s.dataFieldCount;
    s.fields.push_back(std::move(f));
  }
}

bool WriteSetupFile(ServerSetup& block, const char16_t* section, const std::u16string& file) {
  const bool withFields = !section || std::u16string_view(section) == u"FieldSetup";
  if (withFields)
    for (const FieldSetup& f : block.file.fields)
      if (CheckFieldRecord(f) != FieldTextFault::None) return false;
  if (!EnsureUtf8Form(file)) return false;
  block.file.noCompositeFields = block.file.CompositeCount();
  if (!TableWriteSetupData(block, SetupFileKeys(), section, file)) return false;
  if (!withFields) return true;
  std::u16string lines;
  for (std::size_t i = 0; i < block.file.fields.size(); ++i) {
    const std::u16string line = FieldKey(static_cast<int>(i)) + u"=" + FormatFieldRecord(block.file.fields[i]);
    lines += line;
    lines += u'\0';
  }
  lines += u'\0';
  const std::string count = std::to_string(block.file.fields.size());
  if (!plat::WritePrivateProfileStringW(u"FileSetup", u"NoFields", plat::Utf8ToUtf16(count).c_str(), file.c_str()))
    return false;
  if (block.file.fields.empty()) {
    // nothing to delete is no failure
    plat::WritePrivateProfileSectionW(u"Fields", nullptr, file.c_str());
    return true;
  }
  return plat::WritePrivateProfileSectionW(u"Fields", lines.c_str(), file.c_str());
}

}  // namespace asciisrv
