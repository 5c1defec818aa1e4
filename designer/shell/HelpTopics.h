// The designer's help: the one table that pairs each dialog with its help topic, and the
// opening of a topic's page in the language in use.
#pragma once
#include <filesystem>
#include <span>
#include <string>

namespace designer {

struct HelpContext {
  int dialog;  // the dialog's resource number; -1 the main window
  int topic;
};
inline constexpr int kMainWindowDialog = -1;
inline constexpr int kNoTopic = -1;

std::span<const HelpContext> HelpContexts();
// The topic of the dialog's first row; -1 when it has none.
int HelpTopicOfDialog(int dialog);

// The language code of a language file name ("OvnGer.lng" gives "Ger"); empty when the
// name is too short.
std::string HelpLanguageOf(const std::u16string& countryDll);

// Opens the topic's page (-1: the start page) through the desktop's opener; false when
// the opener cannot be started.
bool ShowHelpTopic(const std::filesystem::path& programFolder, const std::string& language, int topic);

}  // namespace designer
