/*
 * Draws a stage's tree of objects, either through an SDL renderer or, when a target surface is
 * set, by writing 32-bit pixels straight into that surface. draw walks down from the root and
 * gives each object a Frame_State with the transform, opacity and clip gathered from its
 * ancestors; each kind of object has its own drawing method. Rendered texts, loaded sheets and
 * scaled frames are cached. Texts and scaled frames are stamped with draw_count_ when used, and
 * evict_unused frees the stale ones after the walk, while loaded sheets stay until the canvas is
 * destroyed.
 */
#include "stage/host/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace stage {

// What an object inherits from the groups around it. Each object works on a copy, so its changes
// reach its children but not its siblings. The clip is kept in pixels, so nested clips can be
// intersected without transforming them again.
struct Canvas::Frame_State {
  Transform transform;  // the object's frame to content units
  float alpha = 1;      // product of the opacities above
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};  // pixels, when clipped
};

namespace {

// Clamps first, so values outside 0 to 1 cannot wrap around in the byte. 0.5 gives 127.5 and
// rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Content rectangle to pixels, rounding each edge so that neighbouring boxes abut.
SDL_Rect to_pixels(const Viewport& vp, const Rect_F& r) {
  // Two boxes that share the edge 20.6 both use pixel 21 for it. For a first box running from 10.4
  // to 20.6, rounding its position and its width of 10.2 separately would end it at 20 and leave a
  // gap of one pixel.
  const int l = static_cast<int>(std::lround(vp.to_pixel_x(r.x)));
  const int t = static_cast<int>(std::lround(vp.to_pixel_y(r.y)));
  const int rr = static_cast<int>(std::lround(vp.to_pixel_x(r.right())));
  const int b = static_cast<int>(std::lround(vp.to_pixel_y(r.bottom())));
  // A negative extent becomes zero, which the callers treat as nothing to draw.
  return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

}  // namespace

// SDL_ttf is started only when nobody has done so yet, and the destructor leaves it running.
Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit()) TTF_Init();
}

