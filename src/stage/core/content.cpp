#include "stage/core/content.h"

#include <algorithm>

namespace stage {

const char* orientation_name(Orientation o) {
  switch (o) {
    case Orientation::portrait: return "portrait";
    case Orientation::portrait_upside_down: return "portraitUpsideDown";
    case Orientation::landscape_left: return "landscapeLeft";
    case Orientation::landscape_right: return "landscapeRight";
    case Orientation::face_up: return "faceUp";
    case Orientation::face_down: return "faceDown";
  }
  return "portrait";
}

bool is_landscape(Orientation o) { return o == Orientation::landscape_left || o == Orientation::landscape_right; }

Viewport make_viewport(int pixel_width, int pixel_height, bool landscape, float base_width, float base_height) {
  Viewport v;
  v.pixel_width = pixel_width;
  v.pixel_height = pixel_height;
  v.content_width = landscape ? base_height : base_width;
  v.content_height = landscape ? base_width : base_height;
  if (pixel_width <= 0 || pixel_height <= 0) return v;
  v.scale = std::min(pixel_width / v.content_width, pixel_height / v.content_height);
  v.offset_x = (pixel_width - v.content_width * v.scale) / 2;
  v.offset_y = (pixel_height - v.content_height * v.scale) / 2;
  v.origin_x = -v.offset_x / v.scale;
  v.origin_y = -v.offset_y / v.scale;
  v.visible_width = pixel_width / v.scale;
  v.visible_height = pixel_height / v.scale;
  v.image_variant = v.scale >= 3 ? 4 : v.scale >= 1.5 ? 2 : 1;
  return v;
}

}  // namespace stage
