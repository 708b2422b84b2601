// The calculator overlay under arbitrary key sequences, with rotations between keys:
// the display never holds more characters than it has room for, and the overlay
// always closes.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_app.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/toolkit/functions.h"

namespace {

const char* Keys[] = {"AC", "DEL", "+/-", "\xC3\xB7", "7", "8", "9", "x", "4", "5",
                      "6",  "-",   "1",   "2",        "3", "+", "0", ".", "="};

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "\xC3\xB7" is two bytes but
// counts as one.
size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// The application is shared by all inputs, so each run has to end with the overlay closed and the
// stage in portrait.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& h = fuzz::The_App();
  auto& calculator = *h.app->Calculator;
  FuzzedDataProvider in(data, size);
  calculator.Show_Calculator();
  h.stage.advance(150);  // slid in: 125 ms
  FUZZ_CHECK(calculator.Calculator_Active);
  while (in.remaining_bytes() > 0) {
    const uint8_t pick = in.ConsumeIntegral<uint8_t>();
    // 250 to 255 rotate, odd values to landscape and even ones to portrait. Smaller values wrap
    // around the 19 keys: 24 gives index 5, "8".
    if (pick >= 250) {
      const auto turn = pick & 1 ? stage::Orientation::landscape_left : stage::Orientation::portrait;
      h.stage.rotate(turn);
      h.stage.advance(20);
      continue;
    }
    calculator.Press_Key(Keys[pick % std::size(Keys)]);
    const std::string& shown = calculator.Calculator_Header_Text;
    // The error word is exempt from the length limit.
    FUZZ_CHECK(Characters(shown) <= static_cast<size_t>(calculator.Max_String_Length) || shown == "Error");
  }
  calculator.Destroy();
  // Closing is a transition as well, and the manual clock moves only when advanced, so both flags
  // are checked after this.
  h.stage.advance(150);
  FUZZ_CHECK(!calculator.Calculator_Active && !calculator.Calculator_Transition);
  if (h.stage.orientation() != stage::Orientation::portrait) {
    h.stage.rotate(stage::Orientation::portrait);
    h.stage.advance(20);
  }
  return 0;
}
