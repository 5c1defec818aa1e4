/*
 * Builds the path of a help page from a language code and a topic number, looks for it on disk and
 * hands it to xdg-open. There are two routes: ShowHelpPage opens the path just as HelpPagePath
 * composes it, while FindHelpPage looks at the folders present and gives a path that OpenHelpPage
 * can take. Both get the folder name from HelpPagePath, so its letters-only rule holds on either
 * route.
 */
#include "platform/help/HelpPages.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/process/StartProgram.h"

namespace plat {

std::filesystem::path HelpPagePath(const std::filesystem::path& folder, std::string_view language, int topic) {
  // all_of is true for an empty range, so an empty code is ruled out first; it would drop the
  // language level from the path.
  const bool letters = !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return folder / "help" / std::string(letters ? language : "ENG") / (std::to_string(topic) + ".html");
}

std::vector<std::string> HelpPageCommand(const std::filesystem::path& folder, std::string_view language, int topic) {
  return {"xdg-open", HelpPagePath(folder, language, topic).string()};
}

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// The language's folder under "help" whatever the case of its name; empty when none.
std::filesystem::path LanguageFolder(const std::filesystem::path& folder, std::string_view language) {
  // Topic 0 is a filler: only the parent folder is used, with an unfit code already turned into
  // "ENG".
  const std::filesystem::path exact = HelpPagePath(folder, language, 0).parent_path();
  std::error_code ec;
  if (std::filesystem::is_directory(exact, ec)) return exact;
  const std::string wanted = exact.filename().string();
  for (std::filesystem::directory_iterator it(folder / "help", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && SameLetters(it->path().filename().string(), wanted)) return it->path();
  return {};
}

std::string PageName(int topic) { return topic < 0 ? std::string("index.html") : std::to_string(topic) + ".html"; }

}  // namespace

std::filesystem::path FindHelpPage(const std::filesystem::path& folder, std::string_view language, int topic) {
  std::error_code ec;
  const std::filesystem::path own = LanguageFolder(folder, language);
  if (!own.empty() && std::filesystem::exists(own / PageName(topic), ec)) return own / PageName(topic);
  const std::filesystem::path english = LanguageFolder(folder, "ENG");
  // This last path is not checked, so the page returned may not exist.
  return (english.empty() ? folder / "help" / "ENG" : english) / PageName(topic);
}

bool OpenHelpPage(const std::filesystem::path& page) { return StartProgramDetached({"xdg-open", page.string()}); }

bool ShowHelpPage(const std::filesystem::path& folder, std::string_view language, int topic) {
  return StartProgramDetached(HelpPageCommand(folder, language, topic));
}

}  // namespace plat
