#include "monkey.h"

#include <unistd.h>

#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "stage/host/headless_host.h"
#include "stage/host/script.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace fs = std::filesystem;

namespace monkey {

namespace {

// Windows the design never shows together, both open and still.
const std::pair<const char*, const char*> Exclusive[] = {
    {"Main_Menu", "Calculator"},      // each closes the other as it opens
    {"Main_Menu", "Help_Window"},     // the menu closes the help; the help waits for the menu
    {"Main_Menu", "User_Agreement"},  // the menu button ignores touches until the terms are accepted
    {"Keyboard", "User_List"},        // one input tool at a time
    {"Results_Window", "Load_Calculation_Window"},
};
// Windows that only stand on another one.
const std::pair<const char*, const char*> Needs[] = {
    {"Main_Menu_Secondary_Window", "Main_Menu"},
    {"Settings_Selection", "Main_Menu_Secondary_Window"},
    {"Save_Calculation_Window", "Results_Window"},
};

// The windows the back key closes, frontmost first, as they stand over each other; the
// keyboard (which back clears), the terms and the exit question are not among them.
const char* Front_Order[] = {"User_Alert",          "Settings_Selection",      "Main_Menu_Secondary_Window",
                             "Main_Menu",           "Help_Window",             "Save_Calculation_Window",
                             "Results_Window",      "User_List",               "Load_Calculation_Window",
                             "Calculator"};

// Outer spaces, line ends, non-ASCII letters, and the quotes, brackets and backslash that have a
// meaning in JSON, the format Check() expects of the documents.
const char* Texts_To_Type[] = {
    "Kitchen feeder", "  Panel B  ", "abc", "Pump 2\n", "{[,]}\"\\", "\n", "\u00C9t\u00E9 \u2248 40\u00B0C", "x"};

class Run_State {
 public:
  explicit Run_State(const Options& o) : o_(o), random_(o.seed) {
    documents_ = o.documents;
    if (documents_.empty()) {
      documents_ =
          fs::temp_directory_path() / ("velmora-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(o.seed));
      own_documents_ = true;
    }
    // A folder named by the caller is emptied too, so it must hold nothing worth keeping. This
    // happens once per run; Start() leaves the documents alone.
    fs::remove_all(documents_);
    fs::create_directories(documents_);
  }
  ~Run_State() {
    // Host and storage are released before the folder is removed, so nothing still uses the files.
    host_.reset();
    storage_.reset();
    if (own_documents_) fs::remove_all(documents_);
  }

  Result Go() {
    Start();
    // A failing step is counted as well: a failure in the first step reads "step 0" and leaves
    // events at 1.
    while (r_.events < o_.events && r_.failure.empty()) {
      Step();
      ++r_.events;
      if (!r_.failure.empty() && o_.keep_going) Go_On();
    }
    // The closing wait can fail too, so the trail is copied only after it.
    if (r_.failure.empty()) Long_Wait();
    if (!r_.failure.empty()) r_.trail.assign(trail_.begin(), trail_.end());
    Finish_Keep_Going();
    return r_;
  }

 private:
  // Every random choice comes from this one engine, so adding, removing or reordering a draw
  // changes all that follows for a given seed. The standard leaves the distributions' algorithms
  // open, so another standard library may give other steps.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  // Reaches 10 units past both edges: an extent of 320 gives -10 to 330, so some touches land
  // outside the visible area.
  float Coordinate(float extent) { return std::uniform_real_distribution<float>(-10.f, extent + 10.f)(random_); }

  void Start() {
    const auto turn = Uniform(0, 3) == 0 ? stage::Orientation::landscape_left : stage::Orientation::portrait;
    // Without this the old host would live until the new one had been built, and its application
    // would still refer to storage_ while that is replaced.
    host_.reset();
    host_ = std::make_unique<stage::Headless_Host>(
        stage::Headless_Options{.width = 320, .height = 480, .orientation = turn, .documents = documents_});
    host_->start([this](stage::App_Context& c) {
      storage_ = std::make_unique<stage::storage>(c.documents);
      auto made = std::make_shared<velmora::App>(velmora::App_Environment{
          .Stage = c.stage, .Services = c.services, .System = c.system, .Storage = *storage_, .Flags = &c.flags});
      // A plain pointer to the application that is handed to the host; it is set anew at each
      // start.
      app_ = made.get();
      return made;
    });
    Note("start " + std::string(stage::orientation_name(turn)));
  }

  bool Flag(const std::string& name) const {
    for (const auto& [n, v] : host_->flags().read())
      if (n == name) return v;
    return false;
  }
  // Open and not moving. A window that is closing while another opens has its transition flag set
  // and so does not count.
  bool Still(const std::string& window) const { return Flag(window + "_Active") && !Flag(window + "_Transition"); }

  // Only the last 40 steps are kept. The trail is not cleared at a restart, so it can reach back
  // past one.
  void Note(std::string step) {
    trail_.push_back(std::to_string(r_.events) + ": " + step);
    if (trail_.size() > 40) trail_.pop_front();
  }
  // Keeps the first failure with its trail, notes the later ones, and starts again.
  void Go_On() {
    if (first_failure_.empty()) {
      first_failure_ = r_.failure;
      first_trail_.assign(trail_.begin(), trail_.end());
    } else {
      r_.later_failures.push_back(r_.failure);
    }
    // Fail() ignores new failures while one is set, so it must be cleared before the run goes on.
    r_.failure.clear();
    Start();
  }
  // Puts the first failure back in front. With failures at steps 12 and 50 and in the closing
  // wait, failure holds step 12 and later_failures the other two, in order.
  void Finish_Keep_Going() {
    if (first_failure_.empty()) return;
    if (!r_.failure.empty()) r_.later_failures.push_back(r_.failure);
    r_.failure = first_failure_;
    r_.trail = first_trail_;
  }

  void Fail(const std::string& what) {
    if (!r_.failure.empty()) return;
    r_.failure = "seed " + std::to_string(o_.seed) + ", step " + std::to_string(r_.events) + ": " + what;
    // Once the application has ended, the message stops here, without flags, scene or screenshot.
    if (host_->ended()) return;
    r_.failure += "; set:";
    for (const auto& [name, value] : host_->flags().read())
      if (value) r_.failure += " " + name;
    r_.failure += "; scene " + app_->Scenes->current_name();
    if (!o_.failure_shot.empty()) host_->screenshot(o_.failure_shot);
  }

  void Step() {
    // The two ways the application may end: the exit question, and declining the terms.
    const bool may_end =
        Flag("Exit_Alert_Active") || Flag("User_Agreement_Active") || Flag("User_Agreement_Transition");
    const auto& vp = host_->stage().viewport();
    int pick = Uniform(0, 99);
    // A second back key on the exit question leaves; keep it rare so that runs go deep.
    if (pick >= 66 && pick < 75 && may_end && Uniform(0, 9) != 0) pick = 90;
    std::ostringstream step;
    if (pick < 40) {
      const auto texts = host_->visible_texts();
      if (!texts.empty()) {
        auto* t = &texts[static_cast<size_t>(Uniform(0, static_cast<int>(texts.size()) - 1))];
        // Leaving is rarer than other choices, so that runs go deep between restarts.
        if ((t->content == "Decline" || t->content == "Yes") && Uniform(0, 9) != 0)
          t = &texts[static_cast<size_t>(Uniform(0, static_cast<int>(texts.size()) - 1))];
        step << "tap " << stage::quote_text(t->content);
        host_->tap(t->visible.x + t->visible.w / 2, t->visible.y + t->visible.h / 2);
      } else {
        step << "wait 100";
        host_->advance(100);
      }
    } else if (pick < 58) {
      const float x = vp.origin_x + Coordinate(vp.visible_width), y = vp.origin_y + Coordinate(vp.visible_height);
      step << "tap " << stage::format_number(x) << " " << stage::format_number(y);
      host_->tap(x, y);
    } else if (pick < 66) {
      const float x1 = vp.origin_x + Coordinate(vp.visible_width), y1 = vp.origin_y + Coordinate(vp.visible_height);
      const float x2 = vp.origin_x + Coordinate(vp.visible_width), y2 = vp.origin_y + Coordinate(vp.visible_height);
      const int ms = Uniform(0, 600);
      step << "drag " << stage::format_number(x1) << " " << stage::format_number(y1) << " " << stage::format_number(x2)
           << " " << stage::format_number(y2) << " " << ms;
      host_->drag(x1, y1, x2, y2, ms);
    } else if (pick < 75) {
      step << "key back";
      const std::string front = Settled_Front_Window();
      host_->key("back");
      if (!front.empty() && !host_->ended()) {
        // The window in front is on its way out at once.
        if (Still(front)) {
          Note(step.str());
          return Fail("back on a settled screen left " + front + " open");
        }
        ++r_.backs_checked;
      }
    } else if (pick < 79) {
      static const stage::Orientation turns[] = {stage::Orientation::portrait, stage::Orientation::landscape_left,
                                                 stage::Orientation::landscape_right,
                                                 stage::Orientation::portrait_upside_down, stage::Orientation::face_up};
      const auto turn = turns[Uniform(0, 4)];
      step << "rotate " << stage::orientation_name(turn);
      host_->rotate(turn);
    } else if (pick < 84) {
      const std::string text = Texts_To_Type[Uniform(0, static_cast<int>(std::size(Texts_To_Type)) - 1)];
      step << "type " << stage::quote_text(text);
      host_->type(text);
    } else if (pick >= 90 && pick < 98 && Errand(step)) {
      // done: one step towards a save
    } else if (pick < 98) {
      const int ms = Uniform(0, 1500);
      step << "wait " << ms;
      host_->advance(ms);
    } else {
      Note("long wait");
      Long_Wait();
      return;
    }
    // A finger is never faster than a frame or two.
    if (pick < 84) host_->advance(Uniform(0, 3) * stage::Stage::frame_ms);
    if (o_.draw && !host_->ended() && host_->stage().needs_frame()) host_->render();
    Note(step.str());
    Check(may_end);
  }

  // The window in front when nothing moves, "" when nothing moves is not the case, or
  // back is not meant to close what is in front.
  std::string Settled_Front_Window() const {
    for (const auto& [name, value] : host_->flags().read())
      if (value && name.ends_with("_Transition")) return "";
    if (app_->Scenes->changing() || Flag("Keyboard_Active") || Flag("Exit_Alert_Active") ||
        Flag("User_Agreement_Active"))
      return "";
    for (const char* window : Front_Order)
      if (Still(window)) return window;
    return "";
  }

  // Random touches seldom fill every input of a calculation, find the results' Save and
  // then type a name: now and then a step towards a save is taken instead, as the user
  // would, with random use between the steps. False when there is none to take.
  bool Errand(std::ostringstream& step) {
    if (On_A_Calculation_At_Rest()) {
      const int number = Uniform(37, 48);
      step << "results " << number;
      app_->Header->Show_Results_Window({.Header_Text = "Results",
                                         .Results_Text = "Results: 10 AWG",
                                         .Calculation_Number = number,
                                         .Results_Array = {std::string("60 A"), static_cast<double>(number)}});
      return true;
    }
    const bool save_window = Still("Save_Calculation_Window");
    if (!save_window && !Still("Results_Window")) return false;
    if (Flag("User_Alert_Active")) return false;
    if (save_window && Uniform(0, 1) == 0) {
      const std::string text = Texts_To_Type[Uniform(0, static_cast<int>(std::size(Texts_To_Type)) - 1)];
      step << "type " << stage::quote_text(text);
      host_->type(text);
      return true;
    }
    // The results' Save, or the save window's.
    const auto texts = host_->visible_texts();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
      if (it->content == "Save") {
        step << "tap \"Save\"";
        host_->tap(it->visible.x + it->visible.w / 2, it->visible.y + it->visible.h / 2);
        return true;
      }
    return false;
  }

  bool On_A_Calculation_At_Rest() const {
    if (app_->Scenes->current_name() != velmora::App::Calculation_Scene_Name) return false;
    for (const auto& [name, value] : host_->flags().read())
      if (value && name != "Scene_Selection_Window_Active") return false;
    return !app_->Scenes->changing();
  }

  // A save the user is told of is on the device under the name the answer gives.
  void Check_Reported_Save() {
    // The answer's words around the name, as the application says them.
    const auto& texts = app_->Data->Language_Text;
    const std::string before = velmora::Text(texts, "Calculation_Save_Load", "Alert_Message_Save_Successful_1");
    const std::string after = velmora::Text(texts, "Calculation_Save_Load", "Alert_Message_Save_Successful_2");
    std::string told;
    for (const auto& t : host_->visible_texts()) {
      const size_t at = t.content.find(before);
      if (at == std::string::npos) continue;
      const size_t from = at + before.size();
      const size_t to = t.content.find(after, from);
      if (to != std::string::npos) told = t.content.substr(from, to - from);
    }
    if (told.empty()) {
      save_told_.clear();
      return;
    }
    if (told == save_told_) return;  // the same answer, already checked
    save_told_ = told;
    std::ifstream in(documents_ / "Saved_Calculations.json", std::ios::binary);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    bool found = false;
    if (doc.is_array())
      for (const auto& slot : doc)
        if (slot.is_array())
          for (const auto& entry : slot)
            if (entry.is_object() && entry.value("Name", std::string()) == told) found = true;
    if (!found) return Fail("a save reported as \"" + told + "\" is not on the device under that name");
    ++r_.saves_checked;
  }

  void Check(bool may_end) {
    if (host_->ended()) {
      if (!may_end) return Fail("the application ended without the exit question or the terms' Decline");
      ++r_.restarts;
      Start();
      return;
    }
    for (const auto& [name, value] : host_->flags().read()) {
      r_.windows_known.insert(name);
      if (value) r_.windows_seen.insert(name);
    }
    if (app_->Scenes->current_name() == velmora::App::Calculation_Scene_Name)
      r_.calculations_seen.insert(stage::value_or<std::string>(app_->Scenes->variable("Calculation_Name"), ""));
    for (const char* name : {"User_Settings.json", "Saved_Calculations.json"}) {
      std::ifstream in(documents_ / name, std::ios::binary);
      if (!in) continue;
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().empty() && std::string(name) == "Saved_Calculations.json") continue;  // made empty, not yet saved
      if (nlohmann::json::parse(text.str(), nullptr, false).is_discarded())
        return Fail(std::string(name) + " is not valid JSON");
    }
    Check_Reported_Save();
    if (!r_.failure.empty()) return;
    for (const auto& [a, b] : Exclusive)
      if (Still(a) && Still(b)) return Fail(std::string(a) + " and " + b + " are open together");
    for (const auto& [window, base] : Needs)
      if (Still(window) && !Flag(std::string(base) + "_Active"))
        return Fail(std::string(window) + " is open without " + base);
  }

  // Nothing touched for long: every window has come to rest.
  void Long_Wait() {
    host_->advance(8000);
    ++r_.long_waits;
    if (host_->ended()) return Fail("the application ended while nothing was touched");
    for (const auto& [name, value] : host_->flags().read())
      if (value && name.ends_with("_Transition")) return Fail(name + " is still set after a long wait");
  }

  Options o_;
  std::mt19937_64 random_;
  fs::path documents_;
  bool own_documents_ = false;
  std::unique_ptr<stage::storage> storage_;
  std::unique_ptr<stage::Headless_Host> host_;
  velmora::App* app_ = nullptr;
  std::deque<std::string> trail_;
  std::string save_told_;  // the name of the save answer on screen, once checked
  std::string first_failure_;
  std::vector<std::string> first_trail_;
  Result r_;
};

}  // namespace

// The result is copied out before the temporary Run_State is destroyed, which also removes a
// folder it made itself.
Result Run(const Options& options) { return Run_State(options).Go(); }

}  // namespace monkey
