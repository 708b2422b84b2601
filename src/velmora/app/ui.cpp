#include "velmora/app/ui.h"

#include <algorithm>

#include "velmora/app/header.h"
#include "velmora/core/user_settings.h"

namespace velmora {

stage::Color Theme_Color(const App& app, std::string_view key) { return To_Stage_Color(app.Properties->Colors.Get(key)); }

std::string Language(const App& app, std::string_view section, std::string_view key) {
  return app.Header ? Text(app.Data->Language_Text, section, key) : std::string();
}

const std::string& Regular_Font(const App& app) { return app.Properties->Application_Font_Name; }
const std::string& Bold_Font(const App& app) { return app.Properties->Application_Font_Name_Bold; }

float Text_Scale(const App& app) { return app.Data ? User_Settings::Text_Scale(app.Data->Settings) : 1.0f; }

float Body_Size(const App& app, float standard) {
  const float scaled = standard * Text_Scale(app);
  return std::max(standard, std::min(scaled, Largest_Body_Size));
}

float Form_Title_Width(const App& app, float standard) {
  constexpr float Column = 270;
  return Text_Scale(app) > 1 ? std::min(standard, Column) : standard;
}

float Fitted_Size(App& app, const std::string& font, float standard, const std::string& text, float width,
                   float height) {
  float size = Body_Size(app, standard);
  if (size <= standard) return standard;
  auto& fonts = app.Stage.fonts();
  // Widths grow in proportion to the size, so one measure finds the size that fits.
  const float measured = fonts.measure(font, size, text);
  if (width > 0 && measured > width) size *= width / measured;
  if (height > 0) {
    const float line = fonts.line_height(font, size);
    if (line > height) size *= height / line;
  }
  return std::max(standard, size);
}

}  // namespace velmora
