// Where a database picture may come from. The column value is outside input: it names a
// file inside the graphics folder (no absolute path, no "..", no way out through a link),
// the file is a regular file of a picture format the designer reads, and neither its size
// nor its pixels pass the caps. Long paths are kept whole.
#pragma once
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace designer {

class DialogHost;

inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int kMaxPictureSide = 32'000;

// The file a database value names under `folder`; nothing, and `why` (in the host's
// language), when it may not be read.
std::optional<std::filesystem::path> DatabasePicturePath(const std::filesystem::path& folder, std::u16string_view value,
                                                         const DialogHost& host, QString& why);
// Whether the file is one picture the designer may read: false, and `why`, when not.
bool CheckPictureFile(const std::filesystem::path& file, const DialogHost& host, QString& why);

}  // namespace designer
