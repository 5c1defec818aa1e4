// Help for every program and module: HTML pages per language, named by topic number,
// opened with the desktop's opener (an argument vector, never a shell line).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// "<folder>/help/<language>/<topic>.html". A language code that is not letters only is
// read as "ENG", so no code can lead out of the help folder.
std::filesystem::path HelpPagePath(const std::filesystem::path& folder, std::string_view language, int topic);
// The opener and its argument for the topic's page.
std::vector<std::string> HelpPageCommand(const std::filesystem::path& folder, std::string_view language, int topic);
// Starts the opener on the page; false when it cannot be started.
bool ShowHelpPage(const std::filesystem::path& folder, std::string_view language, int topic);

// The page a program opens for a topic (-1: the start page, "index.html"): the language's
// folder is found whatever the case of its name ("ENG", "Eng", "eng" alike); a language
// without that page falls back to the English pages.
std::filesystem::path FindHelpPage(const std::filesystem::path& folder, std::string_view language, int topic);
// Starts the opener on the page; false when it cannot be started.
bool OpenHelpPage(const std::filesystem::path& page);

}  // namespace plat
