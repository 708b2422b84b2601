// The text table loader from arbitrary files: two files of one language merged in
// order, then looked up by the paths the application uses and by arbitrary ones.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "velmora/reference/catalogue.h"
#include "velmora/text/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string key = in.ConsumeRandomLengthString(20);
  const int index = in.ConsumeIntegral<int>();
  const std::string first = in.ConsumeRandomLengthString(size);
  const std::string second = in.ConsumeRemainingBytesAsString();
  const auto folder = fuzz::Fresh_Folder("languages");
  std::filesystem::create_directories(folder / "Language_Fuzz");
  fuzz::Write_File(folder / "Language_Fuzz" / "a.json", first);
  fuzz::Write_File(folder / "Language_Fuzz" / "b.json", second);

  const auto table = velmora::Build_Text_Table("Language_Fuzz", folder);
  FUZZ_CHECK(table.is_object());
  (void)velmora::Text(table, key, key);
  (void)velmora::Text_Node(table, {std::string_view(key), index, std::string_view(key)});
  (void)velmora::Text_Node(table, {"Home_Scene", "Calculation_Lists", index});
  for (auto it = table.begin(); it != table.end(); ++it) {
    (void)velmora::Text(table, it.key(), key);
    if (it->is_object())
      for (auto inner = it->begin(); inner != it->end(); ++inner) (void)velmora::Text(table, it.key(), inner.key());
  }
  // The catalogue's lookups on a table that may lack anything or hold the wrong kinds.
  const auto names = velmora::Calculation_Names(table);
  FUZZ_CHECK(names.size() == velmora::Calculation_Catalogue().size());
  for (const auto& calculation : velmora::Calculation_Catalogue()) {
    (void)velmora::Help_Window_Main_Text(table, calculation);
    for (const auto& input : calculation.Inputs) (void)velmora::Input_Title(table, input);
  }
  (void)velmora::Velmora_List(table, key);
  return 0;
}
