// Finding the module file of a driver name. A driver name comes from label files, printer
// definitions and remote clients, so only a plain base name is taken, and it is resolved
// in the configured driver folder alone.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace drvhost {

// Upper-cases `name` in place. When it does not begin with "L", writes "L" and the name to
// `out` and returns 1; otherwise copies the name and returns 0.
int MakeNewDriverName(std::u16string& out, std::u16string& name);
// 1 when the first seven characters of `a` (ending early at a space), upper-cased, equal
// the first seven characters of `b`.
int MatchingDriverName(const std::u16string& a, const std::u16string& b);

// The upper-case base name of a driver name without its extension, with the legacy names
// mapped ("P8400" and "P4600" are "DRVESCLABEL"); empty when the name is not a plain file
// name (a folder part, "." or "..", control characters, or too long).
std::u16string DriverBaseName(const std::u16string& name);

// The file in `folder` whose name is `base` + ".D32" without regard to case (an exact
// upper-case match wins over other spellings); none when absent.
std::optional<std::filesystem::path> FindDriverFile(const std::filesystem::path& folder, const std::u16string& base);

// Empty when the file may be loaded; else why not (a file others may write is refused).
std::string RefuseDriverFile(const std::filesystem::path& file);

}  // namespace drvhost
