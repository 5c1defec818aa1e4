// What the dialog tests share: the shipped English texts, and a settings or set-up file as
// Python's configparser reads it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "testsupport/TestPaths.h"

namespace asciitest {

struct English {
  asciisrv::AsciiLanguage language;
  English() { EXPECT_TRUE(language.LoadFile(W(testsupport::SourcePath("data/lang/DqzEng.lng")))); }
  asciisrv::TextSource Source() {
    return [this](int n) { return language.Text(n); };
  }
};


// The settings file's keys as configparser reads them: "section/key" to value.
inline std::map<std::string, std::string> ReadIni(const std::filesystem::path& file) {
  int status = -1;
  const std::string out = RunPython("read_ini.py", testsupport::ShellQuote(file.string()), &status);
  EXPECT_EQ(status, 0) << out;
  std::map<std::string, std::string> keys;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const std::size_t a = line.find('\x1f'), b = line.find('\x1f', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      keys[line.substr(0, a) + "/" + line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return keys;
}

}  // namespace asciitest
