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

}  // namespace velmora
