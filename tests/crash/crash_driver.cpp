// The crash-safety proof: runs crash_saver, kills it with SIGKILL at a random moment,
// checks the documents, and starts it again, as many times as asked.
//
//   crash_driver --saver PATH --documents DIR [--kills N] [--seed S] [--max-delay-ms M]
//
// After every kill:
//   - every document parses, and no damaged copy has been kept aside (the saver never
//     writes anything but whole, valid documents);
//   - every change the saver settled as saved ("D") is on disk, unless a later change
//     to the same entry was announced;
//   - nothing is on disk that the saver did not announce ("I"): no entry comes back
//     that was deleted, no value appears that was never written;
//   - the temporary files a kill leaves are left where they are, with one more put in
//     place as a cut replacement would be, and all are gone once the next start has
//     saved: the store's own clean-up at start removes them.
// Timing only chooses the kill moments; every check holds whatever they are. Exit code
// 0 when every check held, 1 otherwise.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/services/storage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Options {
  std::string saver = CRASH_SAVER_PATH;
  fs::path documents;
  long kills = 30;
  unsigned seed = 1;
  int max_delay_ms = 20;
};

// What an entry, or the settings, may hold on disk: the last state settled as saved,
// or any state announced after it. A null state is an absent entry.
struct Expected {
  json done;  // null until something was saved
  std::vector<std::pair<std::string, json>> pending;
};

struct Figures {
  long kills = 0, settled = 0, failed = 0, cut_mid_save = 0, temporary_files = 0, cleaned_at_start = 0;
  size_t largest_document = 0;
  long faults = 0;
};

class Driver {
 public:
  explicit Driver(Options options) : o_(std::move(options)), random_(o_.seed) {}

