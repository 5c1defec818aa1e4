#include "designer/shell/MainFrameServices.h"

#include <algorithm>
#include <iterator>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerUtils.h"
#include "engine/printing/stores/Passwords.h"

namespace designer {
namespace {

// Each row: the command for the label turned 0, 90, 180 and 270 degrees.
constexpr int kAlignRows[][4] = {
    {191, 194, 193, 192}, {192, 191, 194, 193}, {193, 192, 191, 194}, {194, 193, 192, 191},
    {196, 195, 196, 195}, {195, 196, 195, 196}, {211, 214, 213, 212}, {212, 211, 214, 213},
    {213, 212, 211, 214}, {214, 213, 212, 211}, {216, 215, 216, 215}, {215, 216, 215, 216},
};
}  // namespace

int AlignCommandForRotation(int command, int quarterTurns) {
  if (quarterTurns <= 0 || quarterTurns > 3) return command;
  for (const auto& row : kAlignRows)
    if (row[0] == command) return row[quarterTurns];
  return command;
}

int CharsetToCodePage(int charset) {
  static constexpr std::pair<int, int> kTable[] = {
      {0, 1252},   {204, 1251}, {238, 1250}, {161, 1253}, {162, 1254}, {186, 1257}, {177, 1255}, {178, 1256},
      {128, 932},  {129, 949},  {134, 936},  {136, 950},  {222, 874},  {130, 1361}, {163, 1258},
  };
  const int low = charset & 0xFF;
  for (const auto& [set, page] : kTable)
    if (set == low) return page;
  return -1;
}

int DatabaseChoiceFromNumber(std::u16string_view numberText) {
  const std::optional<long> n = LeadingNumber(numberText);
  if (!n) return 0;
  return *n <= 1 ? 1 : 2;
}

std::u16string DatabaseNumberText(int database) { return database == 1 ? u"1" : u"2"; }

std::u16string PicturePathForField(const std::u16string& path) {
  if (path.size() < kPicturePathLimit) return path;
  const std::size_t slash = path.find_last_of(u'/');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

int AskLabelPassword(const clsPasswords* passwords, bool exit, int mode, bool passwordGiven,
                     const std::function<int(PasswordSet, int mode)>& question) {
  if (!passwords) return kPasswordFull;
  if (exit) {
    if (passwordGiven || !passwords->HasExitPassword()) return kPasswordFull;
    return question ? question(PasswordSet::Exit, mode) : kPasswordRefused;
  }
  if (mode != 0 && !passwords->HasPassword() && !passwords->HasEditPassword()) return kPasswordFull;
  return question ? question(PasswordSet::ProgramEditPrint, mode) : kPasswordRefused;
}

int DecideTypedPassword(const clsPasswords& passwords, PasswordSet set, const std::u16string& typed) {
  if (set == PasswordSet::Exit) return passwords.CheckExitPassword(typed) ? kPasswordFull : kPasswordRefused;
  if ((passwords.HasPassword() && passwords.CheckPassword(typed)) ||
      (passwords.HasEditPassword() && passwords.CheckEditPassword(typed)))
    return kPasswordFull;
  if (passwords.HasPrintPassword() && passwords.CheckPrintPassword(typed)) return kPasswordPrintOnly;
  return kPasswordRefused;
}

}  // namespace designer
