// Every calculation driven as a user drives it: tap a face, pick a row, type on the
// keypad, press Results. The results window must show exactly what `velmora calc`
// prints for the same inputs, and an impossible request must bring up its alert.
#include <cstdio>

#include "scene_fixture.h"
#include "stage/core/stage.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"
#include "velmora/reference/tables.h"

namespace scene_test {
namespace {

using velmora::Input_Kind;

// Wraps an argument in single quotes for the shell. A quote inside it closes the string, adds an
// escaped quote and opens the string again, so it's becomes 'it'\''s'. Captions need this because
// they hold spaces, parentheses and inch marks.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command line's answer as JSON: {"results_text": ...} or {"alert": ...}.
nlohmann::json Calc(int number, const std::vector<std::pair<std::string, std::string>>& sets,
                    const std::string& units = "") {
  // The units text is appended as it stands, without quoting, so it can carry several options. It
  // must begin with a space, or it would run into --json.
  std::string command = Quote(VELMORA_BINARY) + " calc " + std::to_string(number) + " --json" + units;
  for (const auto& [title, value] : sets) command += " --set " + Quote(title + "=" + value);
  // Standard error is dropped so that stray messages cannot mix with the JSON read from the pipe.
  command += " 2>/dev/null";
  // If popen fails, the pipe is null. The read loop and pclose are then skipped, and the empty
  // text goes to the parser.
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pipe) pclose(pipe);
  // The last argument turns exceptions off. Empty or broken output gives a discarded value, on
  // which contains() is false, so a test that checks for its key fails with a message instead of
  // being thrown out of.
  return nlohmann::json::parse(out, nullptr, false);
}

// One input to fill in. Run finds the input by comparing Title with the titles in the app's
// language table, so the spelling must match exactly.
struct Step {
  std::string Title;
  // A caption or a number to type; "#k" is the k-th entry (from 1) of a list as shown.
  std::string Value;
};

// Position is what Open takes and is not the number the command line uses: position 1 is
// calculation 37. Steps run in the order given, so a control that appears after another choice
// must come later, as Horsepower does after Motor Type. An empty list is allowed and goes straight
// to Results.
struct Flow {
  int Position;
  std::vector<Step> Steps;
};

// Drives the form by touch and compares what is on screen with the command line. Run is the entry
// point: for each step it brings the control into view with Tap_Control, then hands over to
// Choose_Row for a list or Type for a number. It returns the values it entered, which the tests
// pass to Calc.
class Flows : public Scene {
 public:
  // Every text object under a group, depth first.
  static void Texts_Under(const stage::Object& object, std::vector<const stage::Text*>& out) {
    // The pointers are borrowed from the scene tree and own nothing. Tap_Control therefore gathers
    // them again on each attempt instead of keeping them across a drag.
    if (auto* t = dynamic_cast<const stage::Text*>(&object)) out.push_back(t);
    if (auto* g = dynamic_cast<const stage::Group*>(&object))
      for (const auto& c : g->children()) Texts_Under(*c, out);
  }