  int Run() {
    fs::remove_all(o_.documents);
    fs::create_directories(o_.documents);
    const auto start = std::chrono::steady_clock::now();
    for (long round = 1; round <= o_.kills && f_.faults == 0; ++round) Round(round);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "crash-safety: %ld kills, %ld saves reported done and found on disk, %ld reported failed, "
        "%ld kills during a save, %ld temporary files left by kills (%ld, with the one put in place after each kill, removed by the next start), largest "
        "document %zu bytes, %.1f s, %ld faults\n",
        f_.kills, f_.settled, f_.failed, f_.cut_mid_save, f_.temporary_files, f_.cleaned_at_start, f_.largest_document,
        seconds, f_.faults);
    return f_.faults == 0 ? 0 : 1;
  }

 private:
  void Fault(const std::string& what) {
    ++f_.faults;
    std::fprintf(stderr, "FAULT after kill %ld: %s\n", f_.kills, what.c_str());
  }

  // ------------------------------------------------------------------ one round

  void Round(long round) {
    int out[2];
    if (::pipe(out) != 0) return Fault("no pipe");
    const unsigned child_seed = o_.seed * 1000003u + static_cast<unsigned>(round);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      const std::string seed = std::to_string(child_seed), r = std::to_string(round);
      ::execl(o_.saver.c_str(), o_.saver.c_str(), o_.documents.c_str(), seed.c_str(), r.c_str(), (char*)nullptr);
      std::_Exit(127);
    }
    ::close(out[1]);
    reader_ = {out[0], ""};

    // Kill only once this round has saved something, so that every round proves a save;
    // then either after a random time, or just after a random save has been announced.
    bool alive = Read_Until([&] { return settled_this_round_ > 0; }, 60000);
    if (!alive) Fault("the saver ended or stalled before its first save");
    // The store started before that save: what the last kill left must be gone.
    for (const auto& name : left_by_kill_) {
      if (fs::exists(fs::symlink_status(o_.documents / name))) Fault("the start left the temporary file " + name);
      else ++f_.cleaned_at_start;
    }
    left_by_kill_.clear();
    if (alive) {
      if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
        const int delay_us = std::uniform_int_distribution<int>(0, o_.max_delay_ms * 1000)(random_);
        Read_For(delay_us);
      } else {
        const long target = announced_ + std::uniform_int_distribution<int>(1, 8)(random_);
        Read_Until([&] { return announced_ >= target; }, 60000);
        Read_For(std::uniform_int_distribution<int>(0, 3000)(random_));
      }
    }
    ::kill(pid, SIGKILL);
    Read_Until([] { return false; }, 60000);  // drain to the end
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) Fault("the saver ended by itself");
    ++f_.kills;
    settled_this_round_ = 0;
    Check();
  }

  // Reads lines until `done` holds, the pipe ends, or `timeout_ms` passes. False when the
  // pipe ended or time ran out.
  template <typename F>
  bool Read_Until(F done, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      if (!Read_Some(static_cast<int>(left))) return false;
    }
    return true;
  }
  void Read_For(int microseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now()).count();
      if (left <= 0) return;
      if (!Read_Some(static_cast<int>((left + 999) / 1000))) return;
    }
  }
  // One read from the pipe; false at its end or after the timeout with nothing read.
  bool Read_Some(int timeout_ms) {
    pollfd p{reader_.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready == 0) return true;  // nothing yet; the caller watches the time
    if (ready < 0) return errno == EINTR;
    char buffer[65536];
    const ssize_t n = ::read(reader_.fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    reader_.partial.append(buffer, static_cast<size_t>(n));
    size_t at;
    while ((at = reader_.partial.find('\n')) != std::string::npos) {
      Line(reader_.partial.substr(0, at));
      reader_.partial.erase(0, at + 1);
    }
    return true;
  }

  // ------------------------------------------------------------------ the saver's lines

  static std::string Key_Of(const json& change) {
    if (change["Kind"] == "Settings") return "settings";
    return std::to_string(change["Slot"].get<int>()) + "/" + change["Name"].get<std::string>();
  }
  static json State_Of(const json& change) {
    if (change["Kind"] == "Settings")
      return json{{"Whats_New_Number", change["Whats_New_Number"]}, {"Theme", change["Theme"]}};
    return change["Variables"];
  }

  void Line(const std::string& line) {
    if (line == "U") return Fault("the saver found its saved calculations unreadable");
    if (line.size() < 3) return Fault("unreadable line from the saver: " + line);
    const char kind = line[0];
    const std::string rest = line.substr(2);
    if (kind == 'I') {
      const size_t space = rest.find(' ');
      const std::string seq = rest.substr(0, space);
      const json change = json::parse(rest.substr(space + 1));
      announced_changes_[seq] = change;
      expected_[Key_Of(change)].pending.emplace_back(seq, State_Of(change));
      ++announced_;
      return;
    }
    auto it = announced_changes_.find(rest);
    if (it == announced_changes_.end()) return Fault("settled a change never announced: " + line);
    const json change = it->second;
    announced_changes_.erase(it);
    Expected& e = expected_[Key_Of(change)];
    std::erase_if(e.pending, [&](const auto& p) { return p.first == rest; });
    if (kind == 'D') {
      ever_saved_.insert(change["Kind"] == "Settings" ? "User_Settings.json" : "Saved_Calculations.json");
      e.done = State_Of(change);
      ++f_.settled;
      ++settled_this_round_;
      if (change["Kind"] == "Settings") {
        if (change["Accept"] == true) accepted_ = true;
        help_done_.insert(change["Help"].get<int>());
      }
    } else {
      ++f_.failed;  // a save that reported failure must have left the old content
    }
  }

  // ------------------------------------------------------------------ the documents

  std::optional<json> Parse_Document(const std::string& file) {
    std::ifstream in(o_.documents / file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    f_.largest_document = std::max(f_.largest_document, content.size());
    // The store creates a document empty at its first load; it stays so until its first
    // save, and reads as nothing meanwhile.
    if (content.empty() && !ever_saved_.count(file)) return std::nullopt;
    json value = json::parse(content, nullptr, false);
    if (value.is_discarded()) {
      Fault(file + " does not parse (" + std::to_string(content.size()) + " bytes)");
      return std::nullopt;
    }
    return value;
  }

  bool Allowed(const Expected& e, const json& actual) const {
    if (actual == e.done) return true;
    for (const auto& [seq, state] : e.pending)
      if (state == actual) return true;
    return false;
  }

  void Check() {
    if (!announced_changes_.empty()) ++f_.cut_mid_save;
    // Files: the two documents, and temporary files of a cut replacement.
    for (const auto& entry : fs::directory_iterator(o_.documents)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(stage::storage::temporary_prefix)) {
        ++f_.temporary_files;
        left_by_kill_.push_back(name);  // for the next start to remove
        continue;
      }
      if (name != "User_Settings.json" && name != "Saved_Calculations.json") Fault("unexpected file " + name);
    }
    // A kill leaves a cut replacement only when it lands inside one: one more is put in
    // place after every kill, so that every start's clean-up is put to the test.
    const std::string planted = std::string(stage::storage::temporary_prefix) + "planted-" + std::to_string(f_.kills);
    std::ofstream(o_.documents / planted) << "[[{\"Name\": \"cut";
    left_by_kill_.push_back(planted);

    // Saved calculations: every entry on disk is expected, every expected one is there.
    std::map<std::string, json> on_disk;
    if (auto doc = Parse_Document("Saved_Calculations.json")) {
      if (!doc->is_array() || doc->size() != 200) Fault("Saved_Calculations.json is not 200 slots");
      else
        for (size_t k = 0; k < doc->size(); ++k) {
          std::set<std::string> names;
          for (const auto& entry : (*doc)[k]) {
            const std::string name = entry.value("Name", std::string());
            if (!names.insert(name).second) Fault("name saved twice in slot " + std::to_string(k + 1) + ": " + name);
            on_disk[std::to_string(k + 1) + "/" + name] = entry.value("Variables", json());
          }
        }
    }
    for (auto& [key, e] : expected_) {
      if (key == "settings") continue;
      const auto it = on_disk.find(key);
      const json actual = it == on_disk.end() ? json() : it->second;
      if (!Allowed(e, actual))
        Fault("saved calculation " + key + " holds " + actual.dump() + ", expected " + e.done.dump() + " or one of " +
              std::to_string(e.pending.size()) + " announced");
    }
    for (const auto& [key, value] : on_disk)
      if (!expected_.count(key)) Fault("saved calculation " + key + " was never written");

    // Settings: the last settled values or an announced one; acceptance and help flags kept.
    if (auto settings = Parse_Document("User_Settings.json")) {
      const json actual{{"Whats_New_Number", settings->value("Whats_New_Number", json())},
                        {"Theme", settings->value("Theme", json())}};
      Expected& e = expected_["settings"];
      if (!e.done.is_null() && !Allowed(e, actual))
        Fault("settings hold " + actual.dump() + ", expected " + e.done.dump());
      if (accepted_ && settings->value("Accepted", false) != true) Fault("the accepted terms were lost");
      for (int n : help_done_) {
        const auto& flags = (*settings)["First_Help"];
        if (!flags.is_array() || flags.size() < static_cast<size_t>(n) || flags[n - 1] != 1)
          Fault("First_Help " + std::to_string(n) + " was lost");
      }
      if (!e.done.is_null() || !e.pending.empty()) e.done = actual;
    } else if (!expected_["settings"].done.is_null()) {
      Fault("User_Settings.json is missing");
    }

    // What is on disk now is where the next round starts.
    for (auto& [key, e] : expected_) {
      if (key == "settings") {
        e.pending.clear();
        continue;
      }
      const auto it = on_disk.find(key);
      e.done = it == on_disk.end() ? json() : it->second;
      e.pending.clear();
    }
    std::erase_if(expected_, [](const auto& kv) { return kv.first != "settings" && kv.second.done.is_null(); });
    announced_changes_.clear();
  }

  Options o_;
  std::mt19937 random_;
  Figures f_;
  struct {
    int fd = -1;
    std::string partial;
  } reader_;
  std::map<std::string, json> announced_changes_;
  std::map<std::string, Expected> expected_;
  long announced_ = 0, settled_this_round_ = 0;
  bool accepted_ = false;
  std::set<int> help_done_;
  std::set<std::string> ever_saved_;
  std::vector<std::string> left_by_kill_;  // temporary files found after the last kill
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--saver") o.saver = value;
    else if (flag == "--documents") o.documents = value;
    else if (flag == "--kills") o.kills = std::stol(value);
    else if (flag == "--seed") o.seed = static_cast<unsigned>(std::stoul(value));
    else if (flag == "--max-delay-ms") o.max_delay_ms = std::stoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (o.documents.empty()) {
    std::fprintf(stderr, "usage: crash_driver --documents DIR [--kills N] [--seed S] [--max-delay-ms M]\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  return Driver(o).Run();
}
