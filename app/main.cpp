// Plenora, a disk-usage monitor: the process's entry point.
#include <cstdio>
#include <cstdlib>

#include "plenora.h"

int main(int argc, char** argv) {
  const int code = PlenoraMain(argc, argv);
  // The sampling thread never ends: it may be in the middle of a cycle, writing the drive table.
  // The process ends here without destroying the globals under it.
  std::fflush(nullptr);
  std::_Exit(code);
}