// The canvas owns the cached textures and surfaces, but not the renderer or the target. The
// textures belong to the renderer, so the canvas has to be destroyed first.
Canvas::~Canvas() {
  for (auto& [key, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
  }
  for (auto& [key, t] : images_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
  }
  for (auto& [key, t] : scaled_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
  }
}

void Canvas::draw(Stage& stage) { draw(stage, stage.viewport()); }

// Keeps a copy of the clip beside the renderer's own, because pixels written straight into the
// target bypass SDL's clipping and drawable has to apply it. Null lifts the clip.
void Canvas::set_clip(const SDL_Rect* r) {
  SDL_RenderSetClipRect(renderer_, r);
  has_clip_ = r != nullptr;
  if (r) {
    clip_[0] = r->x;
    clip_[1] = r->y;
    clip_[2] = r->w;
    clip_[3] = r->h;
  }
}

// The part of r inside both the target and the clip, or an empty rectangle. On a wide enough
// target with a clip from 20 to 60, a box from 50 to 80 comes back as 50 to 60. The pixel loops do
// no bounds checks of their own and rely on this result. It needs a target surface.
SDL_Rect Canvas::drawable(const SDL_Rect& r) const {
  SDL_Rect area{0, 0, target_->w, target_->h}, out{0, 0, 0, 0};
  const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
  if (has_clip_ && !SDL_IntersectRect(&area, &clip, &area)) return out;
  if (!SDL_IntersectRect(&area, &r, &out)) return {0, 0, 0, 0};
  return out;
}

// Blends part of src onto the target at its own size, coloured by tint and faded by alpha. The
// loops read both surfaces as packed 32-bit pixels with alpha in the top byte, then red, green and
// blue. The result is written fully opaque. With glyph set, only the source's alpha counts and the
// colour comes from the tint.
void Canvas::direct_blit(SDL_Surface* src, const SDL_Rect& from, int x, int y, const Color& tint, float alpha,
                         bool glyph) {
  const SDL_Rect box = drawable({x, y, from.w, from.h});
  if (box.w <= 0 || box.h <= 0) return;
  const Uint32 am = channel(tint.a * alpha), rm = channel(tint.r), gm = channel(tint.g), bm = channel(tint.b);
  if (am == 0) return;
  // Whatever the clip cut off at the left or top is skipped in the source too: with x at -5 and
  // the box starting at 0, reading begins five pixels into the frame.
  const int sx0 = from.x + (box.x - x), sy0 = from.y + (box.y - y);
  // Stretching 255 to 256 lets a shift by 8 stand in for a division: at full opacity a pixel's
  // alpha of 200 gives 200 * 256 >> 8 = 200, without loss.
  const Uint32 am256 = am + (am >> 7);  // 0 ... 256
  // Glyphs are white, so their colour is the tint's; images are mostly drawn untinted.
  // Both blend two channels at once, without branches, which the compiler vectorises.
  const bool white = rm == 255 && gm == 255 && bm == 255;
  // Packed like a pixel, with red and blue in one word and green in its own place, so the glyph
  // loop can blend the tint without unpacking it.
  const Uint32 tint_rb = rm << 16 | bm, tint_g = gm << 8;
  for (int row = 0; row < box.h; ++row) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (sy0 + row) * src->pitch) + sx0;
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + (box.y + row) * target_->pitch) + box.x;
    if (white) {
      for (int i = 0; i < box.w; ++i) {
        const Uint32 p = s[i], q = d[i];
        // The weight runs from 0 to 256. An opaque pixel reaches 256, which leaves 0 for the
        // background and replaces it exactly; a transparent one gives 0 and leaves the
        // background's colour as it was.
        Uint32 a = ((p >> 24) * am256) >> 8;
        a += a >> 7;
        const Uint32 na = 256 - a;
        // Red and blue lie 16 bits apart, and since the two weights add up to 256, neither sum
        // exceeds 255 * 256, so they cannot run into each other. A source of 200 over 100 with
        // weight 128 gives (25600 + 12800) >> 8 = 150.
        const Uint32 rb = (((p & 0xff00ffu) * a + (q & 0xff00ffu) * na) >> 8) & 0xff00ffu;
        const Uint32 g = (((p & 0xff00u) * a + (q & 0xff00u) * na) >> 8) & 0xff00u;
        d[i] = 0xff000000u | rb | g;
      }
    } else if (glyph) {
      for (int i = 0; i < box.w; ++i) {
        const Uint32 p = s[i], q = d[i];
        Uint32 a = ((p >> 24) * am256) >> 8;
        a += a >> 7;
        const Uint32 na = 256 - a;
        // Only the alpha of the glyph's pixel has been read; the tint takes the place of its
        // white.
        const Uint32 rb = ((tint_rb * a + (q & 0xff00ffu) * na) >> 8) & 0xff00ffu;
        const Uint32 g = ((tint_g * a + (q & 0xff00u) * na) >> 8) & 0xff00u;
        d[i] = 0xff000000u | rb | g;
      }
    } else {
      for (int i = 0; i < box.w; ++i) {
        const Uint32 p = s[i], q = d[i];
        Uint32 a = ((p >> 24) * am256) >> 8;
        a += a >> 7;
        const Uint32 na = 256 - a;
        // The pixel's colour times the tint.
        const Uint32 pr = ((p >> 16 & 255) * rm + 127) / 255, pg = ((p >> 8 & 255) * gm + 127) / 255,
                     pb = ((p & 255) * bm + 127) / 255;
        // The tinted channels were divided by 255 with rounding: 200 under a tint of 128 is (25600
        // + 127) / 255 = 100. Packed again, they blend the same way as in the loops above.
        const Uint32 src_rb = pr << 16 | pb, src_g = pg << 8;
        const Uint32 rb = ((src_rb * a + (q & 0xff00ffu) * na) >> 8) & 0xff00ffu;
        const Uint32 g = ((src_g * a + (q & 0xff00u) * na) >> 8) & 0xff00u;
        d[i] = 0xff000000u | rb | g;
      }
    }
  }
}

