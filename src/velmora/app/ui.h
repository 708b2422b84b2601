#pragma once
// Small bridges from the application's records to the engine: theme colours, fonts and texts.

#include <string>
#include <string_view>

#include "stage/core/geometry.h"
#include "velmora/app/app.h"
#include "velmora/core/theme_handler.h"

namespace velmora {

inline stage::Color To_Stage_Color(const Color& c) {
  return {static_cast<float>(c.Red), static_cast<float>(c.Green), static_cast<float>(c.Blue),
          static_cast<float>(c.Opacity)};
}

// The active theme's colour for a key (looked up at the moment of drawing).
stage::Color Theme_Color(const App& app, std::string_view key);
// The text at section/key of the current text table ("" when missing).
std::string Language(const App& app, std::string_view section, std::string_view key);
const std::string& Regular_Font(const App& app);
const std::string& Bold_Font(const App& app);

// The user's text size (the settings' Text Size): how much larger than standard text is
// drawn, from 1 to 2.
float Text_Scale(const App& app);
// Running text and labels at the user's text size: the standard size times the scale,
// up to twice the standard size of body text (Largest_Body_Size); a standard size that
// is already larger than that stays as it is.
inline constexpr float Largest_Body_Size = 28;
float Body_Size(const App& app, float standard);
// The wrap width of a form control's title, `standard` wide at the standard size; in
// larger type no wider than a landscape column, so titles side by side never meet.
float Form_Title_Width(const App& app, float standard);
// A one-line caption in a control of fixed size: grown as body text is, but never
// beyond what fits `width` (and `height`, when given) and never below the standard size.
float Fitted_Size(App& app, const std::string& font, float standard, const std::string& text, float width,
                   float height = 0);

}  // namespace velmora
