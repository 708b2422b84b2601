#include "stage/render/capture.h"

#include "stage/render/canvas.h"
#include "stage/render/image_file.h"

namespace stage {

bool capture_png(Stage& stage, const std::filesystem::path& png) {
  const Viewport& vp = stage.viewport();
  if (vp.pixel_width <= 0 || vp.pixel_height <= 0) return false;
  Pixel_Image frame(vp.pixel_width, vp.pixel_height);
  Canvas canvas;
  canvas.draw(stage, frame.buffer());
  return write_png(frame.buffer(), png);
}

}  // namespace stage
