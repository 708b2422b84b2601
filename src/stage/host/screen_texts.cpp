/*
 * Walks the stage's object tree to list the texts that can be seen, then searches that list or
 * prints it. The walk is depth first in child order, and the search relies on that order to find
 * the front-most match.
 */
#include "stage/host/screen_texts.h"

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
