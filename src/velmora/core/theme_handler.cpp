#include "velmora/core/theme_handler.h"

#include <cmath>
#include <fstream>

#include "stage/base/assets.h"
#include "velmora/core/user_settings.h"

namespace velmora {

namespace {

bool Fraction(const nlohmann::json& v, double scale, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>() / scale;
  return std::isfinite(out) && out >= 0 && out <= 1;
}

}  // namespace

Theme_Table Theme_Table::From_Resource(const nlohmann::json& resource) {
  Theme_Table table;
  if (!resource.is_object()) return table;
  for (auto it = resource.begin(); it != resource.end(); ++it) {
    const auto& v = *it;
    if (it.key().ends_with("_Size")) {
      const double size = v.is_number() ? v.get<double>() : 0;
      if (std::isfinite(size) && size > 0 && size <= Largest_Size) table.sizes_[it.key()] = size;
    } else if (v.is_number()) {
      double alpha = 0;
      if (Fraction(v, 1, alpha)) table.alphas_[it.key()] = alpha;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      Color c;
      bool ok = Fraction(v[0], 255, c.Red) && Fraction(v[1], 255, c.Green) && Fraction(v[2], 255, c.Blue);
      if (ok && v.size() == 4) ok = Fraction(v[3], 1, c.Opacity);
      if (ok) table.colors_[it.key()] = c;
    }
  }
  return table;
}

Color Theme_Table::Get(std::string_view key) const {
  auto it = colors_.find(key);
  return it == colors_.end() ? Missing_Color : it->second;
}

double Theme_Table::Alpha(std::string_view key, double fallback) const {
  auto it = alphas_.find(key);
  return it == alphas_.end() ? fallback : it->second;
}

double Theme_Table::Size(std::string_view key, double fallback) const {
  auto it = sizes_.find(key);
  return it == sizes_.end() ? fallback : it->second;
}

std::vector<std::string> Theme_Table::Color_Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, _] : colors_) keys.push_back(key);
  return keys;
}

std::vector<std::string> Theme_Table::Alpha_Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, _] : alphas_) keys.push_back(key);
  return keys;
}

std::vector<std::string> Theme_Table::Size_Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, _] : sizes_) keys.push_back(key);
  return keys;
}

std::filesystem::path Default_Theme_Folder() { return stage::asset_path("themes"); }

Theme_Handler::Theme_Handler(Save_Me& store, std::filesystem::path folder)
    : store_(store), folder_(std::move(folder)) {}

Theme_Table Theme_Handler::Load_Theme() const {
  const auto settings = User_Settings::Load(store_);
  return Load_Named(settings ? settings->Theme : Settings_Record{}.Theme);
}

Theme_Table Theme_Handler::Load_Named(std::string_view theme) const {
  const char* file = theme == "Light"      ? "Theme_Light.json"
                     : theme == "Sunlight" ? "Theme_Sunlight.json"
                                           : "Theme_Dark.json";
  std::ifstream in(folder_ / file);
  if (!in) return {};
  return Theme_Table::From_Resource(nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false));
}

}  // namespace velmora
