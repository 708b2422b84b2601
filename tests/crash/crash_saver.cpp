// The saving side of the crash-safety proof: saves calculations and settings in an
// endless loop through the application's own store, until it is killed.
//
//   crash_saver DOCUMENTS SEED ROUND
//
// Every change is announced on standard output before it is saved ("I" with its
// sequence number and what it will leave on disk) and settled after the save has
// returned ("D" when it reported success, "F" when it reported failure). Each line is
// one write of less than PIPE_BUF bytes to a pipe, so a kill never leaves half a line.
// The driver (crash_driver.cpp) kills this program at random moments and checks that
// every settled change is on disk and nothing else is, apart from announced ones.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/services/storage.h"
#include "velmora/core/save_me.h"
#include "velmora/core/saved_calculations.h"
#include "velmora/core/user_settings.h"

namespace {

using nlohmann::json;
using velmora::Saved_Calculations;
using velmora::User_Settings;

// This edition's calculation numbers: the slots the application writes.
constexpr int Slots[] = {37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 58};
// Keeps the document near the size a busy user's would reach.
constexpr size_t Full_Slot = 12;

void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (text.size() >= PIPE_BUF) std::abort();  // the driver relies on whole lines
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) std::exit(3);  // the driver has gone
    done += static_cast<size_t>(n);
  }
}

class Saver {
 public:
  Saver(const char* folder, unsigned seed, long round)
      : storage_(folder), store_(storage_), random_(seed), round_(round) {}

  void Run() {
    // As every start does: the reset rule, and the terms accepted once.
    auto start = User_Settings::Load_At_Start(store_);
    if (!start.Record.Accepted) Settings_Change(/*accept=*/true);
    for (;;) {
      const int pick = Uniform(0, 99);
      if (pick < 30) Settings_Change(false);
      else Calculation_Change();
    }
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::string Next_Sequence() { return std::to_string(round_) + "." + std::to_string(++sequence_); }

  json Random_Variables() {
    json variables = json::array();
    const int count = Uniform(1, 9);
    static const char* captions[] = {
        "Copper",    "Aluminum", "12 AWG", "4/0", "75\u00B0C (167\u00B0F) NEC 310.15(B)16", "Rigid Metal Conduit (RMC)",
        "{[,]}\"\\", ""};
    for (int i = 0; i < count; ++i) {
      if (Uniform(0, 2) == 0) variables.push_back(Uniform(-40, 5000) / 4.0);
      else variables.push_back(captions[Uniform(0, 7)]);
    }
    // Now and then a long one, so that some saves take many writes.
    if (Uniform(0, 9) == 0) variables.push_back(std::string(static_cast<size_t>(Uniform(100, 3000)), 'x'));
    return variables;
  }

  void Settings_Change(bool accept) {
    const std::string seq = Next_Sequence();
    const double number = static_cast<double>(round_) * 100000 + sequence_;
    const std::string theme = Uniform(0, 1) ? "Light" : "Dark";
    const int help = Slots[Uniform(0, 12)];
    Say("I " + seq + " " +
        json{{"Kind", "Settings"}, {"Whats_New_Number", number}, {"Theme", theme}, {"Accept", accept}, {"Help", help}}
            .dump());
    const bool saved = User_Settings::Write(store_, [&](velmora::Settings_Record& record) {
      record.Whats_New_Number = number;
      record.Theme = theme;
      if (accept) record.Accepted = true;
      User_Settings::Set_First_Help(record, help, 1);
    });
    Say((saved ? "D " : "F ") + seq);
  }

  void Calculation_Change() {
    auto loaded = Saved_Calculations::Load(store_);
    if (!loaded.Ok) {
      // The driver counts this as a fault: the harness never damages a file.
      Say("U");
      return;
    }
    const int slot_number = Slots[Uniform(0, 12)];
    json& slot = *Saved_Calculations::Slot(loaded.Document, slot_number);
    const std::string seq = Next_Sequence();
    json change{{"Kind", "Calculation"}, {"Slot", slot_number}};
    const int pick = Uniform(0, 99);
    if (!slot.empty() && (slot.size() >= Full_Slot || pick < 25)) {
      // Deleted as the load window deletes: the gap closes.
      const size_t at = static_cast<size_t>(Uniform(0, static_cast<int>(slot.size()) - 1));
      change["Name"] = slot[at]["Name"];
      change["Variables"] = nullptr;
      slot.erase(at);
    } else if (!slot.empty() && pick < 45) {
      // Saved again under a name in use: the entry keeps its name and place.
      const size_t at = static_cast<size_t>(Uniform(0, static_cast<int>(slot.size()) - 1));
      change["Name"] = slot[at]["Name"];
      change["Variables"] = Random_Variables();
      slot[at]["Variables"] = change["Variables"];
    } else {
      change["Name"] = "Job " + seq;
      change["Variables"] = Random_Variables();
      slot.push_back(json{{"Name", change["Name"]}, {"Variables", change["Variables"]}});
    }
    Say("I " + seq + " " + change.dump());
    const bool saved = Saved_Calculations::Save(store_, loaded.Document);
    Say((saved ? "D " : "F ") + seq);
  }

  stage::storage storage_;
  velmora::Save_Me store_;
  std::mt19937 random_;
  long round_;
  long sequence_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crash_saver DOCUMENTS SEED ROUND\n");
    return 2;
  }
  Saver(argv[1], static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), std::strtol(argv[3], nullptr, 10)).Run();
}
