#include "stage/render/display_list.h"

#include <algorithm>

#include "stage/render/damage.h"
#include "stage/render/raster.h"

namespace stage {

using raster::channel;

bool Display_List::Command::opaque() const { return kind == Kind::fill && channel(color.a * alpha) == 255; }

void Display_List::begin(int width, int height) {
  frame_ = area_ = {0, 0, width, height};
  commands_.clear();
}

void Display_List::set_clip(const std::optional<Pixel_Rect>& clip) { area_ = clip ? frame_.intersect(*clip) : frame_; }

void Display_List::fill(const Pixel_Rect& box, const Color& c, float alpha) {
  if (box.empty() || !(c.a * alpha > 0) || channel(c.a * alpha) == 0) return;
  const Pixel_Rect b = area_.intersect(box);
  if (b.empty()) return;
  Command command;
  command.kind = Command::Kind::fill;
  command.bounds = b;
  command.box = box;
  command.area = area_;
  command.color = c;
  command.alpha = alpha;
  commands_.push_back(command);
}

void Display_List::mask(const Text_Mask& mask, std::uint64_t source, int x, int y, const Color& c, float alpha) {
  if (channel(c.a * alpha) == 0) return;
  const Pixel_Rect b = area_.intersect({x + mask.left, y + mask.top, mask.width, mask.height});
  if (b.empty()) return;
  Command command;
  command.kind = Command::Kind::mask;
  command.bounds = b;
  command.source = source;
  command.box = {x, y, 0, 0};
  command.area = area_;
  command.color = c;
  command.alpha = alpha;
  command.mask = &mask;
  commands_.push_back(command);
}

void Display_List::image(const Pixel_Image& picture, std::uint64_t source, const Pixel_Rect& from, int x, int y,
                         const Color& tint, float alpha) {
  if (channel(tint.a * alpha) == 0) return;
  const Pixel_Rect b = area_.intersect({x, y, from.w, from.h});
  if (b.empty()) return;
  Command command;
  command.kind = Command::Kind::image;
  command.bounds = b;
  command.source = source;
  command.box = {x, y, 0, 0};
  command.area = area_;
  command.color = tint;
  command.alpha = alpha;
  command.image = &picture;
  command.from = from;
  commands_.push_back(command);
}

void Display_List::find_damage(const Pixel_Buffer& target, const Color& clear, bool whole) {
  damage_.clear();
  const bool same_target = have_previous_ && previous_target_.pixels == target.pixels &&
                           previous_target_.width == target.width && previous_target_.height == target.height &&
                           previous_target_.stride == target.stride && previous_clear_ == clear;
  if (whole || !same_target) {
    damage_.push_back(frame_);
    return;
  }
  std::vector<bool> gone, added;
  unmatched(
      previous_, commands_, [](const Command& a, const Command& b) { return a.same(b); }, gone, added);
  std::vector<Pixel_Rect> changed;
  for (size_t i = 0; i < previous_.size(); ++i)
    if (gone[i]) changed.push_back(frame_.intersect(previous_[i].bounds));
  for (size_t i = 0; i < commands_.size(); ++i)
    if (added[i]) changed.push_back(commands_[i].bounds);
  damage_ = disjoint(std::move(changed));
}

void Display_List::run(const Pixel_Buffer& target, const Color& background, Band_Pool* pool) {
  // Whatever lies under an opaque fill of the whole frame never shows: start there, and
  // without clearing.
  size_t first = 0;
  bool covered = false;
  for (size_t i = commands_.size(); i-- > 0;) {
    if (commands_[i].opaque() && commands_[i].bounds == frame_) {
      first = i;
      covered = true;
      break;
    }
  }
  // A command wholly under a later opaque fill never shows either.
  std::vector<Pixel_Rect> cover;
  skip_.assign(commands_.size(), false);
  for (size_t i = commands_.size(); i-- > first;) {
    const Command& c = commands_[i];
    skip_[i] = std::any_of(cover.begin(), cover.end(), [&](const Pixel_Rect& o) { return o.contains(c.bounds); });
    if (!skip_[i] && c.opaque()) cover.push_back(c.bounds);
  }
  const std::uint32_t clear = raster::opaque_word(background);
  // What changed, in parts of some 64 rows: many more than the threads when much
  // changed, since how much a part holds varies (an alert, a row of buttons) and the
  // threads share them out as they come free. The parts do not overlap.
  parts_.clear();
  for (const Pixel_Rect& d : damage_) {
    const int count = pool ? std::max(1, d.h / 64) : 1;
    for (int k = 0; k < count; ++k) {
      const int top = d.y + d.h * k / count, bottom = d.y + d.h * (k + 1) / count;
      parts_.push_back({d.x, top, d.w, bottom - top});
    }
  }
  auto part = [&](int k) {
    const Pixel_Rect rows = parts_[static_cast<size_t>(k)];
    if (!covered)
      for (int y = rows.y; y < rows.y + rows.h; ++y) std::fill_n(target.row(y) + rows.x, rows.w, clear);
    for (size_t i = first; i < commands_.size(); ++i) {
      if (skip_[i]) continue;
      const Command& c = commands_[i];
      const Pixel_Rect area = c.area.intersect(rows);
      if (area.empty()) continue;
      switch (c.kind) {
        case Command::Kind::fill: raster::fill(target, area, c.box, c.color, c.alpha); break;
        case Command::Kind::mask: raster::mask(target, area, *c.mask, c.box.x, c.box.y, c.color, c.alpha); break;
        case Command::Kind::image:
          raster::image(target, area, c.image->buffer(), c.from, c.box.x, c.box.y, c.color, c.alpha);
          break;
      }
    }
  };
  const int count = static_cast<int>(parts_.size());
  if (pool && count > 1) pool->run(count, part);
  else
    for (int k = 0; k < count; ++k) part(k);
}

void Display_List::draw(const Pixel_Buffer& target, const Color& clear, bool whole, Band_Pool* pool) {
  find_damage(target, clear, whole);
  run(target, clear, pool);
  // Kept to be compared with the next frame (the addresses in it are never followed).
  std::swap(previous_, commands_);
  previous_target_ = target;
  previous_clear_ = clear;
  have_previous_ = true;
}

}  // namespace stage
