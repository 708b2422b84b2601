// The settings record from arbitrary bytes, or with a folder, a pipe or a device that
// refuses writes in the document's place: the start-up rule, every reader and every
// writer. The record in force is always whole and within its lists; nothing stored is
// set back without a copy kept and the user told; a copy reported kept is there byte for
// byte; and a write reads back as written (or, refused, leaves the document as it was).
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fuzz_support.h"
#include "velmora/core/user_settings.h"

using velmora::User_Settings;

namespace {

bool Listed(const std::string& value, const char* key) {
  const auto& list = User_Settings::Choices(key);
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The text a record is saved as, checked to read back as that record; the defaults'
// (most inputs end in a reset) made and checked once.
std::string Checked_Text(const velmora::Settings_Record& record) {
  const auto document = User_Settings::To_Json(record);
  FUZZ_CHECK(User_Settings::From_Json(document) == record);
  return velmora::Document_Text(document);
}

std::string Saved_Text(const velmora::Settings_Record& record) {
  static const auto defaults = User_Settings::Default_Record();
  static const std::string defaults_text = Checked_Text(defaults);
  return record == defaults ? defaults_text : Checked_Text(record);
}

// The whole content of a regular file, or nothing: as fuzz::Read_File, in one read.
std::optional<std::string> Read_Regular(const std::filesystem::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string text(static_cast<size_t>(st.st_size), '\0');
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  const size_t got = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  text.resize(got);
  return text;
}

// Whether the record carries nothing under a key it knows: every field in force.
bool Whole(const velmora::Settings_Record& record) {
  bool whole = true;
  std::apply([&](const auto&... key) { ((whole = whole && !record.Kept.contains(key.Name)), ...); },
             velmora::Settings_Keys);
  return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int help = in.ConsumeIntegralInRange<int>(-2, 220);
  const int action = in.ConsumeIntegralInRange<int>(0, 3);
  const auto place = fuzz::Place_From(in.ConsumeIntegralInRange<int>(0, 11));
  const auto write_limit = in.ConsumeIntegralInRange<rlim_t>(0, 2048);
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  // One folder and store for the run, emptied for every input: the store keeps nothing
  // of a document between calls.
  static const auto folder = fuzz::Fresh_Folder("settings");
  static stage::storage storage(folder);
  static velmora::Save_Me store(storage);
  fuzz::Fresh_Folder("settings");
  const auto file = folder / "User_Settings.json";
  const bool regular = fuzz::Put_In_Place(file, place, bytes);
  const auto type_before = fuzz::Type_Of(file);
  const bool failing = place == fuzz::Place::failing_writes;
  const auto parsed = store.Load_File(User_Settings::Document_Name);
  const bool asked = parsed && parsed->is_object() && parsed->contains("Toggle") && (*parsed)["Toggle"] == true;

  User_Settings::Start_Result start;
  {
    std::optional<File_Size_Limit> full;
    if (failing) full.emplace(write_limit);
    start = User_Settings::Load_At_Start(store);
  }
  // The record in force is whole, every value within its list, and comes back from its
  // document as it is.
  const auto& r = start.Record;
  const auto text = Saved_Text(r);
  FUZZ_CHECK(Whole(r));
  if (start.Was_Reset) FUZZ_CHECK(r == User_Settings::Default_Record());
  FUZZ_CHECK(Listed(r.Temperature, "Temperature"));
  FUZZ_CHECK(Listed(r.Measurement, "Measurement"));
  FUZZ_CHECK(Listed(r.Theme, "Theme"));
  FUZZ_CHECK(Listed(r.Code_Release, "Code_Release") || r.Code_Release == User_Settings::Earlier_Code_Release);
  FUZZ_CHECK(r.Language >= 1);
  FUZZ_CHECK(std::isfinite(r.Whats_New_Number));
  FUZZ_CHECK(r.First_Help.size() >= static_cast<size_t>(User_Settings::First_Help_Count));
  for (int n : {-1, 0, 218}) FUZZ_CHECK(User_Settings::First_Help(r, n) == 0);
  // The home list's groups: calculation numbers, each once, Recent no longer than its count.
  const auto recent = User_Settings::Recent(r), favourites = User_Settings::Favourites(r);
  FUZZ_CHECK(recent.size() <= static_cast<size_t>(User_Settings::Recent_Count));
  for (const auto& list : {recent, favourites})
    for (size_t i = 0; i < list.size(); ++i) {
      FUZZ_CHECK(list[i] >= 1 && list[i] <= User_Settings::First_Help_Count);
      FUZZ_CHECK(std::count(list.begin(), list.end(), list[i]) == 1);
    }
  // Any record read and written again keeps every key as stored, usable or not (but for
  // the help flags padded to their number).
  if (parsed && parsed->is_object()) {
    const auto again = User_Settings::To_Json(User_Settings::From_Json(*parsed));
    for (const auto& [key, value] : parsed->items()) {
      if (key != "First_Help" || !value.is_array()) {
        FUZZ_CHECK(again[key] == value);
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) FUZZ_CHECK(again[key][i] == value[i]);
    }
  }

  // A copy reported kept is there: the same bytes, or the very thing that stood there.
  if (!start.Kept_As.empty()) {
    if (regular) FUZZ_CHECK(storage.read(start.Kept_As) == bytes);
    else FUZZ_CHECK(fuzz::Type_Of(folder / start.Kept_As) == type_before);
  }
  // A stored "NEC 2011" is rewritten as the "NEC 2014" it was always answered from: a
  // change of name, not a loss, so it is neither kept aside nor told.
  const bool renamed = parsed && parsed->is_object() && parsed->contains("Code_Release") &&
                       (*parsed)["Code_Release"] == User_Settings::Earlier_Code_Release;
  // What stood there is unchanged, or kept, or a reset was asked for; and whatever was
  // set back without being asked is told.
  const auto after = Read_Regular(file);
  if (regular && fuzz::Holds_Something(bytes) && after != bytes && !asked && !renamed) {
    FUZZ_CHECK(!start.Kept_As.empty() && storage.read(start.Kept_As) == bytes);
    FUZZ_CHECK(start.Tell());
  }
  if (parsed && parsed->is_object() && !asked && !start.Tell()) {
    // Untold, nothing changed but the help flags padded to their number.
    auto kept = User_Settings::To_Json(r), stored = *parsed;
    if (renamed) stored["Code_Release"] = "NEC 2014";
    kept.erase("First_Help");
    stored.erase("First_Help");
    FUZZ_CHECK(kept == stored);
    const auto& flags = (*parsed)["First_Help"];
    for (size_t i = 0; i < flags.size(); ++i) FUZZ_CHECK(flags[i] == r.First_Help[i]);
  }
  if (!regular)
    FUZZ_CHECK(fuzz::Type_Of(file) == type_before ||
               (!start.Kept_As.empty() && fuzz::Type_Of(folder / start.Kept_As) == type_before));
  // Saved means on the device as in force; refused means left as it was.
  // (The document is compared as text: what a record is written as reads back as that
  // record, checked above without the cost of parsing it again.)
  if (start.Saved && (start.Was_Reset || start.Tell())) FUZZ_CHECK(after == text);
  if (!start.Saved && regular) FUZZ_CHECK(after == bytes);
  if (!start.Saved) FUZZ_CHECK(failing || !regular);

  velmora::Settings_Record written;
  bool saved;
  const auto& before = after;  // nothing was written since
  {
    std::optional<File_Size_Limit> full;
    if (failing) full.emplace(write_limit);
    saved = User_Settings::Write(
        store,
        [&](velmora::Settings_Record& record) {
          switch (action) {
            case 0: User_Settings::Set_First_Help(record, help, 1); break;
            case 1: User_Settings::Restore_Setting_Fields(record); break;
            case 2: User_Settings::Reset_First_Help(record); break;
            default: record.Accepted = true;
          }
        },
        &written, &start.Record);
  }
  if (!saved) {
    FUZZ_CHECK(failing || !regular);
    if (regular) FUZZ_CHECK(Read_Regular(file) == before);
    return 0;
  }
  FUZZ_CHECK(Read_Regular(file) == Saved_Text(written));
  if (action == 0 && help >= 1 && help <= 217) FUZZ_CHECK(User_Settings::First_Help(written, help) == 1);
  if (action == 3) FUZZ_CHECK(written.Accepted);
  return 0;
}
