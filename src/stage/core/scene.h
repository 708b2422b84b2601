#pragma once
// The scene manager: scenes entered by name, with create, show (will/did), hide
// (will/did) and destroy phases and an effect between them.
//
// A change from A to B runs, in this order:
//   B.create (when B has no view yet), A.hide(will), B.show(will),
//   the effect, A.hide(did), B.show(did), then A.destroy when scenes are released on change.
// Changes and removals asked for from any callback are applied after that callback
// returns (Stage::defer); a change asked for while an effect runs waits for its end.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "stage/core/stage.h"

namespace stage {

using Value = std::variant<std::monostate, bool, double, std::string>;
using Params = std::map<std::string, Value>;

// Reads a value as a type, or a fallback when it holds something else.
template <class T>
T value_or(const Value& v, T fallback) {
  if (auto p = std::get_if<T>(&v)) return *p;
  return fallback;
}
inline Value param(const Params& p, const std::string& key) {
  auto it = p.find(key);
  return it == p.end() ? Value{} : it->second;
}

enum class Scene_Phase { will, did };
enum class Scene_Effect { none, fade, slide_up, slide_right };

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(Group& /*view*/, const Params& /*params*/) {}
  virtual void show(Scene_Phase /*phase*/, Group& /*view*/, const Params& /*params*/) {}
  virtual void hide(Scene_Phase /*phase*/, Group& /*view*/) {}
  virtual void destroy(Group& /*view*/) {}
};

struct Scene_Change {
  Scene_Effect effect = Scene_Effect::none;
  double time = 500;  // ms
  Params params;
};

class Scene_Manager {
 public:
  // Scenes are drawn in `layer`, which the application places below its own layers.
  Scene_Manager(Stage& stage, Group& layer);
  ~Scene_Manager();

  void register_scene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory);

  void go_to(const std::string& name, Scene_Change change = {});
  // Destroys a scene (its view and its state); removing the current one leaves the screen
  // without a scene until the next change.
  void remove_scene(const std::string& name);
  void remove_hidden();

  // When set, the scene that is left is destroyed at the end of every change.
  bool release_on_change = false;

  std::string current_name() const { return current_; }
  // The scene shown before the current one; a scene removed and entered again keeps it.
  std::string previous_name() const { return previous_; }
  Scene* scene(const std::string& name) const;
  Group* view(const std::string& name) const;
  bool changing() const { return changing_; }

  void set_variable(const std::string& name, Value v) { variables_[name] = std::move(v); }
  Value variable(const std::string& name) const {
    auto it = variables_.find(name);
    return it == variables_.end() ? Value{} : it->second;
  }

  // Every phase call, for logs and tests: "B:create", "A:hide:will", ...
  std::function<void(const std::string&)> trace;

 private:
  struct Entry {
    std::unique_ptr<Scene> scene;
    Ref<Group> view;
  };
  void apply_change(const std::string& name, Scene_Change change);
  void finish_change(const std::string& from, const std::string& to, Params params);
  void destroy_entry(const std::string& name);
  void note(const std::string& s) {
    if (trace) trace(s);
  }

  Stage& stage_;
  Ref<Group> layer_;
  std::map<std::string, std::function<std::unique_ptr<Scene>()>> factories_;
  std::map<std::string, Entry> loaded_;
  std::map<std::string, Value> variables_;
  std::string current_, previous_;
  std::string vacated_;  // the current scene just removed, until the next change
  bool changing_ = false;
  Ref<Rect> blocker_;
  std::vector<std::pair<std::string, Scene_Change>> waiting_;
};

}  // namespace stage
