// The script parser on arbitrary text: every line it accepts has the numbers its verb
// needs, and any text quoted as scripts quote it reads back unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "stage/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString(size);
  const std::string quoted_source = in.ConsumeRandomLengthString(200);
  const double number = in.ConsumeFloatingPoint<double>();

  const auto script = stage::parse_script(text);
  for (const auto& line : script.lines) {
    FUZZ_CHECK(line.number >= 1);
    switch (line.verb) {
      case stage::Script_Verb::wait: FUZZ_CHECK(line.numbers.size() == 1); break;
      case stage::Script_Verb::tap_point: FUZZ_CHECK(line.numbers.size() == 2); break;
      case stage::Script_Verb::drag: FUZZ_CHECK(line.numbers.size() == 5); break;
      default: break;
    }
  }
  if (script.error) FUZZ_CHECK(script.error->line >= 1);

  for (const char* verb : {"type ", "tap ", "expect ", "expect-not "}) {
    std::string error;
    const auto line = stage::parse_script_line(verb + stage::quote_text(quoted_source), 1, error);
    FUZZ_CHECK(line && line->text == quoted_source);
  }
  (void)stage::format_number(number);
  (void)stage::orientation_from_name(quoted_source);
  return 0;
}
