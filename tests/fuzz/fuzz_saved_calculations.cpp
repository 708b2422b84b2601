// The saved calculations from arbitrary bytes, or with a folder, a pipe or a device that
// refuses writes in the document's place: the loaded document always has its 200 slots
// of well-formed entries, nothing that stood there is ever lost without a copy, a copy
// reported kept is on the device byte for byte, loading is stable, and a save is read
// back exactly as saved (or, refused, leaves the document as it was).
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "velmora/core/saved_calculations.h"

using velmora::Saved_Calculations;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string name = in.ConsumeRandomLengthString(40);
  const int number = in.ConsumeIntegralInRange<int>(-1, 202);
  const auto place = fuzz::Place_From(in.ConsumeIntegralInRange<int>(0, 11));
  const auto write_limit = in.ConsumeIntegralInRange<rlim_t>(0, 2048);
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  // One folder and store for the run, emptied for every input: the store keeps nothing
  // of a document between calls.
  static const auto folder = fuzz::Fresh_Folder("saved");
  static stage::storage storage(folder);
  static velmora::Save_Me store(storage);
  fuzz::Fresh_Folder("saved");
  const auto file = folder / "Saved_Calculations.json";
  const bool regular = fuzz::Put_In_Place(file, place, bytes);
  const auto type_before = fuzz::Type_Of(file);
  const bool failing = place == fuzz::Place::failing_writes;

  Saved_Calculations::Loaded loaded;
  {
    std::optional<File_Size_Limit> full;
    if (failing) full.emplace(write_limit);
    loaded = Saved_Calculations::Load(store);
  }
  FUZZ_CHECK(loaded.Document.is_array() && loaded.Document.size() >= 200);
  for (const auto& slot : loaded.Document) {
    FUZZ_CHECK(slot.is_array());
    for (const auto& entry : slot)
      FUZZ_CHECK(entry.is_object() && entry["Name"].is_string() && entry["Variables"].is_array());
  }
  // A copy reported kept is there: the same bytes, or the very thing that stood there.
  if (!loaded.Kept_As.empty()) {
    if (regular) FUZZ_CHECK(storage.read(loaded.Kept_As) == bytes);
    else FUZZ_CHECK(fuzz::Type_Of(folder / loaded.Kept_As) == type_before);
  }
  if (loaded.Unreadable && loaded.Ok) FUZZ_CHECK(!loaded.Kept_As.empty());
  // Nothing that stood there is lost without a copy (an empty list is no document yet).
  const auto empty_list = [&] { return nlohmann::json::parse(bytes, nullptr, false) == nlohmann::json::array(); };
  if (regular && fuzz::Holds_Something(bytes) && fuzz::Read_File(file) != bytes && !empty_list())
    FUZZ_CHECK(!loaded.Kept_As.empty() && storage.read(loaded.Kept_As) == bytes);
  if (!regular)
    FUZZ_CHECK(fuzz::Type_Of(file) == type_before ||
               (!loaded.Kept_As.empty() && fuzz::Type_Of(folder / loaded.Kept_As) == type_before));
  if (!loaded.Ok) {
    FUZZ_CHECK(failing || !regular);  // only a refused write or something that is no file stops a reading
    return 0;
  }

  // Read again, what was found unreadable reads the same and is not kept a second time.
  if (loaded.Unreadable) {
    const auto again = Saved_Calculations::Load(store);
    FUZZ_CHECK(again.Ok && again.Document == loaded.Document);
    FUZZ_CHECK(!storage.exists("Saved_Calculations.unreadable-2.json"));
  }

  auto document = std::move(loaded.Document);
  auto* slot = Saved_Calculations::Slot(document, number);
  if (!slot) {
    FUZZ_CHECK(number < 1 || number > 200);
    return 0;
  }
  FUZZ_CHECK(number >= 1 && number <= 200);
  // Names as the save window takes them: text, in their normal form.
  if (!Saved_Calculations::Valid_Utf8(name)) return 0;
  const std::string saved_name = Saved_Calculations::Normal_Name(name);
  if (!Saved_Calculations::Find(*slot, saved_name))
    slot->push_back({{"Name", saved_name}, {"Variables", nlohmann::json::array({saved_name, number})}});
  const auto before = fuzz::Read_File(file);
  bool saved;
  {
    std::optional<File_Size_Limit> full;
    if (failing) full.emplace(write_limit);
    saved = Saved_Calculations::Save(store, document);
  }
  if (!saved) {
    FUZZ_CHECK(failing);
    FUZZ_CHECK(fuzz::Read_File(file) == before);  // a refused save changes nothing
    return 0;
  }
  const auto back = Saved_Calculations::Load(store);
  FUZZ_CHECK(back.Ok && !back.Unreadable);
  FUZZ_CHECK(back.Document == document);  // every entry, the new one too, as saved
  FUZZ_CHECK(Saved_Calculations::Find(*Saved_Calculations::Slot(back.Document, number), name).has_value());
  return 0;
}
