#pragma once
// Shared pieces of the fuzz targets: a scratch folder for documents, a check that ends
// the run loudly, and the whole application on a manual clock for the targets that
// drive its windows.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/clock.h"
#include "stage/core/stage.h"
#include "stage/services/recording_services.h"
#include "stage/services/storage.h"
#include "support/file_size_limit.h"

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

// Empties a folder of the scratch folder, creating it when needed. What an input left
// there is removed entry by entry: the folder itself stays, which spares a removal and a
// creation at every input.
inline std::filesystem::path Fresh_Folder(const std::string& name) {
  auto path = Scratch_Folder() / name;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) {
    std::filesystem::create_directories(path);
    return path;
  }
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0) folders.emplace_back(entry_name);
  }
  ::closedir(dir);
  std::error_code ec;
  for (const auto& folder : folders) std::filesystem::remove_all(path / folder, ec);
  return path;
}

inline void Write_File(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// What an input puts in a document's place: its bytes as a file, something that is no
// file (a folder, one with a file inside, a pipe), or its bytes as a file on a device
// that refuses writes beyond a few bytes.
enum class Place { file, folder, full_folder, pipe, failing_writes };

inline Place Place_From(int pick) {
  switch (pick) {
    case 0: return Place::folder;
    case 1: return Place::full_folder;
    case 2: return Place::pipe;
    case 3: return Place::failing_writes;
    default: return Place::file;
  }
}

// Puts it there; true when the place holds a regular file with `bytes`.
inline bool Put_In_Place(const std::filesystem::path& file, Place place, std::string_view bytes) {
  switch (place) {
    case Place::folder: std::filesystem::create_directory(file); return false;
    case Place::full_folder:
      std::filesystem::create_directory(file);
      Write_File(file / "inside", bytes);
      return false;
    case Place::pipe: ::mkfifo(file.c_str(), 0600); return false;
    default: Write_File(file, bytes); return true;
  }
}

// The whole content of a regular file, or nothing.
inline std::optional<std::string> Read_File(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  for (;;) {
    if (done == content.size()) content.resize(done + 4096);  // grown since the stat
    const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  content.resize(done);
  return content;
}

inline std::filesystem::file_type Type_Of(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type();
}

// Whether text holds anything but blanks: what a new document written over it would destroy.
inline bool Holds_Something(std::string_view bytes) {
  return bytes.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace fuzz
