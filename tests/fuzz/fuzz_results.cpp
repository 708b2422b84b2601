// Every calculation's results from arbitrary inputs: offered captions, empty choices,
// texts that are no caption at all, and any number, under every unit setting. Each
// answer is either an alert or a results text with the calculation's number and name.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>

#include "fuzz_support.h"
#include "velmora/reference/catalogue.h"
#include "velmora/reference/results.h"
#include "velmora/reference/tables.h"

namespace {

// Members are initialised in declaration order and tables is built from texts, so texts must stay
// declared first.
struct Data {
  velmora::Text_Table texts = velmora::Build_Text_Table("Language_English");
  velmora::Reference_Tables tables = velmora::Build_Reference_Tables(texts);
};

// Case 1 turns 64 arbitrary bits into a double, which reaches NaN, the infinities and subnormal
// numbers that the ranged cases cannot give. The default case puts text where a number is
// expected.
velmora::Stored_Value Number_Value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return static_cast<double>(in.ConsumeIntegralInRange<int>(-10, 2000));
    case 1: return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
    case 2: return in.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
    default: return in.ConsumeRandomLengthString(16);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first run and shared by the later ones; being const, it carries no state from one
  // input to the next.
  static const Data d;
  FuzzedDataProvider in(data, size);
  const auto& catalogue = velmora::Calculation_Catalogue();
  const auto& calculation = catalogue[in.ConsumeIntegralInRange<size_t>(0, catalogue.size() - 1)];
  const auto units =
      velmora::Derive_Units(in.ConsumeBool() ? "Metric" : "Standard", in.ConsumeBool() ? "Celsius" : "Fahrenheit");

  velmora::Results_Array values;
  // One value too few, the exact number, or one too many: a calculation with 3 inputs gets 2, 3 or
  // 4 values. With no inputs the count can be -1, and the loop then does not run.
  const int count = static_cast<int>(calculation.Inputs.size()) + in.ConsumeIntegralInRange<int>(-1, 1);
  for (int i = 0; i < count; ++i) {
    const bool known = i < static_cast<int>(calculation.Inputs.size());
    if (known && calculation.Inputs[static_cast<size_t>(i)].Kind == velmora::Input_Kind::List) {
      const auto& input = calculation.Inputs[static_cast<size_t>(i)];
      std::string parent;
      // Exactly i values are stored at this point, so only an earlier input can be read as the
      // parent. Otherwise the parent text stays empty.
      if (input.Depends_On >= 0 && input.Depends_On < i)
        parent = velmora::Stored_Text(values[static_cast<size_t>(input.Depends_On)]);
      const auto captions =
          velmora::Option_Captions(velmora::Build_Option_List(calculation, i, d.tables, d.texts, parent));
      const int pick = in.ConsumeIntegralInRange<int>(0, 9);
      // The empty test also protects the last branch, where size() - 1 would wrap around on an
      // empty list. With captions present, picks 2 to 9 take an offered one, eight of the ten
      // values.
      if (pick == 0 || captions.empty()) values.push_back(std::string());
      else if (pick == 1) values.push_back(in.ConsumeRandomLengthString(24));
      else values.push_back(captions[in.ConsumeIntegralInRange<size_t>(0, captions.size() - 1)]);
    } else {
      values.push_back(Number_Value(in));
    }
  }

  const auto results = velmora::Compute_Results(calculation, values, d.tables, d.texts, units);
  if (results.Is_Alert) {
    FUZZ_CHECK(!results.Alert_Text_Key.empty() || !results.Alert_Text.empty());
  } else {
    FUZZ_CHECK(results.Calculation_Number == calculation.Calculation_Number);
    const std::string name = velmora::Calculation_Name(d.texts, calculation);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the name.
    FUZZ_CHECK(results.Results_Text.rfind(name, 0) == 0);
    FUZZ_CHECK(!results.Values.empty());
  }
  return 0;
}
