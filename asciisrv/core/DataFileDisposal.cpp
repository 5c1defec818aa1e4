#include "asciisrv/core/DataFileDisposal.h"

#include <cstdio>
#include <system_error>

#include "platform/file/FileIO.h"

namespace asciisrv {

namespace fs = std::filesystem;

std::u16string KeptFileName(const std::u16string& fileName, const ServerSetup& setup, const plat::LocalTime& at) {
  const std::size_t dot = fileName.rfind(u'.');
  std::u16string stem = dot == std::u16string::npos ? fileName : fileName.substr(0, dot);
  std::u16string extension = dot == std::u16string::npos ? std::u16string() : fileName.substr(dot);
  if (setup.renameFileAfterPrint) {
    std::u16string type = setup.renameFileType;
    if (!type.empty() && type[0] == u'.') type.erase(0, 1);
    extension = u"." + type;
  }
  if (setup.renameFileAddTimeStamp) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%02d%02d%02d-%02d%02d%02d", at.year % 100, at.month, at.day, at.hour,
                  at.minute, at.second);
    for (const char* c = stamp; *c; ++c) stem.push_back(static_cast<char16_t>(*c));
  }
  return stem + extension;
}

namespace {

bool Delete(const fs::path& file) {
  std::error_code ec;
  return fs::remove(file, ec) && !ec;
}

}  // namespace

DisposalResult MoveAside(const fs::path& dataFile, const char* folderName) {
  const fs::path folder = dataFile.parent_path() / folderName;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path aside = folder / dataFile.filename();
  if (!ec && plat::ReplaceFile(dataFile, aside)) return {Disposal::SetAside, aside};
  return {Disposal::Failed, dataFile};
}

DisposalResult DisposeDataFile(const ServerSetup& setup, const fs::path& dataFile) {
  const bool keep = !setup.deleteFileAfterPrint &&
                    (setup.renameFileAfterPrint || setup.renameFileAddTimeStamp || setup.copyToBackupDir);
  if (!keep) return {Delete(dataFile) ? Disposal::Deleted : Disposal::Failed, dataFile};

  const fs::path folder = setup.copyToBackupDir ? plat::PathFromWide(setup.dataFileBackupDir) : dataFile.parent_path();
  const fs::path target =
      folder / plat::PathFromWide(KeptFileName(plat::WideFromPath(dataFile.filename()), setup, plat::LocalNow()));
  std::error_code ec;
  // A kept name equal to the file's own would leave it to be printed again.
  if (fs::equivalent(target, dataFile, ec)) return MoveAside(dataFile, kNotBackedUpFolder);

  const auto bytes = plat::ReadFileBytes(dataFile);
  if (!bytes) return {Disposal::Failed, dataFile};
  // The file goes only when its copy reads back the same.
  const bool copied = fs::is_directory(folder, ec) && plat::WriteFileAtomic(target, *bytes) &&
                      plat::ReadFileBytes(target) == bytes;
  if (!copied) return MoveAside(dataFile, kNotBackedUpFolder);
  if (!Delete(dataFile)) return {Disposal::Failed, dataFile};
  return {Disposal::Kept, target};
}

}  // namespace asciisrv
