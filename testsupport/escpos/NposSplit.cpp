#include "testsupport/escpos/NposSplit.h"

#include <sstream>

#include "testsupport/TempFolder.h"

namespace testsupport {

NposSplitting SplitWithNpos(const std::string& stream) {
  NposSplitting out;
  TempFolder folder;
  const auto in = folder.Write("receipt.bin", stream);
  const std::string command = "NODE_PATH=" + ShellQuote(OVN_NPM_DIR "/node_modules") + " node " +
                              ShellQuote(OVN_NPOS_SPLIT_SCRIPT) + " " + ShellQuote(in.string()) + " 2>&1";
  int status = -1;
  const std::string said = RunCommand(command, &status);
  if (status != 0) {
    out.error = "npos failed (" + std::to_string(status) + "): " + said;
    return out;
  }
  std::istringstream lines(said);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "cmd") {
      NposCommand c;
      std::string fn;
      words >> c.name >> fn >> c.offset >> c.length;
      // the function as JSON text: a quoted string
      if (fn.size() >= 2) fn = fn.substr(1, fn.size() - 2);
      c.fn = fn;
      out.commands.push_back(c);
    } else if (kind == "raster") {
      int width = 0, height = 0;
      words >> width >> height;
      std::vector<std::vector<bool>> rows;
      for (int y = 0; y < height && std::getline(lines, line); ++y) {
        rows.emplace_back();
        for (char ch : line) rows.back().push_back(ch == '1');
      }
      out.rasters.push_back(std::move(rows));
    } else if (kind == "error") {
      out.error = line;
      return out;
    }
  }
  out.ok = true;
  return out;
}

}  // namespace testsupport