  // Drags the page until the text `shown` of `group` lies wholly inside the page and
  // above the button bar, then taps it.
  void Tap_Control(const stage::Group& group, const std::string& shown) {
    // Each pass looks the face up again, because a drag moves it. The limit of 12 turns a face
    // that cannot be reached into a failure instead of an endless loop.
    for (int attempt = 0; attempt < 12; ++attempt) {
      std::vector<const stage::Text*> texts;
      Texts_Under(group, texts);
      const stage::Text* face = nullptr;
      for (auto* t : texts)
        if (t->text() == shown) face = t;
      // ASSERT leaves just this helper, not the caller. Run carries on after it, and its own
      // EXPECT on the opened window or keyboard reports the follow-on failure.
      ASSERT_NE(face, nullptr) << "no face reading " << shown;
      const auto b = face->content_bounds();
      const auto& vp = stage.viewport();
      // The usable band runs from 5 below the header to 5 above the button bar, whose height is
      // taken to equal Header_Height.
      const float top = static_cast<float>(app->Header->Bottom_Of_Header) + 5;
      const float bottom = vp.origin_y + vp.visible_height - static_cast<float>(app->Header->Header_Height) - 5;
      // The whole face must lie in the band, which puts its centre there too. Otherwise the tap
      // could land on the header or the bar.
      if (b.y >= top && b.y + b.h <= bottom) {
        Tap(b.x + b.w / 2, b.y + b.h / 2);
        return;
      }
      // A drag covers at most 120, and at most a third of the band, so starting from the middle it
      // cannot leave the band. With a band from 100 to 550, the middle is 325, the step is 120,
      // and an upward drag ends at 205.
      const float mid = (top + bottom) / 2, step = std::min(120.f, (bottom - top) / 3);
      const float x = vp.origin_x + 20;
      const float to = b.y > bottom ? mid - step : mid + step;
      Drag(x, mid, x, to);
    }
    FAIL() << "could not bring " << shown << " into view";
  }

  // Plays a complete touch: press, ten evenly spaced moves, a pause, and release. The last move
  // has i equal to moves, so it lands exactly on the end point. From 325 to 205 the finger passes
  // 313, 301 and so on.
  void Drag(float x1, float y1, float x2, float y2) {
    const int moves = 10;
    stage.touch(stage::Touch_Phase::began, x1, y1);
    for (int i = 1; i <= moves; ++i) {
      stage.advance(30);
      stage.touch(stage::Touch_Phase::moved, x1 + (x2 - x1) * i / moves, y1 + (y2 - y1) * i / moves);
    }
    stage.advance(300);  // let it slow down before lifting, so it does not glide far
    stage.touch(stage::Touch_Phase::ended, x2, y2);
    // The remaining glide runs out here, so that callers measure positions on a page at rest.
    stage.advance(3000);
  }

  // The row of the open list window that reads `caption` (or its shortened form).
  const stage::Visible_Text* Row(const std::vector<stage::Visible_Text>& texts, const std::string& caption) {
    // The loop does not stop at the first match: the last one wins, which is the one in front when
    // the form behind the window shows the same words. The result points into the caller's vector,
    // which must outlive it.
    const stage::Visible_Text* found = nullptr;
    for (const auto& t : texts) {
      std::string c = t.content;
      // The length check rules out a bare "...". Cut down, it would leave an empty prefix, and
      // every caption starts with that.
      const bool shortened = c.size() > 3 && c.ends_with("...");
      // A row reading "Squirrel Cage, Oth..." matches a caption that begins with "Squirrel Cage,
      // Oth". Captions sharing the part that is still shown cannot be told apart here; Run
      // compares the full selection afterwards.
      if (c == caption || (shortened && caption.starts_with(c.substr(0, c.size() - 3)))) found = &t;
    }
    return found;
  }

  // Alternates between looking for the row and scrolling the list, up to 20 times. It expects the
  // list window to be open already, and returns once the tap has had time to take effect.
  void Choose_Row(const std::string& caption) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const auto texts = stage::visible_texts(stage);
      const auto* row = Row(texts, caption);
      // A row cut off by the window's edge has a visible height below its full height and is
      // scrolled further. The half unit allows for rounding: of a row 40 high, 39.6 visible is
      // enough and 30 is not.
      if (row && row->visible.h >= row->bounds.h - 0.5f) {
        Tap(row->visible.x + row->visible.w / 2, row->visible.y + row->visible.h / 2);
        stage.advance(600);
        return;
      }
      // Scroll the list: up when the row is below the window's rows or not drawn yet.
      const auto& vp = stage.viewport();
      const float x = vp.origin_x + vp.visible_width / 2;
      const float mid = vp.origin_y + vp.visible_height * 0.62f;
      const bool above = row && row->bounds.y < mid;

