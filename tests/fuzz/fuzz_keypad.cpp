// The on-screen keyboard's value rules under arbitrary sequences of touches on its keys
// and of a computer's keys, from arbitrary starting values and defaults: at most one
// point and one minus are ever typed, none where decimals are off unless a computer's
// key typed it, and the keyboard always closes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz_app.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/user_input.h"

namespace {

const char* Keys[] = {"0",       "1",       "2", "3",     "4",           "5",       "6",       "7",
                      "8",       "9",       ".", "-",     "deleteBack",  "numPad0", "numPad5", "numPad9",
                      "numPad.", "numPad-", "a", "space", "numPadEnter", "enter"};

size_t Count(const std::string& s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

// The keypad's keys on screen, by name ("Key 7", "Key .", "Key Done", ...).
void Find_Keys(stage::Object& o, std::vector<stage::Object*>& keys) {
  if (o.name.rfind("Key ", 0) == 0) keys.push_back(&o);
  if (auto* g = dynamic_cast<stage::Group*>(&o))
    for (const auto& c : g->children()) Find_Keys(*c, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& h = fuzz::The_App();
  auto& keyboard = *h.app->Keyboard;
  FuzzedDataProvider in(data, size);

  velmora::Stored_Value start = 0.0;
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: start = in.ConsumeFloatingPoint<double>(); break;
    case 1: start = static_cast<double>(in.ConsumeIntegralInRange<int>(-100, 10000)); break;
    default: start = in.ConsumeRandomLengthString(12);
  }
  std::optional<velmora::Stored_Value> fallback;
  if (in.ConsumeBool()) fallback = static_cast<double>(in.ConsumeIntegralInRange<int>(-5, 100));
  const bool minus = in.ConsumeBool(), no_decimal = in.ConsumeBool();

  auto field = h.app->Functions->Create_User_Input({.X = 160,
                                                    .Y = 300,
                                                    .Width = 200.f,
                                                    .Caption = start,
                                                    .Title = "Amperage",
                                                    .Minus_Active = minus,
                                                    .Disable_Decimal = no_decimal,
                                                    .Display_Group = h.app->Scene_Layer});
  keyboard.Show_User_Input({.User_Input = field,
                            .Input_Caption = start,
                            .Default_Caption = fallback,
                            .Title = "Amperage",
                            .Minus_Active = minus,
                            .Disable_Decimal = no_decimal});
  h.stage.advance(in.ConsumeIntegralInRange<int>(0, 450));

  const std::string initial = velmora::Stored_Text(start);
  // A computer's keyboard in the simulator types a point even where the keypad shows
  // none, so only one point at most is the rule here.
  const size_t points = std::max<size_t>(Count(initial, '.'), 1);
  const size_t minuses = std::max<size_t>(Count(initial, '-'), 1);
  std::vector<stage::Object*> on_screen;
  bool physical_point = false;
  while (in.remaining_bytes() > 0) {
    on_screen.clear();  // found afresh: a key may go with any touch
    Find_Keys(*h.app->Header_Group, on_screen);
    if (in.ConsumeBool() && !on_screen.empty()) {
      // A touch on a key of the keypad: the keypad shows a point key only where decimals
      // are allowed. A key the touch leaves before it ends does nothing.
      auto* key = on_screen[in.ConsumeIntegralInRange<size_t>(0, on_screen.size() - 1)];
      const auto b = key->content_bounds();
      const float x = b.x + b.w / 2, y = b.y + b.h / 2, dx = in.ConsumeIntegralInRange<int>(-30, 30);
      h.stage.touch(stage::Touch_Phase::began, x, y);
      h.stage.touch(stage::Touch_Phase::ended, x + dx, y);
    } else {
      const char* name = Keys[in.ConsumeIntegralInRange<size_t>(0, std::size(Keys) - 1)];
      physical_point = physical_point || std::string_view(name).find('.') != std::string_view::npos;
      keyboard.Grab_Key_Input(name);
    }
    const std::string typed = velmora::Stored_Text(keyboard.Edited_Value());
    FUZZ_CHECK(Count(typed, '.') <= points);
    FUZZ_CHECK(Count(typed, '-') <= minuses);
    if (no_decimal && !physical_point) FUZZ_CHECK(Count(typed, '.') <= Count(initial, '.'));
    if (in.ConsumeBool()) h.stage.advance(in.ConsumeIntegralInRange<int>(0, 100));
  }
  h.stage.advance(500);  // settled, unless a key closed it
  if (keyboard.Keyboard_Active) keyboard.Clear_Keyboard();
  h.stage.advance(1200);
  FUZZ_CHECK(!keyboard.Keyboard_Active && !keyboard.Keyboard_Transition);
  field->Destroy();
  return 0;
}