void Canvas::draw(Stage& stage, const Viewport& viewport) {
  // vp_ and stage_ serve the drawing methods during this call. stage_ is cleared at the end, so
  // the canvas does not hold on to a stage between frames.
  vp_ = viewport;
  stage_ = &stage;
  // Counted up before anything is drawn, so every cache entry used in this frame carries the new
  // number.
  ++draw_count_;
  set_clip(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(clear_color.r), channel(clear_color.g), channel(clear_color.b),
                         channel(clear_color.a));
  if (target_) SDL_FillRect(target_, nullptr, SDL_MapRGB(target_->format, channel(clear_color.r), channel(clear_color.g), channel(clear_color.b)));
  else SDL_RenderClear(renderer_);
  // Blending is the normal state while objects are drawn; fill turns it off for an opaque box and
  // has to turn it on again.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Frame_State top;
  draw_object(stage.root(), top);
  set_clip(nullptr);
  // Has to come after the walk: only then does every entry still in use bear this frame's number.
  evict_unused();
  stage_ = nullptr;
}

// Draws an object and what is below it. Children are drawn in order, so later ones cover earlier
// ones. A hidden or fully transparent object drops its whole subtree, and opacities multiply: a
// child at 0.5 in a group at 0.5 is drawn at 0.25. A kind that none of the casts recognises draws
// nothing.
void Canvas::draw_object(const Object& o, const Frame_State& parent) {
  if (!o.visible || o.alpha <= 0) return;
  Frame_State f = parent;
  f.transform = parent.transform.then(Transform{o.x, o.y, o.x_scale, o.y_scale});
  f.alpha = parent.alpha * std::min(o.alpha, 1.f);
  if (f.alpha <= 0) return;

  if (auto* g = dynamic_cast<const Group*>(&o)) {
    if (g->clip) {
      SDL_Rect c = to_pixels(vp_, f.transform.apply(*g->clip));
      // A clip inside a clip can only narrow it: 0 to 100 within 50 to 150 leaves 50 to 100. When
      // they do not meet, the group is skipped before any clip has been set, so there is nothing
      // to restore.
      if (f.clipped) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&c, &f.clip, &both)) return;
        c = both;
      }
      if (c.w <= 0 || c.h <= 0) return;  // nothing of the group can show
      f.clipped = true;
      f.clip = c;
      set_clip(&f.clip);
    }
    for (const auto& child : g->children()) draw_object(*child, f);
    // Siblings drawn after this group must not inherit its clip, so the parent's is put back, or
    // none if it had none.
    if (g->clip) set_clip(parent.clipped ? &parent.clip : nullptr);
    return;
  }
  if (auto* r = dynamic_cast<const Rect*>(&o)) return draw_rect(*r, f);
  if (auto* t = dynamic_cast<const Text*>(&o)) return draw_text(*t, f);
  if (auto* i = dynamic_cast<const Image*>(&o)) return draw_image(*i, f);
  if (auto* tf = dynamic_cast<const Text_Field*>(&o)) return draw_field(*tf, f);
}

void Canvas::fill(const SDL_Rect& r, const Color& c, float alpha) {
  const float a = c.a * alpha;
  if (r.w <= 0 || r.h <= 0 || a <= 0) return;
  // An opaque fill needs no blending, which is much cheaper on a software renderer.
  const bool opaque = channel(a) == 255;
  if (target_) {
    // a already contains the colour's own alpha, so blend_fill takes only red, green and blue from
    // c.
    if (!opaque) return blend_fill(r, c, a);
    SDL_Rect box = drawable(r);
    if (box.w > 0 && box.h > 0) SDL_FillRect(target_, &box, SDL_MapRGB(target_->format, channel(c.r), channel(c.g), channel(c.b)));
    return;
  }
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(a));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Blends one colour over a part of the target. alpha is the complete opacity, and c.a is not
// applied again. The colour's share is the same for every pixel and is multiplied once before the
// loop. White at 0.5 over black: 128 becomes the weight 129, and 255 * 129 >> 8 gives 128.
void Canvas::blend_fill(const SDL_Rect& r, const Color& c, float alpha) {
  const SDL_Rect box = drawable(r);
  if (box.w <= 0 || box.h <= 0) return;
  Uint32 a = channel(alpha);
  a += a >> 7;  // 0 ... 256
  const Uint32 na = 256 - a;
  const Uint32 src_rb = (static_cast<Uint32>(channel(c.r)) << 16 | channel(c.b)) * a;
  const Uint32 src_g = (static_cast<Uint32>(channel(c.g)) << 8) * a;
  for (int y = box.y; y < box.y + box.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch) + box.x;
    for (int x = 0; x < box.w; ++x) {
      const Uint32 q = row[x];
      const Uint32 rb = (((q & 0xff00ffu) * na + src_rb) >> 8) & 0xff00ffu;
      const Uint32 g = (((q & 0xff00u) * na + src_g) >> 8) & 0xff00u;
      row[x] = 0xff000000u | rb | g;
    }
  }
}

