#pragma once
// The application's documents folder: a private folder that survives restarts and
// updates, holding the few files the application keeps between runs.
//
// Files are addressed by plain file names inside the folder; a name that would reach
// outside it (a path separator, "." or "..") is refused. Replacing a file is
// crash-safe: the new content goes to a temporary file in the same folder, is flushed
// to the device, and only then renamed over the old file, so at every moment the file
// holds either its whole old content or its whole new content.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

class storage {
 public:
  // The folder is created when it does not exist yet. Temporary files that an
  // interrupted replacement left behind (a crash, a kill) are removed.
  explicit storage(std::filesystem::path folder);

  // The platform's per-user folder for this application (SDL's preference path for the
  // organisation and application name), created if needed. Empty when the platform
  // cannot provide one.
  static std::filesystem::path default_folder(const char* organisation = "Quorvane",
                                              const char* application = "Velmora");

  const std::filesystem::path& folder() const { return folder_; }

  // Whether `name` is a plain file name that stays inside the folder.
  static bool valid_name(std::string_view name);

  // Names of the regular files in the folder, sorted; unfinished temporary files of
  // an interrupted replacement are left out.
  std::vector<std::string> list() const;

  // Whether anything (a file, a folder, a pipe...) stands under the name.
  bool exists(std::string_view name) const;
  // Whether a regular file stands under the name: only such a file is ever read.
  bool is_file(std::string_view name) const;

  // Gives what stands under `from` the name `to`, which must be free; never overwrites.
  // Used to keep aside something that cannot be read before a new file takes its place.
  bool move(std::string_view from, std::string_view to);

  // The whole content of the file, or nothing when it cannot be opened or read. Only a
  // regular file is read: a folder, a pipe or a device in its place is nothing, at once,
  // and opening one never waits.
  std::optional<std::string> read(std::string_view name) const;

  // Creates an empty file when none exists; an existing file is left untouched.
  // True when the file exists afterwards.
  bool create(std::string_view name);

  // Replaces (or creates) the file with `content`, crash-safely. True only when the
  // new content is completely on the device under the file's name; on false the old
  // file is as it was and no temporary file is left behind. A replaced file keeps its
  // permissions; a new one is private to the application.
  bool replace(std::string_view name, std::string_view content);

  // Prefix of the temporary files written while a file is replaced.
  static constexpr std::string_view temporary_prefix = ".~replace-";

 private:
  void remove_temporaries();
  std::filesystem::path folder_;
};

}  // namespace stage
