#include "asciisrv/core/Startup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/text/Tokens.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/NamedLock.h"

namespace asciisrv {

namespace fs = std::filesystem;

namespace {

// The designer program beside its settings; on this platform it carries no extension.
constexpr char16_t kDesignerProgram[] = u"OVN";

std::u16string Join(const std::u16string& dir, const std::u16string& name) {
  if (dir.empty()) return name;
  return plat::WideFromPath(plat::PathFromWide(dir) / plat::PathFromWide(name));
}

bool Readable(const std::u16string& file) { return std::ifstream(plat::PathFromWide(file)).good(); }

std::u16string FolderOf(const std::u16string& file) {
  return plat::WideFromPath(plat::PathFromWide(file).parent_path());
}

std::u16string NameOf(const std::u16string& file) {
  return plat::WideFromPath(plat::PathFromWide(file).filename());
}

bool IsOption(const std::u16string& token, char16_t letter) {
  return token.size() >= 2 && token[0] == u'-' && (token[1] == letter || token[1] == letter + (u'a' - u'A'));
}

bool EqualsNoCase(const std::u16string& a, const char16_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (low(a[i]) != low(b[i])) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

StartFolders FindStartFolders(const std::u16string& programDir) {
  StartFolders f;
  f.programDir = programDir;
  static const struct {
    const char16_t* root;
    const char16_t* settings;
  } kRoots[] = {{u"OvnRoot.ini", u"OVN.ini"}, {u"OvMaster.ini", u"Label.ini"}, {u"DqMaster.ini", u""}};
  for (const auto& r : kRoots) {
    const std::u16string path = Join(programDir, r.root);
    if (!Readable(path)) continue;
    f.rootFile = path;
    f.settingsName = r.settings;
    f.setupDir = plat::ini::GetW(path, u"Orvane", u"SetupFiles").substr(0, 259);
    break;
  }
  if (f.setupDir.empty()) f.setupDir = programDir;
  std::u16string ovPathFile;
  if (!f.settingsName.empty()) {
    ovPathFile = Join(f.setupDir, f.settingsName);
    f.defaultLabelDir = plat::ini::GetW(ovPathFile, u"DIRECTORIES", u"LabelDirectory");
  } else {
    ovPathFile = f.rootFile;
  }
  if (!ovPathFile.empty()) f.designerDir = plat::ini::GetW(ovPathFile, u"Orvane", u"OVPath");
  if (f.designerDir.empty()) f.designerDir = programDir;
  f.designerPath = Join(f.designerDir, kDesignerProgram);
  f.programSettingsFile = Join(f.setupDir, u"asciisrv.ini");
  return f;
}

CommandLine ParseCommandLine(const std::u16string& text) {
  CommandLine line;
  const char16_t* at = text.c_str();
  std::u16string token;
  // The rest of an option's token, or the next token when the rest is empty.
  auto valueOf = [&](const std::u16string& t) {
    std::u16string rest = t.substr(2);
    if (!rest.empty()) return rest;
    std::u16string next;
    if (at) at = ovn::GetTokenExW(next, at, 0);
    return next;
  };
  while (at) {
    at = ovn::GetTokenExW(token, at, 0);
    if (token.empty()) break;
    // A token may end at "=", which belongs to no token.
    while (at && (*at == u'=' || *at == u' ')) ++at;
    if (EqualsNoCase(token, u"-po")) {
      line.printOnly = true;
    } else if (IsOption(token, u'A')) {
      line.automatic = true;
    } else if (IsOption(token, u'B')) {
      line.hidden = true;
      if (EqualsNoCase(token, u"-be")) line.editAndEnd = true;
    } else if (IsOption(token, u'I')) {
      line.minimised = true;
    } else if (IsOption(token, u'P')) {
      line.printAndEnd = true;
    } else if (IsOption(token, u'S')) {
      line.setupFile = valueOf(token);
    } else if (IsOption(token, u'T')) {
      line.dataFile = valueOf(token);
    } else if (IsOption(token, u'X')) {
      line.endAfterFirst = true;
    }
  }
  return line;
}

DesignerVersion DescribeVersion(std::uint32_t v) {
  DesignerVersion d;
  if (v == 0) return d;
  const std::uint32_t e = v / 1000000, build = (v / 1000) % 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%u.%u.%03u.%03u", e / 10, e % 10, build, v % 1000);
  for (const char* c = text; *c; ++c) d.text.push_back(static_cast<char16_t>(*c));
  d.major = static_cast<int>(e / 10);
  if (e / 10 == 7 && build == 999) d.major = 8;
  return d;
}

std::u16string StartSetupFile(ServerSetup& block, const CommandLine& line) {
  std::u16string file = block.lastUsedSetupFile.empty() ? Join(block.dataFileDir, u"asciisrv.dqz")
                                                        : block.lastUsedSetupFile;
  if (!line.setupFile.empty()) {
    const std::u16string folder = FolderOf(line.setupFile);
    if (!folder.empty()) block.dataFileDir = folder;
    file = Join(block.dataFileDir, NameOf(line.setupFile));
  }
  return file;
}

int ReadApplicationLook(const std::u16string& programSettingsFile) {
  return plat::GetPrivateProfileIntW(u"Options", u"ApplicationLook", 218, programSettingsFile.c_str());
}

void WriteApplicationLook(const std::u16string& programSettingsFile, int look) {
  if (programSettingsFile.empty()) return;
  const std::string digits = std::to_string(look);
  const std::u16string value(digits.begin(), digits.end());
  plat::WritePrivateProfileStringW(u"Options", u"ApplicationLook", value.c_str(), programSettingsFile.c_str());
}

SingleInstance::SingleInstance() : lock_(std::make_unique<plat::NamedLock>("OVN_ASCII_SERVER")) {
  acquired_ = lock_->TryLock();
}

SingleInstance::~SingleInstance() {
  if (acquired_) lock_->Unlock();
}

}  // namespace asciisrv
