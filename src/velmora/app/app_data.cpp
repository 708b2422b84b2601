/*
 * Holds the settings in force and keeps the units in step with them at each load, write or reload,
 * while the text table is loaded again only at the start or when a reload changes the language.
 */
#include "velmora/app/app_data.h"

namespace velmora {

App_Data::App_Data(velmora::Save_Me& store, const stage::System_Info& system)
    : Language_Text(nlohmann::json::object()), store_(store), system_(system) {}

User_Settings::Start_Result App_Data::Load() {
  auto start = User_Settings::Load_At_Start(store_);
  Settings = start.Record;
  Load_Language_Text();
  Derive_Units();
  return start;
}

// Texts are not reloaded here: a caller that changes Language must also call Load_Language_Text.
bool App_Data::Write_Settings(const std::function<void(Settings_Record&)>& change) {
  // A document that cannot be read back starts from this record, not from the defaults.
  const bool saved = User_Settings::Write(store_, change, &Settings, &Settings);
  Derive_Units();
  return saved;
}

App_Data::Reloaded App_Data::Reload_Settings() {
  auto stored = User_Settings::Load(store_);
  if (!stored || *stored == Settings) return {};
  // Compared before the move below overwrites the old record.
  const Reloaded reloaded{
      .Changed = true, .Language = stored->Language != Settings.Language, .Theme = stored->Theme != Settings.Theme};
  Settings = std::move(*stored);
  Derive_Units();
  if (reloaded.Language) Load_Language_Text();
  return reloaded;
}

void App_Data::Load_Language_Text() {
  Language_Text = Load_Language_Table(Languages, Settings.Language, system_.platform_name, system_.target_store);
}

// Qualified because the member's own name hides the free function.
void App_Data::Derive_Units() { Units = velmora::Derive_Units(Settings.Measurement, Settings.Temperature); }

}  // namespace velmora
