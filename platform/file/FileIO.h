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

// An unused name in the same folder as path (a hidden name with the process number and a
// random part), for a file built completely before it takes path's place.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path);
// Removes the temporary files beside path (and their SQLite journals) that processes of
// this machine left when they died before renaming them into place.
void RemoveStaleTemporaries(const std::filesystem::path& path);
// The same for every file of a folder, at a start: only names of the form this process's
// saves give their temporary files are looked at.
void RemoveStaleTemporariesIn(const std::filesystem::path& folder);
// Renames from over to (replacing it) and makes the rename durable; false on failure.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames from to to only while nothing exists at to; false (from left in place) otherwise.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes an empty file at path only while nothing exists there; false otherwise.
bool CreateNewFile(const std::filesystem::path& path, unsigned mode = 0644);
// Flushes a file's bytes to disk (a file written without syncing, before it takes a name).
bool SyncFile(const std::filesystem::path& path);
// Starts writing a file's changed bytes to disk and returns at once, so that the disk works
// while the caller goes on; only SyncFile makes them durable.
void StartWriteOut(const std::filesystem::path& path);

// The login name of the user who runs the process (empty when none is known).
std::string CurrentUserName();

// Writes all bytes to a file descriptor, going on after interruptions; false on failure.
bool WriteAll(int fd, std::string_view bytes);

// Appends bytes to a log file in one write under an exclusive flock, so that writers of
// other sessions and processes never mix or lose lines. A new file gets mode 0600; a link,
// a file that is not regular or one that belongs to another user is refused (false), so
// that a name in a shared folder cannot send the lines elsewhere.
bool AppendLocked(const std::filesystem::path& path, std::string_view bytes);

// Path from a UTF-16 text (file names are UTF-8 on this system).
std::filesystem::path PathFromWide(std::u16string_view wide);
std::u16string WideFromPath(const std::filesystem::path& path);

}  // namespace plat
