// Module start-up settings and the options of a session.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/ini/Profile.h"

namespace {

std::mutex gFolderLock;
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

constexpr std::size_t kSetupFolderChars = 260;

bool Readable(const std::filesystem::path& file) { return ::access(file.c_str(), R_OK) == 0; }

}  // namespace

int RingModuleNameAccepted(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  // rfind from position 0 can match only at the start, so this is a prefix test and any ending,
  // such as a file extension, is accepted.
  return upper.rfind("RDRVAUTONICS", 0) == 0 || upper.rfind("DRVAUTONICS", 0) == 0 ? 1 : 0;
}

// OvnRoot.ini is tried only when OvMaster.ini cannot be read. A readable file without a usable
// value still ends the search, and the module's own folder is the answer.
std::filesystem::path RingSetupFolderFor(const std::filesystem::path& moduleFolder) {
  for (const char* name : {"OvMaster.ini", "OvnRoot.ini"}) {
    const std::filesystem::path file = moduleFolder / name;
    if (!Readable(file)) continue;
    // the first file found is the only one read
    const std::string value = plat::ini::Get(file.string(), "Orvane", "SetupFiles");
    // A value of 260 characters or more is refused, not cut, since a shortened path would name
    // another folder.
    if (!value.empty() && value.size() < kSetupFolderChars) return value;
    break;
  }
  return moduleFolder;
}

const std::filesystem::path& RingSettingsFolder() {
  std::lock_guard lock(gFolderLock);
  return Folder();
}

void SetRingSettingsFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(gFolderLock);
  Folder() = folder;
}

void RingApplyOptions(RingState& z, std::string_view text) {
  z.optionText = std::string(text);
  // The options must be parsed first: the session factor, the font table and the head colours
  // below are all taken from z.opt.
  z.opt = RingParseOptions(text);
  if (z.session) z.session->factor = z.opt.resolution;
  const std::filesystem::path& folder = RingSettingsFolder();
  z.fonts = RingBuildFontTable(z.opt.fontSet, z.opt.outlineFont, z.languageOffset == kRingJapanese);
  z.trueType = RingReadTrueTypeFonts(folder);
  RingReadSessionColours(z);
}

void RingReadSessionColours(RingState& z) {
  // The head count goes from the options into z.heads, is capped by the colour reader and then by
  // RingLimitHeadsInUse, and is copied back so that both places hold the same number.
  z.heads.headsInUse = z.opt.headsInUse;
  RingReadHeadColours(RingSettingsFolder(), z.opt.noColour, z.opt.blackAndWhite, z.heads);
  z.heads.headsInUse = RingLimitHeadsInUse(z.opt, z.heads.headsInUse);
  z.opt.headsInUse = z.heads.headsInUse;
  const auto ref = [](const RingRgb& c) {
    // Red is the lowest byte: {255, 128, 0} becomes 255 + 128 * 256 = 33023.
    return std::uint32_t(c.red) | std::uint32_t(c.green) << 8 | std::uint32_t(c.blue) << 16;
  };
  for (int i = 0; i < kRingHeads; ++i) z.headColourRefs[std::size_t(i)] = ref(z.heads.colour[std::size_t(i)]);
  for (int i = 0; i < kRingPaletteColours; ++i) z.paletteRefs[std::size_t(i)] = ref(RingPalette()[std::size_t(i)]);
}

// At a resolution of 200, 50 dots are 50 * 100 / 200 = 25 units; RingUnitsToDots is the inverse.
int RingDotsToUnits(const RingState& z, int dots) { return plat::MulDiv(dots, 100, z.opt.resolution); }
int RingUnitsToDots(const RingState& z, int units) { return plat::MulDiv(units, z.opt.resolution, 100); }

int RingHeadsInUse(const RingState& z) { return RingMultiHead(z.opt) ? z.heads.headsInUse : 1; }

bool RingColourBitmapsSupported(const RingState& z) { return z.heads.colourBitmaps; }

PrnWord RingServe(RingState& z, int request, PrnWord parameter) {
  return CallDriverHostCallback(request, parameter, z.session);
}

bool RingHasServer(const RingState& z) { return HasDriverHostCallback(z.session); }

std::string RingExpandText(RingState& z, const std::string& text) {
  if (!RingHasServer(z)) return text;
  // the engine expands in place within its text size
  constexpr std::size_t kExpandBytes = 300;
  // The extra zeroed byte keeps the text terminated when strncpy fills all 300 characters;
  // anything longer is cut before the engine sees it.
  char buffer[kExpandBytes + 1] = {};
  std::strncpy(buffer, text.c_str(), kExpandBytes);
  RingServe(z, SRV_ExpandText, ToPrnWord(buffer));
  return buffer;
}

void RingSetLanguage(RingState& z) {
  // The reply packs two letters, the first in the low byte and the second in the next; both are
  // upper-cased to match the table.
  const auto letters = std::uint32_t(RingServe(z, SRV_FormatValues, 0));
  std::string two{char(std::toupper(int(letters & 0xFF))), char(std::toupper(int((letters >> 8) & 0xFF)))};
  struct Language {
    const char* letters;
    int offset;
    const char* prefix;
  };
  static constexpr Language kLanguages[] = {
      {"JA", 1000, "JAP"}, {"AL", 1000, "JAP"}, {"CH", 2000, "CHI"}, {"TW", 3000, "TWA"}};
  // Cleared before the search, so a language that is not in the table leaves offset 0 and no
  // prefix.
  z.languageOffset = 0;
  z.dialogPrefix.clear();
  for (const Language& l : kLanguages)
    if (two == l.letters) {
      z.languageOffset = l.offset;
      z.dialogPrefix = l.prefix;
    }
  // the Japanese printer fonts carry Japanese names
  z.fonts = RingBuildFontTable(z.opt.fontSet, z.opt.outlineFont, z.languageOffset == kRingJapanese);
}
