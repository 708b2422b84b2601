#include "velmora/core/app_config.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "stage/base/assets.h"

namespace velmora {

namespace {

bool All_Of(std::string_view s, bool (*ok)(char)) { return std::all_of(s.begin(), s.end(), ok); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Key_Char(char c) { return Digit(c) || (c >= 'A' && c <= 'Z'); }
bool Printable(char c) { return c > ' ' && c < 0x7f; }

bool Store_Key(std::string_view s) { return s.size() == 9 && All_Of(s, Digit); }
bool Analytics_Key(std::string_view s) { return s.size() == 20 && All_Of(s, Key_Char); }

bool Email(std::string_view s) {
  const auto at = s.find('@');
  return !s.empty() && All_Of(s, Printable) && at != std::string_view::npos && at > 0 && at + 1 < s.size() &&
         s.find('@', at + 1) == std::string_view::npos && s.find_first_of("?&#%<>\"") == std::string_view::npos;
}

bool Web_Address(std::string_view s) {
  return (s.starts_with("https://") || s.starts_with("http://")) && All_Of(s, Printable) &&
         s.find_first_of("<>\"") == std::string_view::npos;
}

std::string Field(const nlohmann::json& config, const char* key, bool (*valid)(std::string_view)) {
  if (!config.is_object()) return {};
  auto it = config.find(key);
  if (it == config.end() || !it->is_string()) return {};
  std::string value = it->get<std::string>();
  return valid(value) ? value : std::string();
}

}  // namespace

const std::string& App_Config::Analytics_Key_For(std::string_view platform_name) const {
  return platform_name == "Android" ? Analytics_Key_Android : Analytics_Key_Other;
}

std::filesystem::path Default_Config_File() { return stage::asset_path("config.json"); }

App_Config Load_App_Config(const std::filesystem::path& file) {
  std::ifstream in(file);
  const auto config = in ? nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false) : nlohmann::json();
  App_Config result;
  result.iOS_Store_Key = Field(config, "iOS_Store_Key", Store_Key);
  result.Analytics_Key_Android = Field(config, "Analytics_Key_Android", Analytics_Key);
  result.Analytics_Key_Other = Field(config, "Analytics_Key_Other", Analytics_Key);
  result.Contact_Email_To = Field(config, "Contact_Email_To", Email);
  result.Contact_Website_Link = Field(config, "Contact_Website_Link", Web_Address);
  return result;
}

}  // namespace velmora
