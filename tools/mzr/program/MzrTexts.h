// The tool's screen texts by key, from its texts file "MzrTexts.lng" beside the program.
#pragma once
#include <QString>
#include <string_view>

namespace mzr {

// The text under `key`; the key itself when the file has none, so a missing text shows.
QString Text(std::string_view key);

}  // namespace mzr