      Drag(x, mid, x, above ? mid + 90 : mid - 90);
    }
    FAIL() << "no row " << caption;
  }

  // Presses one key per character and then Done, whose caption comes from the language table.
  // "91.5" becomes 9, 1, the point, 5 and Done. The text is taken byte by byte, so it must be
  // plain ASCII with a key for each character.
  void Type(const std::string& number) {
    // The keys lie in the lower half of the screen, in front of the form; the display
    // above them shows digits too.
    auto key = [this](const std::string& caption) {
      // The screen is read afresh for each key, since the display changes with each digit typed.
      const auto texts = stage::visible_texts(stage);
      const auto& vp = stage.viewport();
      const float middle = vp.origin_y + vp.visible_height / 2 - 45;  // the strip with Done included
      const stage::Visible_Text* best = nullptr;
      for (const auto& t : texts)
        if (t.content == caption && t.bounds.y > middle) best = &t;  // front-most last
      // Inside the lambda, ASSERT ends just this key press. The keys after it are still tried.
      ASSERT_NE(best, nullptr) << "no key " << caption;
      Tap(best->visible.x + best->visible.w / 2, best->visible.y + best->visible.h / 2);
    };
    for (char c : number) key(std::string(1, c));
    key(velmora::Language(*app, "Keyboard_Widget", "Done_Text"));
    stage.advance(700);
  }

  // Runs a flow; returns the sets for the command line.
  std::vector<std::pair<std::string, std::string>> Run(const Flow& flow) {
    auto& scene = Open(flow.Position);
    // A calculation opens its help by itself on the first visit, and that window would stand
    // between the taps and the form.
    Close_Help();
    const auto& texts = app->Data->Language_Text;
    const auto* calculation = scene.Calculation();
    // Run returns a value, and ASSERT works only in functions returning void. Hence the pairs of
    // an EXPECT to record the failure and an early return to stop.
    EXPECT_NE(calculation, nullptr);
    std::vector<std::pair<std::string, std::string>> sets;
    if (!calculation) return sets;
    const auto tables = velmora::Build_Reference_Tables(texts);
    for (const auto& step : flow.Steps) {
      int index = -1;
      // The position found here is used for both Inputs and Controls, so the two must stay in the
      // same order.
      for (size_t i = 0; i < calculation->Inputs.size(); ++i)
        if (velmora::Input_Title(texts, calculation->Inputs[i]) == step.Title) index = static_cast<int>(i);
      EXPECT_GE(index, 0) << "no input " << step.Title;
      if (index < 0) return sets;
      const auto& input = calculation->Inputs[static_cast<size_t>(index)];
      const auto& control = scene.Controls()[static_cast<size_t>(index)];
      std::string value = step.Value;
      if (input.Kind == Input_Kind::List) {
        // A dependent control has no List until the choice it depends on is made: Horsepower and
        // Voltage are missing before a Motor Type is picked. A flow with its steps in the wrong
        // order stops here.
        EXPECT_TRUE(control.List) << step.Title << " is not on the form";
        if (!control.List) return sets;
        if (value.starts_with("#")) {
          // Entries count from 1, so "#8" reads index 7, and a number beyond the list makes at()
          // throw. The caption replaces the "#8", because the row search, the selection check and
          // the command line all need the real text.
          const int k = std::stoi(value.substr(1));
          value = (*control.List->Parameters.List).at(static_cast<size_t>(k - 1)).Caption;
        }
        // The face is found by what it reads now, such as "No Selection". The search stays within
        // this control's own group, as several empty lists on a form read the same.
        Tap_Control(*control.List->Object, control.List->Face_Text());
        stage.advance(600);
        EXPECT_TRUE(F().User_List_Active) << "no list window for " << step.Title;
        Choose_Row(value);
        EXPECT_EQ(control.List->Get_Selection(), value);
      } else {
        EXPECT_TRUE(control.Input);
        if (!control.Input) return sets;
        // Shown_Text includes the unit where the field has one, for example "0 V", so it matches
        // the text drawn on the face.
        Tap_Control(*control.Input->Object, control.Input->Shown_Text());
        stage.advance(500);
        EXPECT_TRUE(app->Keyboard->Keyboard_Active) << "no keyboard for " << step.Title;
        Type(value);
      }
      // Stores the value as resolved, so the command line receives exactly what was entered on the
      // form.
      sets.emplace_back(step.Title, value);
    }
    Tap_Bar("Results");
    stage.advance(600);
    return sets;
  }

  // The front-most visible text that reads `content`, with a dump when there is none.
  ::testing::AssertionResult Shows(const std::string& content) {
    if (Text_Visible(content)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not on screen:\n" << content << "\n--- screen:\n"
                                         << stage::dump_screen(stage, app->Flags());
  }
  // The command line's result as the results window shows it: the answer on its own, in
  // larger type, and the working below it; a result without an answer as one text.
  ::testing::AssertionResult Shows_Result(const nlohmann::json& expected) {
    // A missing "answer" and an empty one are treated alike. Both value() and the lookups below
    // need a JSON object, not a discarded value.
    const std::string answer = expected.value("answer", "");
    if (answer.empty()) return Shows(expected["results_text"].get<std::string>());
    if (auto shown = Shows(answer); !shown) return shown;
    return Shows(expected["working_text"].get<std::string>());
  }
};