void Canvas::draw_rect(const Rect& r, const Frame_State& f) {
  const Rect_F box = f.transform.apply(r.local_box());
  const SDL_Rect px = to_pixels(vp_, box);
  // The fill comes first, so the inner half of the outline lies on top of it.
  if (r.has_fill) fill(px, r.fill, f.alpha);
  if (r.stroke_width <= 0 || r.stroke.a <= 0) return;

  // The outline is centred on the box's edge, as wide as stroke_width content units,
  // and never thinner than one pixel. Four bands that do not overlap, so a
  // translucent outline has even corners.
  const float sw = r.stroke_width * vp_.scale * (std::fabs(f.transform.sx) + std::fabs(f.transform.sy)) / 2;
  const int th = std::max(1, static_cast<int>(std::lround(sw)));
  const int l = static_cast<int>(std::lround(vp_.to_pixel_x(box.x) - sw / 2));
  const int t = static_cast<int>(std::lround(vp_.to_pixel_y(box.y) - sw / 2));
  // Even a box without width keeps an outline one pixel across.
  const int rr = std::max(l + 1, static_cast<int>(std::lround(vp_.to_pixel_x(box.right()) + sw / 2)));
  const int b = std::max(t + 1, static_cast<int>(std::lround(vp_.to_pixel_y(box.bottom()) + sw / 2)));
  const int w = rr - l, h = b - t;
  // When the bands would meet or overlap, the whole area is filled at once; past this point the
  // side bands have a height above zero.
  if (2 * th >= w || 2 * th >= h) {
    fill({l, t, w, h}, r.stroke, f.alpha);
    return;
  }
  fill({l, t, w, th}, r.stroke, f.alpha);
  fill({l, b - th, w, th}, r.stroke, f.alpha);
  // The top and bottom bands already cover the corners, so the sides only fill the stretch between
  // them.
  fill({l, t + th, th, h - 2 * th}, r.stroke, f.alpha);
  fill({rr - th, t + th, th, h - 2 * th}, r.stroke, f.alpha);
}

// Gives the white rendering of a line from the cache, making it on first use. Font, pixel size and
// text form the key, so a change to any of them makes a new entry. A rendering that failed is
// stored as an empty entry and yields null, so it is not tried again while it is asked for in
// every frame. The pointer leads into the cache and is meant for the current draw only.
const Canvas::Text_Texture* Canvas::text_texture(Font_Registry& fonts, const std::string& font, int pixel_size,
                                                 const std::string& text) {
  if (text.empty() || pixel_size <= 0) return nullptr;
  auto key = std::make_tuple(font, pixel_size, text);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Text_Texture made;
    if (TTF_Font* ttf = fonts.open(font, pixel_size)) {
      // Rendered in white and coloured when drawn, so one texture serves every colour
      // (the embossed highlight and shadow included).
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        made.w = s->w;
        made.h = s->h;
        if (target_) {
          // Converted to the pixel layout that direct_blit reads.
          made.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        } else {
          made.texture = SDL_CreateTextureFromSurface(renderer_, s);
          if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(s);
      }
    }
    it = texts_.emplace(std::move(key), made).first;
  }
  it->second.last_used = draw_count_;
  return it->second.texture || it->second.surface ? &it->second : nullptr;
}

