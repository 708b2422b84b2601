#pragma once
// Draws a stage's display tree into a pixel buffer (pixels.h), with no window system
// involved: the headless host, the simulator window and a browser's canvas all show the
// pixels drawn here.
//
// Everything is placed through a viewport (content units to pixels). Texts are
// rasterised at their pixel size (font size x scale), never stretched from content
// size, so they stay crisp on every screen (while a group's scale moves, its texts are
// drawn scaled from pictures made at the largest scale of the move, until it settles);
// images use the "@2x"/"@4x" variant the viewport asks for, and a frame drawn at another
// size is scaled once and kept.
//
// The parts: the tree walk here records a display list (display_list.h), which finds
// what changed since the frame before (damage.h) and carries out the raster operations
// (raster.h) there, in parts on a band pool (band_pool.h); the picture cache
// (picture_cache.h) keeps masks, files and scaled frames, scaled by resample.h.

#include <cstdint>
#include <memory>
#include <vector>

#include "stage/core/stage.h"
#include "stage/render/band_pool.h"
#include "stage/render/display_list.h"
#include "stage/render/picture_cache.h"
#include "stage/render/pixels.h"
#include "stage/render/resample.h"
#include "stage/render/text_raster.h"

namespace stage {

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // What shows where the application draws nothing (it normally draws its own
  // background over the whole visible area).
  Color clear_color{0, 0, 0, 1};

  // Draws the tree laid out by the stage's viewport, or by a given one (the simulator
  // draws a device's layout into a smaller window). The target may change from frame to
  // frame (the screen turned); what was loaded and scaled is kept.
  //
  // Only what changed since the frame before is drawn again, when the target is the one
  // drawn last time, of the same size and still holding that frame: the rest of it is
  // left as it is (see damage.h). A new or resized target (a turn) is drawn whole.
  void draw(Stage& stage, const Pixel_Buffer& target);
  void draw(Stage& stage, const Viewport& viewport, const Pixel_Buffer& target);

  // Every frame drawn whole (to measure against drawing only what changed).
  bool whole_frames = false;
  // The target no longer holds the last frame (a window that lost its picture): the
  // next one is drawn whole.
  void redraw_whole() { list_.forget(); }
  // Where the last frame drew, rectangles that do not overlap: what a host copies to the
  // screen. Empty when nothing changed.
  const std::vector<Pixel_Rect>& damage() const { return list_.damage(); }
  long pixels_drawn() const;

  // What is kept between frames (for tests of the caches).
  size_t cached_texts() const { return cache_.texts(); }
  size_t cached_images() const { return cache_.images(); }
  size_t images_read_ahead() const { return cache_.reading(); }  // still to be taken
  size_t cached_scaled_frames() const { return cache_.scaled_frames(); }
  const Glyph_Cache& glyphs() const { return cache_.glyphs(); }

 private:
  struct Frame_State;
  class Walker;
  // A line's mask scaled for one frame (a text in a moving zoom), sampled in parts of its
  // rows before the frame's commands run, then drawn as any mask.
  struct Scaled_Mask {
    const Text_Mask* from = nullptr;
    resample::Mask_Placement at;
    Text_Mask mask;
  };
  using Mask_Ref = Picture_Cache::Ref<Text_Mask>;

  void draw_object(const Object& o, const Frame_State& parent);
  void draw_group(const Group& g, const Frame_State& f);
  void draw_rect(const Rect& r, const Frame_State& f);
  void draw_text(const Text& t, const Frame_State& f);
  void draw_image(const Image& i, const Frame_State& f);
  void draw_field(const Text_Field& field, const Frame_State& f);
  void clip_to(const Frame_State& f);
  Mask_Ref scaled_mask(const Text_Mask& from, const resample::Mask_Placement& at);
  void scale_masks();
  // The image variant (1, 2 or 4) the screen asks for; drawing falls back to smaller ones.
  int asked_variant() const { return vp_.image_variant >= 4 ? 4 : vp_.image_variant >= 2 ? 2 : 1; }

  Viewport vp_;
  Stage* stage_ = nullptr;
  std::vector<Stage::Zoom> zooms_;                          // of this frame
  std::vector<std::unique_ptr<Scaled_Mask>> scaled_masks_;  // the first scaled_masks_used_ are this frame's
  size_t scaled_masks_used_ = 0;
  std::unique_ptr<Band_Pool> pool_;  // none where threads are not available
  Picture_Cache cache_;
  Display_List list_;
};

}  // namespace stage