const std::string Rating_75 = "75\u00B0C (167\u00B0F) Table 310.16";

TEST_F(Flows, EveryCalculationShowsWhatTheCommandLinePrints) {
  // Inputs left out of a flow, such as Parallel Sets in the first, keep the form's default and are
  // not sent to the command line either. The comparison therefore also requires both sides to use
  // the same defaults.
  const std::vector<Flow> flows = {
      {1, {{"Conductor Material", "Copper"}, {"Insulation Rating (Derating)", Rating_75}, {"Amperage", "150"},
           {"Ambient Temperature", "95"}, {"Current-Carrying Conductors", "4"}}},
      {2, {{"Motor Type", "Three Phase AC"}, {"Horsepower", "#8"}, {"Voltage", "#5"}}},
      {3, {{"Conductor Size", "4/0"}}},
      {4, {{"Conductor Size", "12 AWG"}, {"Insulation Type", "THHN"}}},
      {5, {{"Service Rating", "200 Amps"}}},
      {6, {{"Service Conductor Material", "Aluminum"}, {"Largest Service Conductor", "#3"}}},
      {7, {{"Overcurrent Device Rating", "101\u2013200 A"}}},
      {8, {{"Location", "Under a Building"}, {"Wiring Method", "Rigid or Intermediate Metal Conduit"}}},
      {9, {{"Conduit Type", "EMT (Electrical Metallic Tubing)"}, {"Trade Size", "1\""}}},
      {10, {{"Conductors Over or Near", "Walkways"}}},
      {11, {{"Conductor Size", "12 AWG"}}},
      {12, {{"Enclosure Use", "Outdoor Use"}, {"Protection Against", "#2"}}},
      {13, {{"Conductor Size", "500 KCMIL"}}},
      {14, {{"System", "Single Phase"}, {"Conductor Material", "Copper"}, {"Conductor Size", "12 AWG"},
            {"Raceway or Resistance", "DC Resistance (Table 8, Stranded)"}, {"Source Voltage", "120"},
            {"Load Current", "16"}, {"One-Way Length", "100"}}},
      {15, {{"Motor Type", "Three Phase AC"}, {"Horsepower", "#9"}, {"Voltage", "#4"},
            {"Motor Design (430.52)", "Squirrel Cage, Other Than Design B Energy-Efficient or Premium Efficiency"},
            {"Protective Device", "Dual-Element (Time-Delay) Fuse"}, {"SF 1.15+ or Rise \u226440\u00B0C", "No"},
            {"Conductor Material", "Aluminum"}}},
      {16, {{"Conduit Type", "EMT (Electrical Metallic Tubing)"}, {"Trade Size", "\u00BD\""},
            {"Group 1 Conductors", "3"}, {"Group 1 Insulation", "THHN"}, {"Group 1 Size", "12 AWG"},
            {"Group 3 Conductors", "1"}, {"Group 3 Insulation", "THHN"}, {"Group 3 Size", "10 AWG"}}},
      {17, {{"Box", "Other Box (Volume Entered)"}, {"Other Box Volume", "18"}, {"Insulated Conductors", "4"},
            {"Conductor Size", "12 AWG"}, {"Internal Cable Clamps", "Yes"}, {"Device Yokes", "1"},
            {"Grounding Conductors (How Many)", "1"}, {"Isolated Ground Set", "No"}}},
      {18, {{"Ungrounded Conductor Material", "Copper"}, {"Largest Ungrounded Conductor", "500 KCMIL"},
            {"Conductors in Parallel", "4"}}},
      {19, {{"Voltage to Ground", "277"}, {"Condition", "Condition 2: Grounded Parts Opposite"},
            {"Equipment Width", "96"}, {"Equipment Rating", "1600"}}},
      {20, {{"Load Current", "40"}, {"Continuous Part of the Load", "40"}, {"System", "Single Phase"},
            {"Source Voltage", "240"}, {"Conductor Material", "Copper"},
            {"Insulation Rating (Derating)", "90\u00B0C (194\u00B0F) Table 310.16"},
            {"Termination Rating", "75\u00B0C (167\u00B0F)"}, {"Ambient Temperature", "86"},
            {"One-Way Length", "250"}, {"Raceway or Resistance", "PVC Conduit (AC, Table 9)"}}},
  };
  for (const auto& flow : flows) {
    SCOPED_TRACE("calculation " + std::to_string(flow.Position));
    const auto sets = Run(flow);
    const auto* calculation = Current().Calculation();
    ASSERT_NE(calculation, nullptr);
    // The number is read from the open calculation, because Position is just its place in the
    // list.
    const auto expected = Calc(calculation->Calculation_Number, sets);
    ASSERT_TRUE(expected.contains("results_text")) << expected.dump();
    EXPECT_TRUE(F().User_Alert_Active == false);
    EXPECT_TRUE(app->Header->Results_Window_Active);
    EXPECT_TRUE(Shows_Result(expected));
    // The flows share one running app, so each must leave it as it found it. The results window is
    // closed and given time to go before Back is tapped, and the next Open starts from the home
    // scene.
    app->Header->Results_Window_Close();
    stage.advance(1000);
    Tap_Bar("Back");
    stage.advance(1500);
  }
}

