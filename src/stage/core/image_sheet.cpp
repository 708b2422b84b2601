#include "stage/core/image_sheet.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace stage {

std::string Image_Sheet::variant_path(int variant) const {
  if (variant <= 1) return path;
  const auto dot = path.rfind('.');
  const std::string suffix = "@" + std::to_string(variant) + "x";
  return dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
}

std::shared_ptr<const Image_Sheet> Image_Sheet::load(const std::string& png_path) {
  auto sheet = std::make_shared<Image_Sheet>();
  sheet->path = png_path;
  const auto dot = png_path.rfind('.');
  std::ifstream in((dot == std::string::npos ? png_path : png_path.substr(0, dot)) + ".json");
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return sheet;
  sheet->width = doc.value("width", 0);
  sheet->height = doc.value("height", 0);
  if (doc.contains("frames") && doc["frames"].is_array()) {
    for (const auto& f : doc["frames"]) {
      if (!f.is_object()) continue;
      sheet->frames.push_back({f.value("x", 0), f.value("y", 0), f.value("width", 0), f.value("height", 0)});
    }
  }
  return sheet;
}

}  // namespace stage
