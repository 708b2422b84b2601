#pragma once
// Where the program's fonts, images, texts and themes are, found next to the program
// itself so that a build run from anywhere, moved or installed, still finds them:
//
//   1. the folder given with set_asset_folder() (the --assets flag), else
//   2. the folder named by the environment variable VELMORA_ASSETS, else
//   3. <folder of the executable>/assets (the build tree links it to the source's), else
//   4. <folder of the executable>/../share/velmora/assets (an installed program).
//
// Where the system does not tell the executable's folder, "assets" in the current folder
// is used. When no place holds the folder the program says so once on stderr and goes on
// (texts and images then stay blank, nothing fails); it never reads a source tree that
// happens to be on the machine.

#include <filesystem>
#include <string_view>

namespace stage {

// The folder of the running executable (empty when the system does not tell).
std::filesystem::path executable_folder();

// The asset folder, decided on the first call and kept for the run.
const std::filesystem::path& asset_folder();
// A file or folder inside it, for example asset_path("images/Application_Sheet.png").
std::filesystem::path asset_path(std::string_view relative);

// Takes this folder from now on (an empty path goes back to the search above).
void set_asset_folder(std::filesystem::path folder);

// The search itself, for tests: `executable` is the executable's folder (empty when
// unknown), `environment` the variable's value (or null). Empty when nothing is found.
std::filesystem::path find_asset_folder(const std::filesystem::path& executable, const char* environment);

}  // namespace stage