TEST_F(Flows, MetricAndCelsiusSettingsShowWhatTheCommandLinePrintsForThem) {
  // The stored record and the Units in memory are set to the same pair before the first form is
  // opened.
  app->Data->Write_Settings([](velmora::Settings_Record& r) {
    r.Measurement = "Metric";
    r.Temperature = "Celsius";
  });
  app->Data->Units = velmora::Derive_Units("Metric", "Celsius");
  // The numbers typed are in the chosen units: 91.5 is a length in metres, 40 a temperature in
  // degrees Celsius, and 295 a volume in cubic centimetres.
  const std::vector<Flow> flows = {
      {1, {{"Conductor Material", "Aluminum"}, {"Insulation Rating (Derating)", Rating_75}, {"Amperage", "200"},
           {"Ambient Temperature", "40"}, {"Current-Carrying Conductors", "7"}}},
      {4, {{"Conductor Size", "2/0"}, {"Insulation Type", "XHHW"}}},
      {9, {{"Conduit Type", "EMT (Electrical Metallic Tubing)"}, {"Trade Size", "2\""}}},
      {14, {{"System", "Three Phase"}, {"Conductor Material", "Aluminum"}, {"Conductor Size", "4/0"},
            {"Raceway or Resistance", "Steel Conduit (AC, Table 9)"}, {"Source Voltage", "480"},
            {"Load Current", "150"}, {"One-Way Length", "91.5"}}},
      {16, {{"Conduit Type", "EMT (Electrical Metallic Tubing)"}, {"Trade Size", "\u00BD\""},
            {"Group 1 Conductors", "4"}, {"Group 1 Insulation", "THHN"}, {"Group 1 Size", "10 AWG"}}},
      {17, {{"Box", "Other Box (Volume Entered)"}, {"Other Box Volume", "295"}, {"Insulated Conductors", "6"},
            {"Conductor Size", "14 AWG"}, {"Internal Cable Clamps", "No"},
            {"Grounding Conductors (How Many)", "1"}, {"Isolated Ground Set", "Yes"}}},
      {18, {{"Ungrounded Conductor Material", "Aluminum"}, {"Largest Ungrounded Conductor", "4/0"}}},
      {19, {{"Voltage to Ground", "120"}, {"Condition", "Condition 3: Exposed Live Parts Opposite"},
            {"Equipment Width", "900"}, {"Equipment Height", "2100"}}},
      {20, {{"Load Current", "24"}, {"Continuous Part of the Load", "24"}, {"System", "Three Phase"},
            {"Source Voltage", "480"}, {"Conductor Material", "Aluminum"},
            {"Insulation Rating (Derating)", "75\u00B0C (167\u00B0F) Table 310.16"},
            {"Termination Rating", "By 110.14(C)(1)"}, {"Ambient Temperature", "40"},
            {"Current-Carrying Conductors", "6"}, {"One-Way Length", "90"},
            {"Raceway or Resistance", "Steel Conduit (AC, Table 9)"}}},
  };
  for (const auto& flow : flows) {
    SCOPED_TRACE("calculation " + std::to_string(flow.Position));
    const auto sets = Run(flow);
    // The command line runs as its own process and is told the units through options. The leading
    // space in that text separates them from --json.
    const auto expected =
        Calc(Current().Calculation()->Calculation_Number, sets, " --measurement Metric --temperature Celsius");
    ASSERT_TRUE(expected.contains("results_text")) << expected.dump();
    EXPECT_TRUE(Shows_Result(expected));
    app->Header->Results_Window_Close();
    stage.advance(1000);
    Tap_Bar("Back");
    stage.advance(1500);
  }
}

