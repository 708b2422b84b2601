#pragma once
// Shared pieces of the fuzz targets: a scratch folder for documents, a check that ends
// the run loudly, and the whole application on a manual clock for the targets that
// drive its windows.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/clock.h"
#include "stage/core/stage.h"
#include "stage/services/recording_services.h"
#include "stage/services/storage.h"

namespace fuzz {

// A property that must hold for every input; a broken one is reported as a crash, so
// that the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// A folder of this process, in memory where the machine has a memory file system (the
// store syncs every save to the device), removed when the process ends.
inline const std::filesystem::path& Scratch_Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    auto path = base / ("velmora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch_Folder(), ec);
    });
    return path;
  }();
  return folder;
}

// Empties a folder of the scratch folder, creating it when needed.
inline std::filesystem::path Fresh_Folder(const std::string& name) {
  const auto path = Scratch_Folder() / name;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(path);
  return path;
}

inline void Write_File(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
