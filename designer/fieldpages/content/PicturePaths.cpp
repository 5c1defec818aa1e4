#include "designer/fieldpages/content/PicturePaths.h"

#include <QImageReader>

#include <system_error>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/file/PathInside.h"

namespace designer {
namespace {

QString Shown(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

std::optional<std::filesystem::path> DatabasePicturePath(const std::filesystem::path& folder, std::u16string_view value,
                                                         const DialogHost& host, QString& why) {
  std::u16string name;
  for (char16_t c : value) {
    if (c == u'\r' || c == u'\n') continue;
    name.push_back(c == u'\\' ? u'/' : c);
  }
  const QString shown = QString::fromStdU16String(name);
  if (name.empty()) {
    why = host.QText(engtext::IDS_MSG_NOPICTURENAMED);
    return std::nullopt;
  }
  const auto outside = [&] {
    why = host.QText(engtext::IDS_MSG_PICTUREOUTSIDEFOLDER).arg(shown);
    return std::nullopt;
  };
  // a value names a file below the folder: never a whole path, never a step up, even one
  // that would come back inside
  const bool drive = name.size() >= 2 && name[1] == u':';
  if (name.front() == u'/' || drive) return outside();
  const std::string relative = shown.toStdString();
  for (const auto& part : std::filesystem::path(relative))
    if (part == "..") return outside();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    why = host.QText(engtext::IDS_MSG_NOGRAPHICSFOLDER).arg(shown);
    return std::nullopt;
  }
  // a link inside the folder may not lead out of it
  std::optional<std::filesystem::path> file = plat::ResolveInside(folder, relative);
  if (!file) return outside();
  return file;
}

bool CheckPictureFile(const std::filesystem::path& file, const DialogHost& host, QString& why) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    why = host.QText(engtext::IDS_MSG_NOPICTUREFILE).arg(Shown(file));
    return false;
  }
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec || bytes > kMaxPictureFileBytes) {
    why = host.QText(engtext::IDS_MSG_PICTURETOOLARGE)
              .arg(Shown(file))
              .arg(kMaxPictureFileBytes >> 20);
    return false;
  }
  QImageReader reader(Shown(file));
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) {
    why = host.QText(engtext::IDS_MSG_NOTAPICTURE).arg(Shown(file));
    return false;
  }
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
      std::int64_t(size.width()) * size.height() > kMaxPicturePixels) {
    why = host.QText(engtext::IDS_MSG_PICTURETOOMANYPIXELS).arg(Shown(file));
    return false;
  }
  return true;
}

}  // namespace designer
