// Path members every driver carries. Paths are 8-bit texts in the ANSI code page; "/" and
// the backslash of stored Windows paths both separate folders, and a separator that has to
// be added is "/". A path stays within 259 characters: a joined path that would be longer
// is refused rather than cut, since a cut path names another file.
#pragma once
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace drvutil {

inline constexpr std::size_t kMaxPathChars = 259;

// folder + a separator (unless the folder ends with one) + file name. A folder of 260
// characters or more is ignored (the file name alone). False, and out empty, when the
// result would pass 259 characters.
bool JoinPathA(std::string& out, std::string_view folder, std::string_view fileName);
// An absolute path ("/...", "X:\...", "\\...") stays; else the folder and a separator go
// in front. False, the path unchanged, when the result would pass 259 characters.
bool MakePathAbsoluteA(std::string& path, std::string_view folder);
// The part behind the last separator (after an optional "X:") and the part before it (with
// the drive); the folder is empty without a separator.
void SplitPathA(std::string& fileName, std::string& folder, std::string_view path);
// The file name: behind an optional upper-case "X:" and the last separator.
std::string_view FileNamePartA(std::string_view path);
// Appends "." (unless the extension begins with one) and the extension when the path has
// no extension dot.
void AddDefaultExtensionA(std::string& path, std::string_view extension);
// Replaces what follows the file name's extension dot, or appends "." and the extension.
void SetExtensionA(std::string& path, std::string_view extension);
// The file's creation time in local time (its birth time where the file system keeps one,
// else its last change); *out is zeroed first. 1, or 0 when the file cannot be read.
int GetFileCreationTime(const char* path, SYSTEMTIME* out);
// 1 when the path is a folder in which this process (its effective ids) may create files.
int IsFolderWritable(const char* folder);

}  // namespace drvutil
