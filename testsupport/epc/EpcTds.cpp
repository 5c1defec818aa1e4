#include "testsupport/epc/EpcTds.h"

#include "testsupport/TestPaths.h"

namespace epctest {

EpcTds::EpcTds() {
  node_ = std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
      "env", "NODE_PATH=" OVN_NPM_DIR "/node_modules", "node", testsupport::SourcePath("testsupport/epc/epc-tds.js")});
}

std::string EpcTds::Ask(const std::string& line) {
  if (!Started()) return "error node did not start";
  node_->WriteLine(line);
  auto answer = node_->ReadLine();
  return answer ? *answer : "error no answer";
}

EpcTds& Tds() {
  static EpcTds tds;
  return tds;
}

}  // namespace epctest