TEST_F(Flows, ASavedCalculationComesBackThroughTheLoadWindowAndIsOfferedAgainByName) {
  const Flow flow{1, {{"Conductor Material", "Copper"}, {"Insulation Rating (Derating)", Rating_75}, {"Amperage", "230"},
                      {"Ambient Temperature", "104"}, {"Current-Carrying Conductors", "5"}}};
  Run(flow);
  ASSERT_TRUE(app->Header->Results_Window_Active);
  // Taken before saving, as the reference for the values after loading.
  const auto saved_values = Current().Values();
  ASSERT_TRUE(Tap_Text("Save"));
  stage.advance(500);
  ASSERT_TRUE(app->Header->Save_Calculation_Window_Active);
  ASSERT_NE(stage.text_focus(), nullptr);
  // Empties the field first, so that the saved name consists of the typed text alone. The spaces
  // around it test the trimming.
  stage.text_focus()->text.clear();
  stage.text_input("  Shop feeder  ");
  stage.text_submit();  // the return key saves
  stage.advance(500);
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Calculation_Save_Load", "Alert_Title_Save_Successful")));
  ASSERT_TRUE(Tap_Text("OK"));
  stage.advance(1000);
  EXPECT_FALSE(app->Header->Save_Calculation_Window_Active);
  EXPECT_TRUE(app->Header->Results_Window_Active);  // still open beneath
  app->Header->Results_Window_Close();
  stage.advance(1000);

  // Leave, come back, and load it.
  Tap_Bar("Back");
  stage.advance(1500);
  auto& scene = Open(1);
  // The reopened form must be back at its defaults: amperage 0, temperature 78, 3 conductors and 1
  // parallel set. Without this check, values that had merely stayed on the form would pass for
  // loaded ones.
  EXPECT_EQ(scene.Values(), (velmora::Results_Array{"", "", 0.0, 78.0, 3.0, 1.0, "", ""}));
  Tap_Bar("Load");
  stage.advance(600);
  ASSERT_TRUE(F().Load_Calculation_Window_Active);
  ASSERT_TRUE(Tap_Text("Shop feeder"));  // saved trimmed
  stage.advance(700);
  EXPECT_EQ(scene.Values(), saved_values);
  EXPECT_EQ(scene.Controls()[2].Input->Shown_Text(), "230");

  // The same answer again, and Save proposes the name it was loaded under.
  Tap_Bar("Results");
  stage.advance(600);
  // The inputs are written out again from the flow at the top of the test, with 37 as the
  // calculation number that belongs to position 1.
  const auto expected = Calc(37, {{"Conductor Material", "Copper"}, {"Insulation Rating (Derating)", Rating_75},
                                  {"Amperage", "230"}, {"Ambient Temperature", "104"},
                                  {"Current-Carrying Conductors", "5"}});
  EXPECT_TRUE(Shows_Result(expected));
  ASSERT_TRUE(Tap_Text("Save"));
  stage.advance(500);
  ASSERT_NE(stage.text_focus(), nullptr);
  // Shows that loading remembers the entry's name, and that the name was stored without the
  // surrounding spaces.
  EXPECT_EQ(stage.text_focus()->text, "Shop feeder");
}

