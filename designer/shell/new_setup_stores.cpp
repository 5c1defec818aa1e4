// Gives a setup folder the databases a new installation starts with (build step of the
// program folder's default setup folder).
#include <cstdio>

#include "designer/shell/NewSetupStores.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: OvnNewSetup <setup folder>\n");
    return 2;
  }
  if (!designer::MakeNewSetupStores(argv[1])) {
    std::fprintf(stderr, "OvnNewSetup: the databases of %s could not be made\n", argv[1]);
    return 1;
  }
  return 0;
}
