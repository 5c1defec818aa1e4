// The SQLite label file reader over outside files: whatever the bytes, every read ends in
// a result code, and blocks handed out are the stored bytes' own size.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/files/PropText.h"
#include "platform/file/FileIO.h"

namespace {

CSql3Engine* Engine() {
  static CSql3Engine* engine = [] {
    auto* e = new CSql3Engine();
    e->SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 1);
    return e;
  }();
  return engine;
}

// Frees the blocks that block-form references in a text hand to the receiver.
void FreeBlocks(const std::string& text) {
  for (std::size_t at = text.find("BITS=<"); at != std::string::npos; at = text.find("BITS=<", at + 1)) {
    std::size_t end = text.find("\r\n", at);
    std::string kind;
    std::uint32_t count = 0;
    plat::HGLOBAL h = proptext::TakeBlockReference(text.substr(at + 5, end - at - 5),
                                                   proptext::TextSource::kSameProcess, &kind, &count);
    if (h) plat::GlobalFree(h);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path dir = tmp && *tmp ? tmp : "/tmp";
  std::string name = (dir / "dbfilefuzz-XXXXXX").string();
  int fd = ::mkstemp(name.data());
  if (fd < 0) return 0;
  bool written = plat::WriteAll(fd, std::string_view(reinterpret_cast<const char*>(data), size));
  ::close(fd);
  if (written) {
    std::u16string path = plat::WideFromPath(name);
    CDbFileIO io(nullptr, Engine(), u"1.01", u"fuzz", u"", 1);
    io.CheckIfLabelFileExists(path.c_str());
    int versions = io.GetNoLabelVersionsCheckOK(path.c_str(), 1);
    if (!io.IsOpen()) io.OpenLabelFile(path.c_str(), 1, 0);
    if (io.IsOpen()) {
      for (int v = -1; v <= versions && v < 4; ++v) {
        std::string text;
        io.GetTextLabelImage(v, 1, text);
        if (io.GetTextLabelImage(v, 0, text)) FreeBlocks(text);
        io.IsOkLabelFile(v);
      }
      std::vector<std::u16string> list;
      io.GetLabelVersions(list, -1);
      io.GetHighestReleaseVersion();
      if (plat::HGLOBAL h = io.FromGUI_GetLabelVersions(-1)) plat::GlobalFree(h);
      char16_t buffer[64];
      io.ReadExtraData(u"PRINTERCONFIG", buffer, 64);
      std::vector<CLabelVariable*> variables;
      io.ReadVariablesFromLabelFile(variables, 0);
      for (CLabelVariable* v : variables) delete v;
      ExtProgFieldList fields;
      io.ReadExtProgFields(fields);
      io.CloseLabelFile();
    }
  }
  std::error_code ec;
  std::filesystem::remove(name, ec);
  std::filesystem::remove(name + "-journal", ec);
  return 0;
}
