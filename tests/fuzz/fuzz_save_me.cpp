// The document store's loader and writer on arbitrary bytes: whatever is in the file,
// loading never fails loudly, and a loaded value is written and read back unchanged.
#include "fuzz_support.h"
#include "velmora/core/save_me.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto folder = fuzz::Fresh_Folder("save-me");
  static stage::storage storage(folder);
  static velmora::Save_Me store(storage);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Write_File(folder / "Fuzz.json", bytes);

  const auto value = store.Load_File("Fuzz");
  // The layout adds whitespace between tokens only, on any text.
  const auto as_given = nlohmann::json::parse(bytes, nullptr, false);
  const auto laid_out = nlohmann::json::parse(velmora::Layout_Document_Text(bytes), nullptr, false);
  FUZZ_CHECK(as_given.is_discarded() == laid_out.is_discarded());
  if (!as_given.is_discarded()) FUZZ_CHECK(as_given == laid_out);
  if (!value) return 0;
  FUZZ_CHECK(*value == as_given);

  FUZZ_CHECK(store.Save_File("Fuzz", *value));
  const auto again = store.Load_File("Fuzz");
  FUZZ_CHECK(again && *again == *value);
  return 0;
}
