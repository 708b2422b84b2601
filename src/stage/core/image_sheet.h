#pragma once
// An image sheet: one picture holding numbered frames, with "@2x" and "@4x" variants.

#include <memory>
#include <string>
#include <vector>

namespace stage {

struct Frame_Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Image_Sheet {
  std::string path;  // the 1x image; variants add "@2x"/"@4x" before the extension
  int width = 0, height = 0;
  std::vector<Frame_Rect> frames;  // frame N is frames[N - 1]

  // The file of a variant (1, 2 or 4).
  std::string variant_path(int variant) const;
  const Frame_Rect* frame(int number) const {
    return number >= 1 && static_cast<size_t>(number) <= frames.size() ? &frames[number - 1] : nullptr;
  }

  // Reads "<name>.json" beside "<name>.png": {"width", "height", "frames": [{x, y, width, height}]}.
  // A missing or broken description gives a sheet without frames.
  static std::shared_ptr<const Image_Sheet> load(const std::string& png_path);
};

}  // namespace stage
