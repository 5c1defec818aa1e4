// Whole-file reads and safe whole-file writes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The file's bytes, or nothing when it cannot be opened or read completely.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes to a temporary file in the same folder, flushes it to disk and renames it over
// the target, so a failed write never destroys the previous file. `mode` applies to a new
// file; an existing file keeps its mode.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// Writes all bytes to a file descriptor, going on after interruptions; false on failure.
bool WriteAll(int fd, std::string_view bytes);

// Path from a UTF-16 text (file names are UTF-8 on this system).
std::filesystem::path PathFromWide(std::u16string_view wide);
std::u16string WideFromPath(const std::filesystem::path& path);

}  // namespace plat
