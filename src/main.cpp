// Entry point: the desktop simulator window, the headless host, or the command line.
#include <cstdio>
#include <cstring>

#include "velmora/reference/cli.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "calc") == 0) return velmora::Run_Calc_Command(argc, argv);

  std::fprintf(stderr, "velmora: nothing to run yet\n");
  return 1;
}
