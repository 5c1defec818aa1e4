#include "asciisrv/core/SetupOpen.h"

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/OldSetup.h"
#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"

namespace asciisrv {

ChosenFile ClassifyChosenFile(const std::u16string& path) {
  std::u16string extension;
  if (IsReservedIniFile(path, &extension)) return {ChosenFileKind::Refused, asciitext::IDS_ILLEGALSETUPDATAFILE};
  if (ovn::CompareNoCase(extension, u".ini") != 0) return {ChosenFileKind::SetupFile, 0};
  if (!IsOldSetupFile(path)) return {ChosenFileKind::Refused, asciitext::IDS_BADINIFILECONTENT};
  return {ChosenFileKind::OldSetupFile, 0};
}

std::u16string RefusalMessage(int messageText, const std::u16string& path, const TextSource& text) {
  const std::u16string name = plat::WideFromPath(plat::PathFromWide(path).filename());
  return text(messageText) + u"\n\"" + name + u"\"";
}

std::u16string ConvertedSetupFileName(const std::u16string& oldPath) {
  std::filesystem::path p = plat::PathFromWide(oldPath).filename();
  p.replace_extension(".dqz");
  return plat::WideFromPath(p);
}

}  // namespace asciisrv
