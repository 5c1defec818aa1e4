#include "asciisrv/core/SetupFile.h"

#include <fstream>

#include "asciisrv/core/FieldRecord.h"
#include "engine/core/util/WideStrings.h"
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

}  // namespace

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
  const std::filesystem::path path = plat::PathFromWide(file);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !plat::WriteFileAtomic(path, kUtf8Bom)) return false;
  block.file.noCompositeFields = block.file.CompositeCount();
  if (!TableWriteSetupData(block, SetupFileKeys(), section, file)) return false;
  if (!withFields) return true;
  const bool marked = HasUtf8Mark(file);
  std::u16string lines;
  std::string lines8;
  for (std::size_t i = 0; i < block.file.fields.size(); ++i) {
    const std::u16string line = FieldKey(static_cast<int>(i)) + u"=" + FormatFieldRecord(block.file.fields[i]);
    lines += line;
    lines += u'\0';
    lines8 += plat::Utf16ToUtf8(line);
    lines8 += '\0';
  }
  lines += u'\0';
  lines8 += '\0';
  const std::string count = std::to_string(block.file.fields.size());
  if (!plat::WritePrivateProfileStringW(u"FileSetup", u"NoFields", plat::Utf8ToUtf16(count).c_str(), file.c_str()))
    return false;
  if (block.file.fields.empty()) {
    // nothing to delete is no failure
    plat::WritePrivateProfileSectionW(u"Fields", nullptr, file.c_str());
    return true;
  }
  if (marked) return plat::WritePrivateProfileSectionW(u"Fields", lines.c_str(), file.c_str());
  return plat::WritePrivateProfileSectionA("Fields", lines8.c_str(), path.string().c_str());
}

}  // namespace asciisrv
