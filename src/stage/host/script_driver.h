#pragma once
// Runs a script of user actions (see script.h) against a headless host.
//
// Every line is carried out in order; the run stops at the first line that does not
// hold (exit code 1, that line named on the error stream), or when the application
// ends itself (exit code 0, said on the output). A script that runs through gives 0.

#include <filesystem>
#include <ostream>
#include <string>

#include "stage/host/headless_host.h"
#include "stage/host/script.h"

namespace stage {

struct Script_Run {
  std::string name = "script";         // how messages name the script (its file name)
  std::filesystem::path shots_dir = ".";  // where "shot" writes its pictures
};

int run_script(Headless_Host& host, const Parsed_Script& script, const Script_Run& run, std::ostream& out,
               std::ostream& err);

}  // namespace stage
