#pragma once
// Draws a stage's display tree with an SDL renderer: the window's in the simulator, a
// software renderer on a surface in the headless host.
//
// Everything is placed through a viewport (content units to pixels). Texts are
// rasterised at their pixel size (font size x scale), never stretched from content
// size, so they stay crisp on every screen; images use the "@2x"/"@4x" variant the
// viewport asks for.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "stage/core/stage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace stage {

class Canvas {
 public:
  explicit Canvas(SDL_Renderer* renderer);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // What shows where the application draws nothing (it normally draws its own
  // background over the whole visible area).
  Color clear_color{0, 0, 0, 1};

  // Clears the target and draws the tree laid out by the stage's viewport, or by a
  // given one (the simulator draws a device's layout into a smaller window).
  void draw(Stage& stage);
  void draw(Stage& stage, const Viewport& viewport);

  // The surface (ARGB8888) a software renderer draws into. Everything is then drawn
  // straight into it: the renderer's general blending is far too slow for a phone's
  // screen every frame. Set it before the first frame.
  void set_target(SDL_Surface* surface) { target_ = surface; }
  // Moves a canvas that draws straight into a surface to a new renderer and surface (the
  // screen turned), keeping what it has loaded and scaled.
  void retarget(SDL_Renderer* renderer, SDL_Surface* surface);

  // Textures kept for texts and image files (for tests of the cache).
  size_t cached_texts() const { return texts_.size(); }
  size_t cached_images() const { return images_.size(); }
  size_t cached_scaled_frames() const { return scaled_.size(); }

 private:
  struct Text_Texture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // instead of the texture when drawing straight into a surface
    int w = 0, h = 0;
    std::uint64_t last_used = 0;
  };
  struct Image_Texture {
    SDL_Texture* texture = nullptr;  // null when the file could not be read
    SDL_Surface* pixels = nullptr;   // the same image, kept for scaling frames from
    int w = 0, h = 0;
  };
  // A frame scaled once to the size it is drawn at: a software renderer would otherwise
  // stretch it anew every frame.
  struct Scaled_Texture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    std::uint64_t last_used = 0;
  };
  struct Frame_State;

  void draw_object(const Object& o, const Frame_State& parent);
  void draw_rect(const Rect& r, const Frame_State& f);
  void draw_text(const Text& t, const Frame_State& f);
  void draw_image(const Image& i, const Frame_State& f);
  void draw_field(const Text_Field& field, const Frame_State& f);
  void fill(const SDL_Rect& r, const Color& c, float alpha);
  // One line of text, drawn with its top-left corner at a pixel position.
  const Text_Texture* text_texture(Font_Registry& fonts, const std::string& font, int pixel_size,
                                   const std::string& text);
  void blit_text(const Text_Texture& tex, int x, int y, float x_stretch, const Color& c, float alpha);
  const Image_Texture* image_texture(const std::string& path);
  const Scaled_Texture& scaled_frame(const std::string& path, const Image_Texture& image, const SDL_Rect& src, int w,
                                    int h);
  void set_clip(const SDL_Rect* r);
  // Drawing straight into the target: the part of a box inside the target and the clip,
  // and a blended copy of a surface's pixels, tinted.
  SDL_Rect drawable(const SDL_Rect& r) const;
  void direct_blit(SDL_Surface* src, const SDL_Rect& from, int x, int y, const Color& tint, float alpha,
                   bool glyph = false);
  void evict_unused();

  void blend_fill(const SDL_Rect& r, const Color& c, float alpha);
  SDL_Renderer* renderer_;
  SDL_Surface* target_ = nullptr;
  bool has_clip_ = false;
  int clip_[4] = {0, 0, 0, 0};  // x, y, w, h in pixels
  Viewport vp_;
  Stage* stage_ = nullptr;
  std::uint64_t draw_count_ = 0;
  std::map<std::tuple<std::string, int, std::string>, Text_Texture> texts_;
  std::map<std::string, Image_Texture> images_;
  std::map<std::tuple<std::string, int, int, int, int, int, int>, Scaled_Texture> scaled_;
};

}  // namespace stage