void Canvas::blit_text(const Text_Texture& tex, int x, int y, float x_stretch, const Color& c, float alpha) {
  const float a = c.a * alpha;
  if (a <= 0) return;
  if (target_) {
    if (!tex.surface) return;
    const int w = std::max(1, static_cast<int>(std::lround(tex.w * x_stretch)));
    // alpha is passed on instead of a, because direct_blit multiplies by the colour's own alpha
    // itself.
    if (w == tex.w) return direct_blit(tex.surface, {0, 0, tex.w, tex.h}, x, y, c, alpha, true);
    // Scaled unevenly: stretched for this frame only.
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, tex.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_Rect from{0, 0, tex.w, tex.h};
      if (SDL_SoftStretchLinear(tex.surface, &from, out, nullptr) == 0) direct_blit(out, {0, 0, w, tex.h}, x, y, c, alpha, true);
      SDL_FreeSurface(out);
    }
    return;
  }
  // The texture is shared by every colour of the same text, so its colour and opacity are set anew
  // before each copy.
  SDL_SetTextureColorMod(tex.texture, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(tex.texture, channel(a));
  SDL_Rect dst{x, y, std::max(1, static_cast<int>(std::lround(tex.w * x_stretch))), tex.h};
  SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
}

void Canvas::draw_text(const Text& t, const Frame_State& f) {
  const Text_Layout& layout = t.layout();
  if (layout.lines.empty()) return;
  const float sy = std::fabs(f.transform.sy), sx = std::fabs(f.transform.sx);
  const float px_per_unit_y = vp_.scale * sy, px_per_unit_x = vp_.scale * sx;
  // Glyphs are rendered at their final pixel height instead of being scaled: size 16 at a viewport
  // scale of 3 is rendered at 48.
  const int pixel_size = static_cast<int>(std::lround(t.font_size() * px_per_unit_y));
  // Also protects the division below, since a pixel size of at least 1 means that px_per_unit_y is
  // above zero.
  if (pixel_size < 1 || px_per_unit_x <= 0) return;
  const float x_stretch = px_per_unit_x / px_per_unit_y;  // 1 unless scaled unevenly

  const Rect_F box = f.transform.apply(t.local_box());
  const float left = vp_.to_pixel_x(box.x), top = vp_.to_pixel_y(box.y);
  const float box_w = box.w * vp_.scale;
  // The embossed look: highlight one unit below, shadow one unit above the glyphs.
  const int emboss = std::max(1, static_cast<int>(std::lround(px_per_unit_y)));

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Text_Texture* tex = text_texture(t.fonts(), t.font(), pixel_size, layout.lines[i].text);
    if (!tex) continue;
    const float w = tex->w * x_stretch;
    float x = left;
    // The spare width goes half or wholly to the left of the line: in a box of 300, a line of 200
    // starts at 50 when centred and at 100 when aligned right.
    if (t.align == Text_Align::center) x = left + (box_w - w) / 2;
    else if (t.align == Text_Align::right) x = left + box_w - w;
    const int ix = static_cast<int>(std::lround(x));
    // Each line is placed from the top and not from the line before, so rounding does not add up:
    // a spacing of 18.4 pixels puts the lines at 0, 18, 37 and 55.
    const int iy = static_cast<int>(std::lround(top + static_cast<float>(i) * layout.line_height * px_per_unit_y));
    if (t.embossed) {
      // Both offset copies go first, so that the glyphs themselves end up on top.
      blit_text(*tex, ix, iy - emboss, x_stretch, t.emboss_shadow, f.alpha);
      blit_text(*tex, ix, iy + emboss, x_stretch, t.emboss_highlight, f.alpha);
    }
    blit_text(*tex, ix, iy, x_stretch, t.color, f.alpha);
  }
}

// Loads a sheet once and keeps it. The pixels are kept even beside a texture, because scaled_frame
// scales from them; with a target surface no texture is made at all.
const Canvas::Image_Texture* Canvas::image_texture(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    Image_Texture made;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      if (SDL_Surface* s = IMG_Load(path.c_str())) {
        if (!target_) made.texture = SDL_CreateTextureFromSurface(renderer_, s);
        made.w = s->w;
        made.h = s->h;
        made.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (made.texture) {
          SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
        }
      }
    }
    it = images_.emplace(path, made).first;  // a missing file is remembered, not retried every frame
  }
  return it->second.texture || (target_ && it->second.pixels) ? &it->second : nullptr;
}

