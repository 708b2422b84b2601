// Numbers as the results show them, for every double: 14 significant digits that read
// back as the number so rounded, and thousands separators that change nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "velmora/reference/format.h"
#include "velmora/reference/values.h"

namespace {

std::string Without_Commas(std::string s) {
  std::erase(s, ',');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const double number = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string plain = velmora::Number_Text(number);
  const std::string grouped = velmora::Format_Number(number, true);
  FUZZ_CHECK(velmora::Format_Number(number, false) == plain);
  FUZZ_CHECK(Without_Commas(grouped) == plain);
  if (std::isfinite(number)) {
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.13e", number);
    FUZZ_CHECK(std::strtod(plain.c_str(), nullptr) == std::strtod(rounded, nullptr));
    FUZZ_CHECK(plain.find('.') == std::string::npos || plain.find('e') != std::string::npos || plain.back() != '0');
    // The value as stored reads back as the same number.
    const auto read = velmora::Stored_Number(velmora::Stored_Value(plain));
    FUZZ_CHECK(read && *read == std::strtod(plain.c_str(), nullptr));
  }
  const std::string formatted = velmora::Format_Number(text, true);
  FUZZ_CHECK(velmora::Format_Number(text, false) == text);
  FUZZ_CHECK(Without_Commas(formatted) == Without_Commas(text));
  (void)velmora::Stored_Number(velmora::Stored_Value(text));
  (void)velmora::Stored_Formatted(velmora::Stored_Value(text));
  return 0;
}
