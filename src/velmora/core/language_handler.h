#pragma once
// The language registry and the loading of a language's text table.
//
// Every load builds a new table from the language's resource files, so a change a
// caller makes to one loaded table never reaches another load.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/text/text_table.h"

namespace velmora {

struct Language_Entry {
  std::string Name;       // shown in the settings window's language list
  int Number = 0;         // stored in the settings' `Language`; the entry's position
  std::string File_Name;  // the text table to load
  std::optional<std::string> Main_Logo_Location;
};

struct Load_Language_Request {
  int Number = 0;
};

class Language_Handler {
 public:
  explicit Language_Handler(std::filesystem::path folder = Default_Language_Folder());

  const std::vector<Language_Entry>& Entries() const { return entries_; }

  // The table of the first entry whose `Number` matches, carrying the entry's `Name`,
  // `Number`, `File_Name` (and `Main_Logo_Location` when it has one) at its top level;
  // an empty table when no entry matches.
  Text_Table Load_External_Language(const Load_Language_Request& request) const;

 private:
  std::filesystem::path folder_;
  std::vector<Language_Entry> entries_;
};

// On Android builds for the Google store the list of other applications points at that
// store: the table's `More_Applications_List` is replaced by its
// `More_Applications_List_Android`. Other platforms and stores keep the plain list.
void Use_Platform_Applications_List(Text_Table& table, std::string_view platform_name, std::string_view target_store);

// The text table for the settings' language on this platform: the language's table
// (language 1 when the stored number names no registered language, so the interface
// never loses its texts), with the platform's list of other applications.
Text_Table Load_Language_Table(const Language_Handler& handler, int language_number, std::string_view platform_name,
                               std::string_view target_store);

}  // namespace velmora
