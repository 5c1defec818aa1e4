// The npm package epc-tds as the tests' independent EPC encoder and decoder: one Node
// process (epc-tds.js) answers a request a line.
#pragma once
#include <memory>
#include <string>

#include "testsupport/ChildProcess.h"

namespace epctest {

class EpcTds {
 public:
  EpcTds();
  bool Started() const { return node_ && node_->Started(); }
  // "ok <tag URI>" or "error <reason>".
  std::string Decode(const std::string& hex) { return Ask("decode " + hex); }
  // "ok <hex>" or "error <reason>".
  std::string Encode(const std::string& uri) { return Ask("encode " + uri); }

 private:
  std::string Ask(const std::string& line);
  std::unique_ptr<testsupport::ChildProcess> node_;
};

// One process for every test of the program.
EpcTds& Tds();

}  // namespace epctest
