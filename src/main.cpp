// Entry point: the desktop simulator window, the headless host, or the command line;
// in a WebAssembly build, the web host in its page.
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include "stage/web/web_host.h"
#else
#include "stage/desktop/run_host.h"
#endif
#include "velmora/app/app.h"
#include "velmora/reference/cli.h"

#ifdef __EMSCRIPTEN__
int main() {
  stage::run_web_host(velmora::Start_Velmora);
  return 0;  // the page drives the application from here on
}
#else
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "calc") == 0) return velmora::Run_Calc_Command(argc, argv);

  return stage::run_host(argc, argv, velmora::Start_Velmora, "Velmora");
}
#endif