// The calculations added after the first seventeen, saved under their own numbers and loaded back.
TEST_F(Flows, TheLaterCalculationsAreSavedAndLoadedUnderTheirOwnNumbers) {
  const std::vector<Flow> flows = {
      {18, {{"Ungrounded Conductor Material", "Copper"}, {"Largest Ungrounded Conductor", "2000 KCMIL"}}},
      {19, {{"Voltage to Ground", "277"}, {"Condition", "Condition 3: Exposed Live Parts Opposite"},
            {"Equipment Rating", "800"}}},
      {20, {{"Load Current", "16"}, {"Continuous Part of the Load", "16"}, {"System", "Single Phase"},
            {"Source Voltage", "120"}, {"Conductor Material", "Copper"},
            {"Insulation Rating (Derating)", "90\u00B0C (194\u00B0F) Table 310.16"},
            {"Termination Rating", "By 110.14(C)(1)"}, {"One-Way Length", "100"},
            {"Raceway or Resistance", "Steel Conduit (AC, Table 9)"}}},
  };
  for (const auto& flow : flows) {
    SCOPED_TRACE("calculation " + std::to_string(flow.Position));
    Run(flow);
    ASSERT_TRUE(app->Header->Results_Window_Active);
    const auto saved_values = Current().Values();
    const std::string name = "Job " + std::to_string(flow.Position);
    ASSERT_TRUE(Tap_Text("Save"));
    stage.advance(500);
    ASSERT_NE(stage.text_focus(), nullptr);
    stage.text_focus()->text.clear();
    stage.text_input(name);
    stage.text_submit();
    stage.advance(500);
    ASSERT_TRUE(Tap_Text("OK"));
    stage.advance(1000);
    app->Header->Results_Window_Close();
    stage.advance(1000);
    Tap_Bar("Back");
    stage.advance(1500);
    auto& scene = Open(flow.Position);
    // The values must differ from the saved ones before loading, or the comparison after it would
    // prove nothing. A flow added here has to change at least one default.
    EXPECT_NE(scene.Values(), saved_values);
    Tap_Bar("Load");
    stage.advance(600);
    ASSERT_TRUE(F().Load_Calculation_Window_Active);
    // Only this calculation's entry is offered.
    for (const int other : {18, 19, 20}) {
      // The check gains weight with each pass. In the first, the other two names have not been
      // saved yet; in the last, Job 18 and Job 19 both exist and must stay hidden.
      if (other == flow.Position) continue;
      EXPECT_FALSE(Text_Visible("Job " + std::to_string(other)));
    }
    ASSERT_TRUE(Tap_Text(name));
    stage.advance(700);
    EXPECT_EQ(scene.Values(), saved_values);
    Tap_Bar("Back");
    stage.advance(1500);
  }
}

