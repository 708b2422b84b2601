// The durability proof: the system calls of a save, recorded by a preloaded library
// (syscall_log.cpp), must put the new content on the device before it takes the
// document's name, and make the new name last:
//   every write of the temporary file, then its fsync, then the rename over the
//   document, then an fsync of the folder.
// A kill cannot show a missing fsync (the page cache survives it); only the calls can.
//
//   durability_check            runs every case, each in a child with the library
//   durability_check --case C FOLDER   one case, as that child
//
// Exit code 0 when every case held.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/services/storage.h"
#include "velmora/core/save_me.h"
#include "velmora/core/saved_calculations.h"
#include "velmora/core/user_settings.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Document_With(const std::string& name) {
  json doc = json::array();
  for (int i = 0; i < velmora::Saved_Calculations::Slot_Count; ++i) doc.push_back(json::array());
  doc[38].push_back({{"Name", name}, {"Variables", {"60 A", 40, "Copper"}}});
  return doc;
}

// ------------------------------------------------------------------ the child: one save

int Run_Case(const std::string& which, const fs::path& folder) {
  stage::storage storage(folder);
  velmora::Save_Me store(storage);
  if (which == "new" || which == "replace")
    return velmora::Saved_Calculations::Save(store, Document_With(which == "new" ? "First" : "Second")) ? 0 : 1;
  if (which == "settings")
    return velmora::User_Settings::Write(store, [](velmora::Settings_Record& record) { record.Accepted = true; }) ? 0 : 1;
  if (which == "kept-aside") return velmora::User_Settings::Load_At_Start(store).Saved ? 0 : 1;
  return 2;
}

// ------------------------------------------------------------------ the parent: the checks

struct Call {
  std::string verb, name, rest;
};

std::vector<Call> Read_Log(const fs::path& log) {
  std::vector<Call> calls;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Call c;
    words >> c.verb >> c.name;
    std::getline(words, c.rest);
    if (!c.rest.empty() && c.rest[0] == ' ') c.rest.erase(0, 1);
    calls.push_back(c);
  }
  return calls;
}

int Faults = 0;

void Fault(const std::string& which, const std::string& what, const std::vector<Call>& calls) {
  ++Faults;
  std::fprintf(stderr, "FAULT in %s: %s\n  calls:\n", which.c_str(), what.c_str());
  for (const auto& c : calls) std::fprintf(stderr, "    %s %s %s\n", c.verb.c_str(), c.name.c_str(), c.rest.c_str());
}

// The replacement of `file` whose content ends `size` bytes long.
void Check_Replacement(const std::string& which, const std::vector<Call>& calls, const std::string& file,
                       uintmax_t size) {
  const std::string temp = "temp:" + file;
  long renamed = -1, last_write = -1, synced = -1, folder_synced = -1;
  uintmax_t written = 0;
  for (long i = 0; i < static_cast<long>(calls.size()); ++i) {
    const auto& c = calls[static_cast<size_t>(i)];
    if (c.verb == "write" && c.name == file) return Fault(which, "wrote into " + file + " in place", calls);
    if (c.verb == "write" && c.name == temp) {
      if (renamed >= 0) return Fault(which, "wrote the temporary file after the rename", calls);
      last_write = i;
      written += std::stoull(c.rest);
    }
    if (c.verb == "fsync" && c.name == temp && renamed < 0) synced = i;
    if (c.verb == "rename" && c.name == temp && c.rest == file) {
      if (renamed >= 0) return Fault(which, "renamed twice", calls);
      renamed = i;
    }
    if (c.verb == "fsync" && c.name == "." && renamed >= 0 && folder_synced < 0) folder_synced = i;
  }
  if (renamed < 0) return Fault(which, "no rename of the temporary file over " + file, calls);
  if (last_write < 0) return Fault(which, "nothing written to the temporary file", calls);
  if (written != size)
    return Fault(which, std::to_string(written) + " bytes written, the file holds " + std::to_string(size), calls);
  if (synced < last_write) return Fault(which, "no fsync of the temporary file after its last write", calls);
  if (synced > renamed) return Fault(which, "the temporary file synced after the rename", calls);
  if (folder_synced < 0) return Fault(which, "no fsync of the folder after the rename", calls);
}

void Check_Move(const std::string& which, const std::vector<Call>& calls, const std::string& from,
                const std::string& to) {
  long moved = -1;
  for (long i = 0; i < static_cast<long>(calls.size()); ++i) {
    const auto& c = calls[static_cast<size_t>(i)];
    if (c.verb == "rename" && c.name == from && c.rest == to) moved = i;
    if (moved >= 0 && c.verb == "fsync" && c.name == ".") return;
    // The new document may take the name only once the move lasts.
    if (moved >= 0 && c.verb == "rename" && c.rest == from)
      return Fault(which, "the new " + from + " took its name before the move aside was synced", calls);
  }
  Fault(which, moved < 0 ? "no move of " + from + " to " + to : "no fsync of the folder after the move", calls);
}

std::vector<Call> Run_Child(const char* self, const std::string& which, const fs::path& folder, const fs::path& log) {
  fs::remove(log);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("LD_PRELOAD", DURABILITY_SHIM, 1);
    ::setenv("VELMORA_SYSCALL_FOLDER", fs::absolute(folder).c_str(), 1);
    ::setenv("VELMORA_SYSCALL_LOG", log.c_str(), 1);
    ::execl(self, self, "--case", which.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto calls = Read_Log(log);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fault(which, "the save reported failure", calls);
  if (calls.empty()) Fault(which, "no calls recorded: the library was not preloaded", calls);
  return calls;
}

uintmax_t Size_Of(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--case") return Run_Case(argv[2], argv[3]);

  const fs::path root = fs::temp_directory_path() / ("velmora-durability-" + std::to_string(::getpid()));
  const fs::path folder = root / "documents", log = root / "calls.log";
  fs::remove_all(root);
  fs::create_directories(folder);
  const std::string self = fs::canonical("/proc/self/exe").string();

  // A document written for the first time, then replaced.
  auto calls = Run_Child(self.c_str(), "new", folder, log);
  Check_Replacement("new", calls, "Saved_Calculations.json", Size_Of(folder / "Saved_Calculations.json"));
  calls = Run_Child(self.c_str(), "replace", folder, log);
  Check_Replacement("replace", calls, "Saved_Calculations.json", Size_Of(folder / "Saved_Calculations.json"));
  // A settings write: read, change, replace.
  calls = Run_Child(self.c_str(), "settings", folder, log);
  Check_Replacement("settings", calls, "User_Settings.json", Size_Of(folder / "User_Settings.json"));
  // Something that cannot be read in the settings' place: moved aside, then the defaults written.
  fs::remove(folder / "User_Settings.json");
  fs::create_directory(folder / "User_Settings.json");
  calls = Run_Child(self.c_str(), "kept-aside", folder, log);
  Check_Move("kept-aside", calls, "User_Settings.json", "User_Settings.unreadable.json");
  Check_Replacement("kept-aside", calls, "User_Settings.json", Size_Of(folder / "User_Settings.json"));

  fs::remove_all(root);
  std::printf("durability: 4 saves recorded, %s\n",
              Faults == 0 ? "each wrote, synced the file, renamed and synced the folder in that order"
                          : (std::to_string(Faults) + " faults").c_str());
  return Faults == 0 ? 0 : 1;
}
