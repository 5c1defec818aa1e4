#include "asciisrv/core/LabelSetupRules.h"

#include <QString>

#include <algorithm>

#include "platform/file/FileIO.h"

namespace asciisrv {

namespace fs = std::filesystem;

namespace {
bool EndsWithNoCase(const std::u16string& s, const std::u16string& tail) {
  return QString::fromStdU16String(s).endsWith(QString::fromStdU16String(tail), Qt::CaseInsensitive);
}
}  // namespace

bool IsLabelFileName(const std::u16string& name) {
  return EndsWithNoCase(name, u".lblu") || EndsWithNoCase(name, u".lbld");
}

std::vector<std::u16string> LabelFilesIn(const fs::path& folder) {
  std::vector<std::u16string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::u16string name = plat::WideFromPath(e.path().filename());
    if (IsLabelFileName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::u16string NewLabelExtension(bool overTcp) { return overTcp ? u".lbld" : u".lblu"; }

std::u16string NewLabelFileName(const std::u16string& typed, bool overTcp) {
  const std::u16string ext = NewLabelExtension(overTcp);
  return EndsWithNoCase(typed, ext) ? typed : typed + ext;
}

bool LabelSetupMayAccept(const LabelSetupState& s) {
  if (s.folder.empty() || s.label.empty() || s.copiesText.empty() || s.cutText.empty()) return false;
  bool ok = false;
  const int copies = QString::fromStdU16String(s.copiesText).toInt(&ok);
  return ok && copies > 0;
}

}  // namespace asciisrv
