#pragma once
// The content area: layouts are written for 320 x 480 units (480 x 320 in landscape),
// scaled by letterbox onto the screen and centred. The visible area may extend beyond
// the content area on the longer axis; layouts use its size and origin.

namespace stage {

enum class Orientation { portrait, portrait_upside_down, landscape_left, landscape_right, face_up, face_down };

const char* orientation_name(Orientation o);  // "portrait", "landscapeLeft", ...
bool is_landscape(Orientation o);

struct Viewport {
  int pixel_width = 0, pixel_height = 0;  // the screen, as the user holds it
  float content_width = 320, content_height = 480;
  float scale = 1;             // pixels per content unit
  float offset_x = 0, offset_y = 0;  // pixel position of the content area's top-left corner
  // The visible area in content units: its top-left corner (zero or negative) and size.
  float origin_x = 0, origin_y = 0;
  float visible_width = 320, visible_height = 480;
  int image_variant = 1;  // 1, 2 or 4: which "@2x"/"@4x" image to use

  float to_pixel_x(float x) const { return offset_x + x * scale; }
  float to_pixel_y(float y) const { return offset_y + y * scale; }
  float to_content_x(float px) const { return (px - offset_x) / scale; }
  float to_content_y(float py) const { return (py - offset_y) / scale; }
};

// Letterbox of the 320 x 480 area onto a screen of the given pixels; in landscape the
// content axes are swapped (480 x 320). Pixels are of the screen as held.
Viewport make_viewport(int pixel_width, int pixel_height, bool landscape,
                       float base_width = 320, float base_height = 480);

}  // namespace stage
