// Entry point: the desktop simulator window, the headless host, or the command line.
#include <cstdio>
#include <cstring>

#include "stage/desktop/run_host.h"
#include "velmora/app/app.h"
#include "velmora/reference/cli.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "calc") == 0) return velmora::Run_Calc_Command(argc, argv);

  return stage::run_host(argc, argv, velmora::Start_Velmora, "Velmora");
}
