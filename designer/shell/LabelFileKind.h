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

}  // namespace designer
