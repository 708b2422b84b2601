#include "stage/core/display.h"

#include <algorithm>

#include "stage/core/stage.h"

namespace stage {

Stage* Object::stage() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  auto* g = dynamic_cast<const Group*>(o);
  return g ? g->owner_stage : nullptr;
}

void Object::remove_self() {
  if (parent_) parent_->remove(this);
}

void Object::to_front() {
  if (!parent_) return;
  auto keep = shared_from_this();
  auto& kids = parent_->children_;
  kids.erase(std::find(kids.begin(), kids.end(), keep));
  kids.push_back(keep);
}

void Object::to_back() {
  if (!parent_) return;
  auto keep = shared_from_this();
  auto& kids = parent_->children_;
  kids.erase(std::find(kids.begin(), kids.end(), keep));
  kids.insert(kids.begin(), keep);
}

Rect_F Object::local_box() const {
  const float w = width(), h = height();
  return {-anchor_x * w, -anchor_y * h, w, h};
}

Transform Object::world_transform() const {
  Transform own{x, y, x_scale, y_scale};
  return parent_ ? parent_->world_transform().then(own) : own;
}

Rect_F Object::content_bounds() const { return world_transform().apply(local_box()); }

float Object::world_alpha() const {
  float a = alpha;
  for (const Object* o = parent_; o; o = o->parent_) a *= o->alpha;
  return a;
}

bool Object::shown() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->visible || o->alpha <= 0) return false;
  return true;
}

Rect_F Object::visible_bounds() const {
  if (!shown()) return {};
  Rect_F box = content_bounds();
  for (const Group* g = parent_; g; g = g->parent_) {
    if (g->clip) box = box.intersect(g->world_transform().apply(*g->clip));
    if (box.empty()) return {};
  }
  return box;
}

void Group::insert(const Ref<Object>& object) { insert(children_.size(), object); }

void Group::insert(size_t index, const Ref<Object>& object) {
  auto p = object.lock();
  if (!p || p.get() == this) return;
  if (p->parent_) {
    auto& kids = p->parent_->children_;
    auto it = std::find(kids.begin(), kids.end(), p);
    if (it != kids.end()) {
      if (p->parent_ == this && static_cast<size_t>(it - kids.begin()) < index) --index;
      kids.erase(it);
    }
  }
  p->parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), p);
}

void Group::remove(Object* object) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == object; });
  if (it == children_.end()) return;
  auto keep = *it;  // lives until this function returns, even when called from its own callback
  if (Stage* s = stage()) s->forget(object);
  children_.erase(it);
  keep->parent_ = nullptr;
}

void Group::remove_all() {
  while (!children_.empty()) remove(children_.back().get());
}

Rect_F Group::local_box() const {
  Rect_F box;
  for (const auto& c : children_) {
    Transform t{c->x, c->y, c->x_scale, c->y_scale};
    box = box.unite(t.apply(c->local_box()));
  }
  return box;
}

const Text_Layout& Text::layout() const {
  if (dirty_) {
    layout_ = fonts_->layout(font_, size_, text_, wrap_width_);
    dirty_ = false;
  }
  return layout_;
}

}  // namespace stage
