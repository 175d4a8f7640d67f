// Plenora, a disk-usage monitor: the process's entry point.
#include "plenora.h"

int main(int argc, char** argv) {
  return PlenoraMain(argc, argv);
}