TEST_F(Flows, ImpossibleRequestsBringUpTheirAlerts) {
  // Each flow has its own reason to be refused, and several leave inputs out on purpose. Filling
  // in a missing step would turn such a flow into a valid request.
  const std::vector<Flow> flows = {
      {1, {}},  // nothing chosen
      {1, {{"Conductor Material", "Copper"}, {"Insulation Rating (Derating)", Rating_75}, {"Amperage", "100000"}}},
      {1, {{"Conductor Material", "Copper"}, {"Insulation Rating (Derating)", Rating_75}, {"Amperage", "100"},
           {"Parallel Sets", "0"}}},
      {2, {{"Motor Type", "Single Phase AC"}}},  // horsepower and voltage still open
      {9, {{"Conduit Type", "Type A PVC Conduit"}, {"Trade Size", "\u215C\""}}},
      // The source voltage left at 0.
      {14, {{"System", "Single Phase"}, {"Conductor Material", "Copper"}, {"Conductor Size", "12 AWG"},
            {"Raceway or Resistance", "PVC Conduit (AC, Table 9)"}, {"Load Current", "16"},
            {"One-Way Length", "100"}}},
      // A group with a count but no size.
      {16, {{"Conduit Type", "EMT (Electrical Metallic Tubing)"}, {"Trade Size", "1\""},
            {"Group 2 Conductors", "2"}, {"Group 2 Insulation", "THHN"}}},
      // The row of Table 430.52 does not fit a single-phase motor.
      {15, {{"Motor Type", "Single Phase AC"}, {"Horsepower", "#6"}, {"Voltage", "#1"},
            {"Motor Design (430.52)", "Wound Rotor"}, {"Protective Device", "Inverse Time Breaker"},
            {"SF 1.15+ or Rise \u226440\u00B0C", "Yes"}, {"Conductor Material", "Copper"}}},
      // More than any metal box of the table holds, and more than the box typed.
      {17, {{"Box", "Other Box (Volume Entered)"}, {"Other Box Volume", "30"}, {"Insulated Conductors", "20"},
            {"Conductor Size", "6 AWG"}, {"Internal Cable Clamps", "No"},
            {"Grounding Conductors (How Many)", "0"}, {"Isolated Ground Set", "No"}}},
  };
  for (const auto& flow : flows) {
    // The number of inputs tells apart flows of the same calculation: the three for position 1
    // have 0, 3 and 4.
    SCOPED_TRACE("calculation " + std::to_string(flow.Position) + " with " + std::to_string(flow.Steps.size()) +
                 " inputs");
    const auto sets = Run(flow);
    const auto expected = Calc(Current().Calculation()->Calculation_Number, sets);
    ASSERT_TRUE(expected.contains("alert")) << expected.dump();
    EXPECT_TRUE(F().User_Alert_Active);
    // An alert must replace the results, not come on top of them.
    EXPECT_FALSE(app->Header->Results_Window_Active);
    EXPECT_TRUE(Shows("Please Try Again"));
    // The alert window draws its message with a line break at the end, which the command line's
    // text lacks, and the comparison is with the whole text.
    EXPECT_TRUE(Shows(expected["alert"].get<std::string>() + "\n"));
    // The alert is closed by its window name, and time passes before Back is tapped so that it no
    // longer covers the bar.
    app->Windows.Request_Close(velmora::window_name::Alert);
    stage.advance(1000);
    Tap_Bar("Back");
    stage.advance(1500);
  }
}

}  // namespace
}  // namespace scene_test
