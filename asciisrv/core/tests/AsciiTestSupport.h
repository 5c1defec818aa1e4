// What the server's core tests share: paths as wide texts and running the Python helpers
// beside these tests.
#pragma once
#include <filesystem>
#include <string>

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

}  // namespace asciitest
