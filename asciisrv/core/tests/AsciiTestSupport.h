// What the server's core tests share: paths as wide texts and running the Python helpers
// beside these tests.
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace asciitest {

inline std::string U8(std::u16string_view s) { return plat::Utf16ToUtf8(s); }
inline std::u16string W(const std::filesystem::path& p) { return plat::WideFromPath(p); }

// Runs a Python script of this folder with the arguments (each quoted); its output.
inline std::string RunPython(const std::string& script, const std::string& args, int* status) {
  return testsupport::RunCommand(
      "python3 " + testsupport::ShellQuote(testsupport::SourcePath("asciisrv/core/tests") + "/" + script) + " " + args,
      status);
}

// Records as the Python helpers write them: values joined by 0x1F, records by 0x1E.
inline std::vector<std::vector<std::string>> PythonRecords(const std::string& ref) {
  std::vector<std::vector<std::string>> out;
  std::istringstream records(ref);
  for (std::string record; std::getline(records, record, '\x1e');) {
    std::vector<std::string> r;
    std::istringstream values(record);
    for (std::string v; std::getline(values, v, '\x1f');) r.push_back(v);
    if (!record.empty() && record.back() == '\x1f') r.push_back("");
    out.push_back(r);
  }
  return out;
}

}  // namespace asciitest
