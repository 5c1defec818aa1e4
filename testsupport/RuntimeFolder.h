// Points the per-user runtime folder (pipes, locks) at a fresh temporary folder for the
// life of the object, so tests never meet the sockets of a running program.
#pragma once
#include "testsupport/PointedFolder.h"

namespace testsupport {

class RuntimeFolder : public PointedFolder {
 public:
  RuntimeFolder() : PointedFolder("XDG_RUNTIME_DIR") {}
  // The folder the pipes' sockets go to.
  std::filesystem::path Sockets() const { return path() / "orvane"; }
};

}  // namespace testsupport
