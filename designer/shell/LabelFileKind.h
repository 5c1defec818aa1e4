// What kind of file a path is, for opening it as a label document.
#pragma once
#include <string>

class CSql3Engine;

namespace designer {

enum LabelFileKind { kKindNewFromTemplate = 2, kKindLabel = 3, kKindTemplate = 4, kKindRefused = 5 };

// By the extension (".lblu", ".lbl", ".lbld": a label; ".lbtu", ".lbtd": a template; in
// any case); any other file by its content: an SQLite file or one that starts with "LAB0"
// or "LABU" is a label, anything else is refused.
LabelFileKind GetLabelFileKind(const std::u16string& path, CSql3Engine& engine);
// The kind a document keeps for a file it holds: a refused kind counts as a label.
int DocumentKindOf(const std::u16string& path, CSql3Engine& engine);

// The extension of the path's file name without its dot, in lower case ("" without one).
std::u16string LowerExtension(const std::u16string& path);
// Whether the extension is that of the current label form, ".lbld", in any case.
bool HasCurrentLabelExtension(const std::u16string& path);
// Whether two paths name the same file: compared as canonical absolute paths (links and
// "." and ".." resolved; a missing last part compared as written) on a case-sensitive
// file system.
bool SameLabelFile(const std::u16string& a, const std::u16string& b);

// Whether anything of that name exists (false for an empty path).
bool PathExists(const std::u16string& path);
// The path itself when nothing of that name exists, else the first free name of the path
// without its extension, " - (n)" with n = 1, 2, ..., and the extension.
std::u16string MakeUniqueFileName(const std::u16string& path);
// The names of a conversion to the database form: the new file (".lbtd" for a ".lbtu"
// template, else ".lbld", in place of ".lbl", ".lblu" or ".lbtu"; made unique) and the
// name the old file is set aside under (the path and ".converted", or the path without
// its extension, " - (n)" and ".converted" when that exists).
struct ConversionNames {
  std::u16string newName;
  std::u16string asideName;
};
ConversionNames MakeConversionNames(const std::u16string& path);

}  // namespace designer
