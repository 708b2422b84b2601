#include "stage/host/screen_texts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "stage/host/script.h"

namespace stage {

namespace {

void collect(Stage& stage, const Rect_F& screen, const std::shared_ptr<Object>& o, std::vector<Visible_Text>& out) {
  // A hidden or fully transparent group ends the walk here, so its children are never looked at.
  if (!o->visible || o->alpha <= 0) return;
  if (auto* g = dynamic_cast<Group*>(o.get())) {
    for (const auto& child : g->children()) collect(stage, screen, child, out);
    return;
  }
  auto* t = dynamic_cast<Text*>(o.get());
  if (!t || t->color.a <= 0 || t->world_alpha() <= 0) return;
  const Rect_F seen = t->visible_bounds().intersect(screen);
  if (seen.empty()) return;
  out.push_back({Ref<Text>(std::static_pointer_cast<Text>(o)), t->text(), t->content_bounds(), seen});
}

}  // namespace

std::vector<Visible_Text> visible_texts(Stage& stage) {
  const Viewport& vp = stage.viewport();
  const Rect_F screen{vp.origin_x, vp.origin_y, vp.visible_width, vp.visible_height};
  std::vector<Visible_Text> out;
  collect(stage, screen, stage.root().shared_from_this(), out);
  return out;
}

namespace {

bool holds(const Object* ancestor, const Object* o) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The object a tap at a point goes to first: the front-most one listening for touches.
Object* tapped(Stage& stage, float x, float y) {
  for (auto& r : stage.hit_list(x, y))
    if (auto o = r.lock(); o && o->on_touch) return o.get();
  return nullptr;
}

// "Settings_Button" -> "Settings", "Load_Icon" -> "Load Icon".
std::string spoken(std::string name) {
  for (const char* tail : {"_Button", "_Touch_Area"}) {
    const std::string t = tail;
    if (name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0)
      name.resize(name.size() - t.size());
  }
  for (auto& c : name)
    if (c == '_') c = ' ';
  return name;
}

bool holds_controls(const Group& g) {
  for (const auto& child : g.children()) {
    if (child->on_touch) return true;
    if (auto* inner = dynamic_cast<const Group*>(child.get()); inner && holds_controls(*inner)) return true;
  }
  return false;
}

// A shape that only keeps touches from what is behind it, as a window's body or title
// strip does: its group holds the window's controls beside it.
bool window_piece(const Object& o) {
  if (dynamic_cast<const Group*>(&o) || !o.parent()) return false;
  for (const auto& sibling : o.parent()->children()) {
    if (sibling.get() == &o) continue;
    if (sibling->on_touch) return true;
    if (auto* g = dynamic_cast<const Group*>(sibling.get()); g && holds_controls(*g)) return true;
  }
  return false;
}

// Every shown object in drawing order (later is in front), and those that take touches.
void walk(const std::shared_ptr<Object>& o, std::map<const Object*, int>& order, std::vector<Object*>& touchable) {
  if (!o->visible || o->alpha <= 0) return;
  order[o.get()] = static_cast<int>(order.size());
  if (o->on_touch) touchable.push_back(o.get());
  if (auto* g = dynamic_cast<Group*>(o.get()))
    for (const auto& child : g->children()) walk(child, order, touchable);
}

}  // namespace

std::vector<Screen_Part> screen_parts(Stage& stage) {
  const Viewport& vp = stage.viewport();
  const Rect_F screen{vp.origin_x, vp.origin_y, vp.visible_width, vp.visible_height};
  const std::vector<Visible_Text> texts = visible_texts(stage);
  // Each text with the control a tap on it reaches (nullptr: none, it is only read).
  std::map<const Object*, int> order;
  std::vector<Object*> all;
  walk(stage.root().shared_from_this(), order, all);
  std::vector<std::pair<const Visible_Text*, Object*>> read;
  std::map<Object*, int> shown_by;  // texts each control shows
  for (const auto& t : texts) {
    if (t.content.empty()) continue;
    const float cx = t.visible.x + t.visible.w / 2, cy = t.visible.y + t.visible.h / 2;
    Object* target = tapped(stage, cx, cy);
    // A control's caption lies on it (within it, or drawn after it); a text with a control
    // drawn over it is behind something that takes the tap.
    if (target && !holds(target, t.text.get()) && order[target] > order[t.text.get()]) continue;
    read.emplace_back(&t, target);
    if (target) ++shown_by[target];
  }
  std::vector<Screen_Part> parts;
  std::map<Object*, size_t> part_of;  // a control of one or two texts is one button
  for (const auto& [t, target] : read) {
    const float cx = t->visible.x + t->visible.w / 2, cy = t->visible.y + t->visible.h / 2;
    const std::string& name = t->text->spoken.empty() ? t->content : t->text->spoken;
    auto* group = dynamic_cast<Group*>(target);
    // A scroll view's rows, each its own tap, where the view holds no controls of its own
    // (a form's scroll view holds its controls, and its labels are only read).
    const bool list = group && group->clip && shown_by[target] > 1 && !holds_controls(*group);
    // Nothing to tap; a window, or a bar across the screen, that only keeps touches from
    // what is behind, and a window narrower than the screen (turned on its side) that
    // holds controls of its own; or a scroll view of texts to read.
    const bool across = target && target->visible_bounds().intersect(screen).w >= 0.95f * screen.w;
    const bool window = target && (group ? holds_controls(*group) : window_piece(*target));
    if (t->text->heading) {
      parts.push_back({Screen_Part::Role::heading, name, t->visible, cx, cy, false, t->visible.y});
      continue;
    }
    const bool display = target && target->control == Object::Control::display;
    if (!target || display || (!list && (shown_by[target] > 2 || (group && group->clip) || across || window))) {
      parts.push_back({Screen_Part::Role::text, name, t->visible, cx, cy, false, t->visible.y});
      continue;
    }
    if (list) {
      // A row is one line, whatever the sizes of what it shows (a name, a larger star),
      // and stays one where the list's edge cuts it: read at its texts' unclipped middle,
      // or at the list's top edge for a row cut there.
      const float middle = std::max(t->visible.y, t->bounds.y + t->bounds.h / 2);
      parts.push_back({Screen_Part::Role::list_item, name, t->visible, cx, cy, false, middle});
      continue;
    }
    if (auto it = part_of.find(target); it != part_of.end()) {
      Screen_Part& p = parts[it->second];
      p.name += ", " + name;
      continue;
    }
    const Rect_F box = target->visible_bounds().intersect(screen);
    part_of[target] = parts.size();
    const auto role =
        target->control == Object::Control::number_field ? Screen_Part::Role::number_field : Screen_Part::Role::button;
    const Rect_F at = box.empty() ? t->visible : box;
    parts.push_back({role, name, at, cx, cy, false, at.y});
  }
  // Controls that show no text (icons), where a tap on their middle reaches them.
  for (Object* o : all) {
    // Named itself, or by the group it is the face of (a bar's buttons).
    const std::string& name = !o->name.empty() || !o->parent() ? o->name : o->parent()->name;
    if (shown_by.count(o) || dynamic_cast<Group*>(o) || name.empty()) continue;
    const Rect_F box = o->visible_bounds().intersect(screen);
    if (box.empty() || box.w * box.h > 0.5f * screen.w * screen.h) continue;
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    if (tapped(stage, cx, cy) != o) continue;
    parts.push_back({Screen_Part::Role::button, spoken(name), box, cx, cy, true, box.y});
  }
  // Read as the eye reads: line by line from the top, each line from the left.
  std::stable_sort(parts.begin(), parts.end(), [](const Screen_Part& a, const Screen_Part& b) {
    const float ay = std::floor(a.line_y / 8), by = std::floor(b.line_y / 8);
    return ay != by ? ay < by : a.visible.x < b.visible.x;
  });
  return parts;
}

const Visible_Text* find_visible_text(const std::vector<Visible_Text>& texts, const std::string& content) {
  // Searching backwards returns the last match, the front-most of several equal texts. The pointer
  // is valid only as long as the caller's vector is.
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    if (it->content == content) return &*it;
  return nullptr;
}

std::string dump_screen(Stage& stage, const Flag_Registry& flags) {
  std::string out;
  for (const auto& t : visible_texts(stage)) {
    out += "text " + format_number(t.bounds.x) + " " + format_number(t.bounds.y) + " " + format_number(t.bounds.w) +
           " " + format_number(t.bounds.h) + " " + quote_text(t.content) + "\n";
  }
  for (const auto& [name, value] : flags.read()) out += "flag " + name + (value ? " true\n" : " false\n");
  return out;
}

}  // namespace stage
