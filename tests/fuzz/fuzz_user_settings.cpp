// The settings record from arbitrary bytes: the reset rule, every reader and every
// writer. Readers never fail, a reset gives the defaults, and a write reads back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "velmora/core/user_settings.h"

using velmora::User_Settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The folder, storage and store are made once per process, and each is built on the one before.
  // Only the settings file is rewritten for each input.
  static const auto folder = fuzz::Fresh_Folder("settings");
  static stage::storage storage(folder);
  static velmora::Save_Me store(storage);
  FuzzedDataProvider in(data, size);
  // Both numbers must be drawn before the file's content, because that call uses up all the bytes
  // that are left.
  const int help = in.ConsumeIntegralInRange<int>(-2, 220);
  const int action = in.ConsumeIntegralInRange<int>(0, 3);
  fuzz::Write_File(folder / "User_Settings.json", in.ConsumeRemainingBytesAsString());

  const auto start = User_Settings::Load_At_Start(store);
  FUZZ_CHECK(start.Record.is_object());
  if (start.Was_Reset) FUZZ_CHECK(start.Record == User_Settings::Defaults());
  const auto& r = start.Record;
  (void)User_Settings::Toggle(r);
  (void)User_Settings::Accepted(r);
  (void)User_Settings::Language(r);
  (void)User_Settings::Measurement(r);
  (void)User_Settings::Code_Release(r);
  (void)User_Settings::Temperature(r);
  (void)User_Settings::Theme(r);
  (void)User_Settings::Whats_New_Number(r);
  (void)User_Settings::Bender_Type(r);
  // 0 and 218 lie just outside the range 1 to 217 that the check on First_Help below relies on,
  // and 1 and 217 are its ends.
  for (int n : {-1, 0, 1, 37, 58, 217, 218}) (void)User_Settings::First_Help(r, n);

  // Receives the record through Write's last argument, so that the file loaded afterwards can be
  // compared with it.
  nlohmann::json written;
  const bool saved = User_Settings::Write(
      store,
      [&](nlohmann::json& record) {
        switch (action) {
          case 0: User_Settings::Set_First_Help(record, help, 1); break;
          case 1: User_Settings::Restore_Setting_Fields(record); break;
          case 2: User_Settings::Reset_First_Help(record); break;
          default: record["Accepted"] = true;
        }
      },
      &written);
  FUZZ_CHECK(saved);
  const auto back = User_Settings::Load(store);
  FUZZ_CHECK(back && *back == written);
  // help runs from -2 to 220, so the writer also gets numbers outside 1 to 217. For those, such as
  // 218, only the comparison above applies.
  if (action == 0 && help >= 1 && help <= 217) FUZZ_CHECK(User_Settings::First_Help(*back, help) == 1);
  if (action == 3) FUZZ_CHECK(User_Settings::Accepted(*back));
  return 0;
}
