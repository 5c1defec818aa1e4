// Path and extension functions. Paths are limited to OVN_MAX_PATH (260) characters with the
// terminator. Both "/" and the backslash of stored Windows paths separate folders; a
// separator that has to be added is "/".
#pragma once
#include <string>
#include <string_view>

namespace ovn {

// The part after a leading drive ("C:") and the last separator.
std::u16string_view GetFileNamePart(std::u16string_view path);
// The part after the last separator; a path without one is kept whole, drive and all.
std::u16string_view AfterLastSeparator(std::u16string_view path);
// Index of the last dot that stands alone (a ".." pair is passed over), -1 when none.
int FindExtensionDot(std::u16string_view name);
// Appends the extension (and a dot unless it starts with one) when the path has no lone dot.
void AddDefaultExtension(std::u16string& path, std::u16string_view extension);
// Replaces the extension of the file-name part, or appends one; extension without its dot.
void ReplaceExtension(std::u16string& path, std::u16string_view extension);
// An absolute path stays; else the folder is put in front (cut to the path limit). A folder
// of 260 characters or more is not used.
void MakeFullPath(std::u16string& path, std::u16string_view folder);
// folder + separator + file name (cut to the path limit); the file name alone without a
// usable folder.
std::u16string CombinePath(std::u16string_view fileName, std::u16string_view folder);
// 1 when the path is an existing folder in which this process may create files and folders.
int IsDirectoryWritable(std::u16string_view folder);

bool IsPathSeparator(char16_t c);

}  // namespace ovn
