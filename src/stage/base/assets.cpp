#include "stage/base/assets.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#ifdef __linux__
#include <unistd.h>
#endif

namespace stage {

namespace {

std::optional<std::filesystem::path>& chosen() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path executable_folder() {
#ifdef __linux__
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
#endif
  return {};
}

std::filesystem::path find_asset_folder(const std::filesystem::path& executable, const char* environment) {
  if (environment && *environment) return environment;
  if (executable.empty()) return is_folder("assets") ? std::filesystem::path("assets") : std::filesystem::path();
  if (is_folder(executable / "assets")) return executable / "assets";
  const auto installed = executable.parent_path() / "share" / "velmora" / "assets";
  if (is_folder(installed)) return installed;
  return {};
}

const std::filesystem::path& asset_folder() {
  auto& folder = chosen();
  if (!folder) {
    const auto exe = executable_folder();
    folder = find_asset_folder(exe, std::getenv("VELMORA_ASSETS"));
    if (folder->empty()) {
      folder = exe.empty() ? std::filesystem::path("assets") : exe / "assets";
      std::fprintf(stderr, "No asset folder found (looked beside the program in %s): texts and images stay blank. "
                   "Give one with --assets DIR or VELMORA_ASSETS.\n", exe.string().c_str());
    }
  }
  return *folder;
}

std::filesystem::path asset_path(std::string_view relative) { return asset_folder() / relative; }

void set_asset_folder(std::filesystem::path folder) {
  if (folder.empty()) chosen().reset();
  else chosen() = std::move(folder);
}

}  // namespace stage
