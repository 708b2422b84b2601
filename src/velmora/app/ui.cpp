#include "velmora/app/ui.h"

#include "velmora/app/header.h"

namespace velmora {

stage::Color Theme_Color(const App& app, std::string_view key) { return To_Stage_Color(app.Properties->Colors.Get(key)); }

std::string Language(const App& app, std::string_view section, std::string_view key) {
  return app.Header ? Text(app.Data->Language_Text, section, key) : std::string();
}

const std::string& Regular_Font(const App& app) { return app.Properties->Application_Font_Name; }
const std::string& Bold_Font(const App& app) { return app.Properties->Application_Font_Name_Bold; }

}  // namespace velmora
