#include "stage/core/scene.h"

namespace stage {

Scene_Manager::Scene_Manager(Stage& stage, Group& layer)
    : stage_(stage), layer_(std::static_pointer_cast<Group>(layer.shared_from_this())) {}

Scene_Manager::~Scene_Manager() {
  // Every scene still loaded is destroyed its own way, so that what it set up (hooks,
  // timers, windows) is taken down before the objects it refers to go.
  if (auto b = blocker_.lock()) b->remove_self();
  std::vector<std::string> names;
  for (auto& [name, entry] : loaded_) names.push_back(name);
  for (auto& name : names) destroy_entry(name);
}

void Scene_Manager::register_scene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory) {
  factories_[name] = std::move(factory);
}

Scene* Scene_Manager::scene(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.scene.get();
}

Group* Scene_Manager::view(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.view.get();
}

void Scene_Manager::go_to(const std::string& name, Scene_Change change) {
  stage_.defer([this, name, change = std::move(change)]() mutable {
    if (changing_) {
      waiting_.emplace_back(name, std::move(change));
      return;
    }
    apply_change(name, std::move(change));
  });
}

void Scene_Manager::apply_change(const std::string& name, Scene_Change change) {
  if (!factories_.count(name) || name == current_) return;
  Group* layer = layer_.get();
  if (!layer) return;
  const std::string from = current_;
  auto& entry = loaded_[name];
  if (!entry.scene) {
    entry.scene = factories_[name]();
    entry.view = stage_.new_group(*layer);
    entry.view->name = name;
    note(name + ":create");
    entry.scene->create(*entry.view, change.params);
  }
  Group& to_view = *entry.view;
  to_view.to_front();
  to_view.visible = true;
  to_view.alpha = 1;
  to_view.x = 0;
  to_view.y = 0;
  Entry* from_entry = from.empty() ? nullptr : &loaded_[from];
  if (from_entry && from_entry->scene) {
    note(from + ":hide:will");
    from_entry->scene->hide(Scene_Phase::will, *from_entry->view);
  }
  note(name + ":show:will");
  entry.scene->show(Scene_Phase::will, to_view, change.params);
  // A scene removed and entered again (a reload) keeps the previous scene it had; any
  // other scene entered after a removal follows the one removed.
  if (!from.empty()) previous_ = from;
  else if (name != vacated_) previous_ = vacated_;
  vacated_.clear();
  current_ = name;

  const double t = change.effect == Scene_Effect::none ? 0 : change.time;
  if (t <= 0) {
    finish_change(from, name, std::move(change.params));
    return;
  }
  changing_ = true;
  auto done = [this, from, name, params = change.params]() { finish_change(from, name, params); };
  const auto& vp = stage_.viewport();
  Ref<Object> to_ref = entry.view;
  Ref<Object> from_ref = from_entry ? Ref<Object>(from_entry->view) : Ref<Object>();
  switch (change.effect) {
    case Scene_Effect::fade:
      to_view.alpha = 0;
      if (from_ref) stage_.transition_to(from_ref, {.alpha = 0.f, .time = t / 2});
      stage_.transition_to(to_ref, {.alpha = 1.f, .time = t / 2, .delay = t / 2, .on_complete = done});
      break;
    case Scene_Effect::slide_up:
      to_view.y = vp.visible_height;
      if (from_ref) stage_.transition_to(from_ref, {.y = -vp.visible_height, .time = t, .easing = Easing::out_quad});
      stage_.transition_to(to_ref, {.y = 0.f, .time = t, .easing = Easing::out_quad, .on_complete = done});
      break;
    case Scene_Effect::slide_right:
      to_view.x = -vp.visible_width;
      if (from_ref) stage_.transition_to(from_ref, {.x = vp.visible_width, .time = t, .easing = Easing::out_quad});
      stage_.transition_to(to_ref, {.x = 0.f, .time = t, .easing = Easing::out_quad, .on_complete = done});
      break;
    case Scene_Effect::none: break;
  }
  // Touches on the scenes wait until the change is over.
  blocker_ = stage_.new_rect(*layer, vp.origin_x, vp.origin_y, vp.visible_width, vp.visible_height);
  if (auto b = blocker_.lock()) {
    b->set_anchor(0, 0);
    b->alpha = 0;
    b->hit_test_invisible = true;
    b->on_touch = [](const Touch_Event&) { return true; };
  }
}

void Scene_Manager::finish_change(const std::string& from, const std::string& to, Params params) {
  changing_ = false;
  if (auto b = blocker_.lock()) b->remove_self();
  blocker_.reset();
  auto from_it = loaded_.find(from);
  if (from_it != loaded_.end() && from_it->second.scene) {
    if (auto v = from_it->second.view.lock()) {
      v->visible = false;
      v->alpha = 1;
      v->x = 0;
      v->y = 0;
      note(from + ":hide:did");
      from_it->second.scene->hide(Scene_Phase::did, *v);
    }
  }
  auto to_it = loaded_.find(to);
  if (to_it != loaded_.end() && to_it->second.scene && current_ == to) {
    if (auto v = to_it->second.view.lock()) {
      v->alpha = 1;
      v->x = 0;
      v->y = 0;
      note(to + ":show:did");
      to_it->second.scene->show(Scene_Phase::did, *v, params);
    }
  }
  if (release_on_change && !from.empty() && from != current_) destroy_entry(from);
  if (!waiting_.empty()) {
    auto next = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    stage_.defer([this, next = std::move(next)]() mutable { apply_change(next.first, std::move(next.second)); });
  }
}

void Scene_Manager::destroy_entry(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  Entry entry = std::move(it->second);
  loaded_.erase(it);
  if (entry.scene) {
    if (auto v = entry.view.lock()) {
      note(name + ":destroy");
      entry.scene->destroy(*v);
      v->remove_self();
    }
  }
  if (name == current_) {
    current_.clear();
    vacated_ = name;
  }
}

void Scene_Manager::remove_scene(const std::string& name) {
  stage_.defer([this, name] { destroy_entry(name); });
}

void Scene_Manager::remove_hidden() {
  stage_.defer([this] {
    std::vector<std::string> names;
    for (auto& [n, e] : loaded_)
      if (n != current_) names.push_back(n);
    for (auto& n : names) destroy_entry(n);
  });
}

}  // namespace stage
