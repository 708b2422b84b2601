#pragma once
// The program's entry into the engine: reads the command line and runs the application
// in the desktop simulator window or, with --headless, on the headless host with a
// script.
//
//   PROGRAM [--device PRESET] [--size WxH] [--orientation portrait|landscape]
//           [--documents DIR] [--platform NAME]
//   PROGRAM --headless --script FILE [--shots DIR] [--documents DIR] [--size WxH]
//           [--orientation portrait|landscape] [--platform NAME]

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stage/core/content.h"
#include "stage/host/app_context.h"

namespace stage {

struct Host_Options {
  bool headless = false;
  bool help = false;
  std::filesystem::path documents{};  // empty: the platform's preference folder
  std::filesystem::path script{};
  std::filesystem::path shots{};      // empty: the current folder
  int width = 1080, height = 1920;
  bool size_given = false;
  Orientation orientation = Orientation::portrait;
  std::optional<std::string> platform{};
  std::string device = "phone";
};

// The options, or nothing with a message naming what is wrong.
std::optional<Host_Options> parse_host_args(const std::vector<std::string>& args, std::string& error);

std::string host_usage(const std::string& program);

// Exit code: the script's (0 or 1) when headless, 0 when the window closes, 2 when
// the command line is wrong or the host cannot start.
int run_host(int argc, char** argv, const App_Starter& start, const std::string& title = "Simulator");

}  // namespace stage
