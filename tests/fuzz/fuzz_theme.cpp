// The theme loader from arbitrary files: every colour and opacity it keeps is a
// fraction from 0 to 1, and a missing key reads as the loud missing colour.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "velmora/core/theme_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto folder = fuzz::Fresh_Folder("themes");
  static stage::storage storage(fuzz::Fresh_Folder("theme-documents"));
  static velmora::Save_Me store(storage);
  static velmora::Theme_Handler handler(store, folder);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Write_File(folder / "Theme_Light.json", bytes);

  const auto table = handler.Load_Named("Light");
  auto fraction = [](double v) { return v >= 0 && v <= 1; };
  for (const auto& key : table.Color_Keys()) {
    const auto c = table.Get(key);
    FUZZ_CHECK(fraction(c.Red) && fraction(c.Green) && fraction(c.Blue) && fraction(c.Opacity));
  }
  for (const auto& key : table.Alpha_Keys()) FUZZ_CHECK(fraction(table.Alpha(key)));
  if (!table.Has_Color("\x01 no such key"))
    FUZZ_CHECK(table.Get("\x01 no such key") == velmora::Theme_Table::Missing_Color);
  const auto parsed = nlohmann::json::parse(bytes, nullptr, false);
  if (!parsed.is_discarded()) {
    const auto direct = velmora::Theme_Table::From_Resource(parsed);
    FUZZ_CHECK(direct.Color_Keys() == table.Color_Keys() && direct.Alpha_Keys() == table.Alpha_Keys());
  }
  return 0;
}
