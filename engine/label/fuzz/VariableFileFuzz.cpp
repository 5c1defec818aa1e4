// Any bytes as the settings of a variable in a SQLite label file, read through the file
// as an open does: a reason or variables, never a crash. Settings are far longer than a
// fuzz input may be (a million "[" overflowed a recursive parser), so a byte 0x01 followed
// by a character and a count repeats that character count x 4096 times.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/files/DbFileIO.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace {

CSql3Engine* VariableFileEngine() {
  static CSql3Engine* engine = [] {
    auto* e = new CSql3Engine();
    e->SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 1);
    return e;
  }();
  return engine;
}

std::string Expanded(const std::uint8_t* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 1 && i + 2 < size) {
      out.append(std::size_t(data[i + 2]) * 4096, char(data[i + 1]));
      i += 2;
    } else {
      out.push_back(char(data[i]));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "variablefuzz-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return 0;
  ::close(fd);
  std::filesystem::remove(name);
  const std::u16string path = plat::WideFromPath(name);
  const std::u16string settings = plat::Utf8ToUtf16(Expanded(data, size));
  {
    CDbFileIO io(nullptr, VariableFileEngine(), u"1.01", u"fuzz", u"", 1);
    if (io.CreateEmptyLabelFile(path.c_str()) && io.OpenLabelFile(path.c_str(), 0, 0)) {
      io.Database()->SQL3_InsertOrUpdateRecord(u"VARIABLES", 1, {u"NAME"}, {u"V"}, {u"TYPE", u"SETTINGS"},
                                               {CLabelVariable_Common::GetNameFromType(int(size % 5) + 1), settings}, 0);
      io.CloseLabelFile();
    }
    if (io.OpenLabelFile(path.c_str(), 1, 0)) {
      // what an open checks first, then what it reads
      CLabelVariablesIO::UnreadableSettings(*io.Database());
      std::vector<CLabelVariable*> variables;
      io.ReadVariablesFromLabelFile(variables, 0);
      for (CLabelVariable* v : variables) delete v;
      io.CloseLabelFile();
    }
  }
  std::error_code ec;
  std::filesystem::remove(name, ec);
  std::filesystem::remove(name + "-journal", ec);
  return 0;
}
