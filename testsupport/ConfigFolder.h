// Points the per-user settings folder (and so the private secret folder under it) at a
// fresh temporary folder for the life of the object: a test never reads or writes the
// credentials of the user running it.
#pragma once
#include "testsupport/PointedFolder.h"

namespace testsupport {

class ConfigFolder : public PointedFolder {
 public:
  ConfigFolder() : PointedFolder("XDG_CONFIG_HOME") {}
};

}  // namespace testsupport