void Canvas::retarget(SDL_Renderer* renderer, SDL_Surface* surface) {
  // Textures belong to the old renderer; the pixels kept for drawing straight into a
  // surface do not, and decoding the sheets again would stall the first frame.
  auto drop = [](SDL_Texture*& texture) {
    // Destroying a texture needs its renderer, so the switch has to happen while the old one still
    // exists.
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
  };
  for (auto& [key, t] : texts_) drop(t.texture);
  for (auto& [key, t] : images_) drop(t.texture);
  for (auto& [key, t] : scaled_) drop(t.texture);
  renderer_ = renderer;
  target_ = surface;
}

void Canvas::draw_image(const Image& img, const Frame_State& f) {
  if (!img.sheet) return;
  const Frame_Rect* frame = img.sheet->frame(img.frame);
  if (!frame) return;
  // The variant the screen asks for, or the next smaller one that exists.
  const Image_Texture* tex = nullptr;
  // Rounds the wanted variant down to 4, 2 or 1, so 3 becomes 2. The loop then halves it until a
  // sheet loads, and 1 / 2 = 0 ends it.
  int variant = vp_.image_variant >= 4 ? 4 : vp_.image_variant >= 2 ? 2 : 1;
  for (; variant >= 1 && !tex; variant /= 2) {
    tex = image_texture(img.sheet->variant_path(variant));
    // Leaving before the halving keeps variant on the sheet that was found; its path is asked for
    // again below.
    if (tex) break;
  }
  if (!tex) return;
  // Frames are given in the 1x sheet's pixels; a variant is that sheet scaled up.
  const double factor = img.sheet->width > 0 ? static_cast<double>(tex->w) / img.sheet->width : variant;
  SDL_Rect src{static_cast<int>(std::lround(frame->x * factor)), static_cast<int>(std::lround(frame->y * factor)),
               static_cast<int>(std::lround(frame->width * factor)),
               static_cast<int>(std::lround(frame->height * factor))};
  const SDL_Rect dst = to_pixels(vp_, f.transform.apply(img.local_box()));
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
  if (target_) {
    if (!tex->pixels) return;
    // At equal size the frame is copied straight from the sheet, without a cache entry.
    if (dst.w == src.w && dst.h == src.h) return direct_blit(tex->pixels, src, dst.x, dst.y, img.tint, f.alpha);
    if (SDL_Surface* scaled = scaled_frame(img.sheet->variant_path(variant), *tex, src, dst.w, dst.h).surface)
      direct_blit(scaled, {0, 0, dst.w, dst.h}, dst.x, dst.y, img.tint, f.alpha);
    return;
  }
  SDL_Texture* texture = tex->texture;
  const SDL_Rect* from = &src;
  if (dst.w != src.w || dst.h != src.h) {
    // The scaled copy holds just this frame, so all of it is the source. If there is none, the
    // renderer stretches the frame from the sheet's own texture.
    if (SDL_Texture* scaled = scaled_frame(img.sheet->variant_path(variant), *tex, src, dst.w, dst.h).texture) {
      texture = scaled;
      from = nullptr;
    }
  }
  SDL_SetTextureColorMod(texture, channel(img.tint.r), channel(img.tint.g), channel(img.tint.b));
  SDL_SetTextureAlphaMod(texture, channel(img.tint.a * f.alpha));
  SDL_RenderCopy(renderer_, texture, from, &dst);
}

