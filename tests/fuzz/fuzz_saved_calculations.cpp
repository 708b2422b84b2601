// The saved calculations from arbitrary bytes: the loaded document always has its 200
// slots of well-formed entries, a file it cannot use is kept aside byte for byte, and
// loading is stable.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "velmora/core/saved_calculations.h"

using velmora::Saved_Calculations;

namespace {

bool Valid_Utf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string name = in.ConsumeRandomLengthString(40);
  const int number = in.ConsumeIntegralInRange<int>(-1, 202);
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  const auto folder = fuzz::Fresh_Folder("saved");
  stage::storage storage(folder);
  velmora::Save_Me store(storage);
  fuzz::Write_File(folder / "Saved_Calculations.json", bytes);

  const auto loaded = Saved_Calculations::Load(store);
  FUZZ_CHECK(loaded.Ok);
  FUZZ_CHECK(loaded.Document.is_array() && loaded.Document.size() >= 200);
  for (const auto& slot : loaded.Document) {
    FUZZ_CHECK(slot.is_array());
    for (const auto& entry : slot)
      FUZZ_CHECK(entry.is_object() && entry["Name"].is_string() && entry["Variables"].is_array());
  }
  // Whatever was dropped is still on the device, every byte of it.
  if (storage.exists("Saved_Calculations.unreadable.json"))
    FUZZ_CHECK(storage.read("Saved_Calculations.unreadable.json") == bytes);

  const auto again = Saved_Calculations::Load(store);
  FUZZ_CHECK(again.Ok && again.Document == loaded.Document);
  FUZZ_CHECK(!storage.exists("Saved_Calculations.unreadable-2.json"));

  auto document = loaded.Document;
  if (auto* slot = Saved_Calculations::Slot(document, number)) {
    FUZZ_CHECK(number >= 1 && number <= 200);
    if (!Saved_Calculations::Find(*slot, name))
      slot->push_back({{"Name", name}, {"Variables", nlohmann::json::array({name, number})}});
    FUZZ_CHECK(Saved_Calculations::Save(store, document));
    const auto saved = Saved_Calculations::Load(store);
    FUZZ_CHECK(saved.Ok);
    // A name comes back as it was saved; text that is not UTF-8 (which no text field
    // gives) is written with replacement characters.
    if (Valid_Utf8(name))
      FUZZ_CHECK(Saved_Calculations::Find(*Saved_Calculations::Slot(saved.Document, number), name).has_value());
  } else {
    FUZZ_CHECK(number < 1 || number > 200);
  }
  return 0;
}
