#pragma once
#include <string>

namespace langstrings {

// Whether IDS_PROGRAM of the section (read with the profile rules, which strip enclosing
// quotes; at most maxChars characters) equals the program name without regard to case.
// An empty IDS_PROGRAM never matches.
bool ProgramMatches(const std::string& file, const char* section, const std::string& programName, unsigned maxChars);

}  // namespace langstrings
