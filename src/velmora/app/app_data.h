#pragma once
// The application's data apart from the bar: the languages and the text table in force,
// the settings record and the units that follow from it. The App owns it; the modules
// read it from there.

#include <functional>

#include "stage/services/system_info.h"
#include "velmora/core/language_handler.h"
#include "velmora/core/save_me.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/units.h"
#include "velmora/text/text_table.h"

namespace velmora {

class App_Data {
 public:
  App_Data(velmora::Save_Me& store, const stage::System_Info& system);

  Language_Handler Languages;
  Text_Table Language_Text;
  Settings_Record Settings;  // the record in force
  velmora::Units Units;      // from the record's Measurement and Temperature

  // The settings at start: the defaults when missing, unreadable or a reset is asked
  // for, and unusable fields set back to theirs; then the texts and units they choose.
  User_Settings::Start_Result Load();
  // The settings record written by the writers' rule: load, change, save. Keeps the
  // record in force and the units in step; false when the save failed.
  bool Write_Settings(const std::function<void(Settings_Record&)>& change);
  // What a reload of the settings changed in force.
  struct Reloaded {
    bool Changed = false;   // anything at all
    bool Language = false;  // the texts were loaded again
    bool Theme = false;
  };
  // The settings as stored now put in force (another tab changed them): the units and
  // the texts follow; a record that cannot be read leaves the one in force.
  Reloaded Reload_Settings();
  // The text table of the language in force.
  void Load_Language_Text();

 private:
  velmora::Save_Me& store_;
  const stage::System_Info& system_;
  void Derive_Units();
};

}  // namespace velmora
