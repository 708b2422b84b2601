#include "stage/core/appearance.h"

#include <cstring>
#include <string_view>

namespace stage {

namespace {

// FNV-1a over the bytes of every value fed in.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(std::string_view s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  void color(const Color& c) {
    value(c.r);
    value(c.g);
    value(c.b);
    value(c.a);
  }
};

void feed(Hasher& h, const Object& o, const Object* focus) {
  if (!o.visible || o.alpha <= 0) return;
  h.value(o.x);
  h.value(o.y);
  h.value(o.x_scale);
  h.value(o.y_scale);
  h.value(o.alpha);
  h.value(o.anchor_x);
  h.value(o.anchor_y);
  if (auto* g = dynamic_cast<const Group*>(&o)) {
    h.value('g');
    h.value(g->clip.has_value());
    if (g->clip) {
      h.value(g->clip->x);
      h.value(g->clip->y);
      h.value(g->clip->w);
      h.value(g->clip->h);
    }
    h.value(g->children().size());
    for (const auto& child : g->children()) feed(h, *child, focus);
    h.value('/');
  } else if (auto* r = dynamic_cast<const Rect*>(&o)) {
    h.value('r');
    h.value(r->w);
    h.value(r->h);
    h.value(r->has_fill);
    h.color(r->fill);
    h.value(r->stroke_width);
    h.color(r->stroke);
  } else if (auto* t = dynamic_cast<const Text*>(&o)) {
    h.value('t');
    h.text(t->text());
    h.text(t->font());
    h.value(t->font_size());
    h.value(t->wrap_width());
    h.color(t->color);
    h.value(t->align);
    h.value(t->embossed);
    h.color(t->emboss_highlight);
    h.color(t->emboss_shadow);
  } else if (auto* i = dynamic_cast<const Image*>(&o)) {
    h.value('i');
    const void* sheet = i->sheet.get();
    h.value(sheet);
    h.value(i->frame);
    h.value(i->w);
    h.value(i->h);
    h.color(i->tint);
  } else if (auto* f = dynamic_cast<const Text_Field*>(&o)) {
    h.value('f');
    h.value(f->w);
    h.value(f->h);
    h.text(f->text);
    h.text(f->placeholder);
    h.text(f->font);
    h.value(f->font_size);
    h.color(f->text_color);
    h.color(f->background);
    h.value(focus == f);
  } else {
    h.value('o');
    h.value(o.width());
    h.value(o.height());
  }
}

}  // namespace

std::uint64_t appearance_hash(const Stage& stage) {
  Hasher h;
  const Viewport& vp = stage.viewport();
  h.value(vp.pixel_width);
  h.value(vp.pixel_height);
  h.value(stage.orientation());
  feed(h, stage.root(), stage.text_focus());
  return h.h;
}

}  // namespace stage
