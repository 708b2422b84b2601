// The on-screen keyboard's value rules under arbitrary sequences of a computer's keys,
// from arbitrary starting values and defaults: at most one point and one minus are
// ever typed, and the keyboard always closes.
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
  while (in.remaining_bytes() > 0) {
    keyboard.Grab_Key_Input(Keys[in.ConsumeIntegralInRange<size_t>(0, std::size(Keys) - 1)]);
    const std::string typed = velmora::Stored_Text(keyboard.Edited_Value());
    FUZZ_CHECK(Count(typed, '.') <= points);
    FUZZ_CHECK(Count(typed, '-') <= minuses);
    if (in.ConsumeBool()) h.stage.advance(in.ConsumeIntegralInRange<int>(0, 100));
  }
  h.stage.advance(500);  // settled, unless a key closed it
  if (keyboard.Keyboard_Active) keyboard.Clear_Keyboard();
  h.stage.advance(1200);
  FUZZ_CHECK(!keyboard.Keyboard_Active && !keyboard.Keyboard_Transition);
  field->Destroy();
  return 0;
}
