// The family, bold and italic of font files as fontTools reads their name tables
// (font_names.py beside this file), the outside reading the font-file list is judged by.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

struct FontToolsFace {
  std::string family;
  bool bold = false, italic = false;
};

// path -> what fontTools reads; a file it cannot read has no row.
inline std::map<std::string, FontToolsFace> ReadFontToolsNames(const std::vector<std::string>& files) {
  std::string command =
      "/usr/bin/python3 " + testsupport::ShellQuote(testsupport::SourcePath("PrinterDrivers/shared/tests/font_names.py"));
  for (const auto& f : files) command += " " + testsupport::ShellQuote(f);
  std::map<std::string, FontToolsFace> out;
  std::istringstream in(testsupport::RunCommand(command + " 2>/dev/null"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream row(line);
    std::string path, family, bold, italic;
    std::getline(row, path, '\t');
    std::getline(row, family, '\t');
    std::getline(row, bold, '\t');
    std::getline(row, italic, '\t');
    out[path] = {family, bold == "1", italic == "1"};
  }
  return out;
}
