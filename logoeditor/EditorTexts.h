// The editor's own texts by key, from the texts file compiled into the module.
#pragma once
#include <QString>
#include <string_view>

namespace logo {

// The text under `key`; the key itself when the file has none, so a missing text shows.
QString EditorText(std::string_view key);

}  // namespace logo
