// Answers of Python programs (python-stdnum among them) used as the tests' outside oracle.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

namespace barcodetest {

// Python's answer for each argument, one line each.
inline std::vector<std::string> Python(const std::string& program, const std::vector<std::string>& args) {
  std::string cmd = "/usr/bin/python3 -c " + testsupport::ShellQuote(program);
  for (const auto& a : args) cmd += " " + testsupport::ShellQuote(a);
  int status = -1;
  std::istringstream in(testsupport::RunCommand(cmd, &status));
  EXPECT_EQ(status, 0) << cmd;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace barcodetest
