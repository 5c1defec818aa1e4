#include "platform/help/HelpPages.h"

#include <algorithm>

#include "platform/process/StartProgram.h"

namespace plat {

std::filesystem::path HelpPagePath(const std::filesystem::path& folder, std::string_view language, int topic) {
  const bool letters = !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return folder / "help" / std::string(letters ? language : "ENG") / (std::to_string(topic) + ".html");
}

std::vector<std::string> HelpPageCommand(const std::filesystem::path& folder, std::string_view language, int topic) {
  return {"xdg-open", HelpPagePath(folder, language, topic).string()};
}

bool ShowHelpPage(const std::filesystem::path& folder, std::string_view language, int topic) {
  return StartProgramDetached(HelpPageCommand(folder, language, topic));
}

}  // namespace plat
