// Help as the user meets it: the topic's page opens, or a message says why not and where
// the pages were looked for. Help never does nothing.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace designer {

// `text` gives a language text by number. True when the page was handed to the opener.
bool ShowHelpOrSayWhy(const std::filesystem::path& programFolder, const std::string& language, int topic,
                      const std::function<std::u16string(int)>& text, QWidget* parent);

}  // namespace designer
