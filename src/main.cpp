// Entry point: the desktop simulator window, the headless host, or the command line.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "velmora: nothing to run yet\n");
  return 1;
}