// Gives a frame scaled to exactly w by h, cached by sheet, source rectangle and result size, so an
// image at a steady size is scaled once. The result may be empty, when there are no pixels, the
// size is over 4096 or scaling failed, so callers test its texture or surface before use.
const Canvas::Scaled_Texture& Canvas::scaled_frame(const std::string& path, const Image_Texture& image,
                                                   const SDL_Rect& src, int w, int h) {
  static const Scaled_Texture none;
  // Very large results (a frame zoomed far past the screen) are not kept.
  if (!image.pixels || w > 4096 || h > 4096) return none;
  auto key = std::make_tuple(path, src.x, src.y, src.w, src.h, w, h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    Scaled_Texture made;
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_Rect from = src;
      if (SDL_SoftStretchLinear(image.pixels, &from, out, nullptr) == 0) {
        if (target_) {
          // The cache now owns the surface; clearing out keeps the clean-up below from freeing it.
          // On the renderer's path the surface is only a step towards the texture and is freed.
          made.surface = out;
          out = nullptr;
        } else {
          made.texture = SDL_CreateTextureFromSurface(renderer_, out);
          if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
      }
      if (out) SDL_FreeSurface(out);
    }
    it = scaled_.emplace(std::move(key), made).first;
  }
  it->second.last_used = draw_count_;
  return it->second;
}

void Canvas::draw_field(const Text_Field& field, const Frame_State& f) {
  const Rect_F box = f.transform.apply(field.local_box());
  SDL_Rect px = to_pixels(vp_, box);
  fill(px, field.background, f.alpha);

  // The text is clipped to the box; a text longer than the box shows its end, where
  // the caret is.
  SDL_Rect clip = px;
  // Intersected with the surrounding clip, so a field half outside its group stays cut off there.
  // Both early returns come before the clip is changed.
  if (f.clipped && !SDL_IntersectRect(&px, &f.clip, &clip)) return;
  if (clip.w <= 0 || clip.h <= 0) return;
  set_clip(&clip);

  const float unit = vp_.scale * std::fabs(f.transform.sy);
  const int pixel_size = static_cast<int>(std::lround(field.font_size * unit));
  const bool focused = stage_ && stage_->text_focus() == &field;
  const bool empty = field.text.empty();
  const std::string& shown = empty ? field.placeholder : field.text;
  Color color = field.text_color;
  if (empty) color.a *= 0.45f;  // the placeholder is a paler version of the text colour

  const float pad = 6 * unit;
  float text_w = 0;
  // An estimate used when there is no rendered text, so that the caret of an empty field without a
  // placeholder still has a height: 20 pixels of font size give 24.
  int text_h = static_cast<int>(std::lround(field.font_size * unit * 1.2f));
  const Text_Texture* tex = nullptr;
  if (stage_ && !shown.empty()) tex = text_texture(stage_->fonts(), field.font, pixel_size, shown);
  if (tex) {
    text_w = static_cast<float>(tex->w);
    text_h = tex->h;
  }
  float x = px.x + pad;
  const float room = px.w - 2 * pad;
  // Moves the text left until its end meets the right padding. In a box 200 wide with a padding of
  // 10 the room is 180, so a text of 250 starts at -60 and ends at 190. A long placeholder is not
  // moved and shows its beginning.
  if (!empty && text_w > room) x = px.x + pad + room - text_w;
  const int y = px.y + (px.h - text_h) / 2;
  if (tex) blit_text(*tex, static_cast<int>(std::lround(x)), y, 1, color, f.alpha);

  if (focused) {
    // One unit behind the text, or at the left padding in an empty field, where the caret stands
    // before the placeholder.
    const float caret_x = empty ? px.x + pad : x + text_w + unit;
    const int cw = std::max(1, static_cast<int>(std::lround(1.5f * unit)));
    // A tenth is left off at the top and at the bottom: with a text height of 50 the caret starts
    // 5 down and is 40 high.
    fill({static_cast<int>(std::lround(caret_x)), y + text_h / 10, cw, text_h - text_h / 5}, field.text_color,
         f.alpha);
  }
  // Gives back the clip that was in force before the field, for the objects drawn after it.
  set_clip(f.clipped ? &f.clip : nullptr);
}

void Canvas::evict_unused() {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    // An entry last used in frame 5 survives the end of frame 6, since 6 < 6 is false, and is
    // freed at the end of frame 7. The entries hold plain pointers, so texture and surface are
    // freed before the entry is erased.
    if (it->second.last_used + 1 < draw_count_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.surface) SDL_FreeSurface(it->second.surface);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  // A text not drawn in this frame or the one before gives its texture back.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.last_used + 1 < draw_count_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.surface) SDL_FreeSurface(it->second.surface);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace stage
