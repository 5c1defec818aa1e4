// fontTools' reading of each font file's name table (font_names.py beside this file), the
// independent judge of the font-file list: family, and whether the style names bold and
// italic, by the file's path.
#pragma once
#include <map>
#include <sstream>
#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace fonttest {

struct FontTools {
  std::string family;
  bool bold, italic;
};

template <class Files>
std::map<std::string, FontTools> ReadWithFontTools(const Files& files) {
  std::string command = "/usr/bin/python3 " + testsupport::ShellQuote(testsupport::SourcePath("PrinterDrivers/shared/tests/font_names.py"));
  for (const auto& f : files) command += " " + testsupport::ShellQuote(f);
  std::map<std::string, FontTools> out;
  std::istringstream in(testsupport::RunCommand(command));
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

}  // namespace fonttest
