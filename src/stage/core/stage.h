#pragma once
// The stage: the display tree's root, and everything that happens over time on it —
// timers, transitions, frame listeners, touches, keys and orientation — on one thread.
//
// Callbacks run one after another. Changes that must not happen in the middle of a
// dispatch (scene changes, removals asked for by the scene manager) are queued with
// defer() and run right after the callback that asked for them returns.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/core/clock.h"
#include "stage/core/content.h"
#include "stage/core/display.h"
#include "stage/core/easing.h"

namespace stage {

using Timer_Id = std::uint64_t;
using Transition_Id = std::uint64_t;
using Listener_Id = std::uint64_t;

enum class Touch_Phase { began, moved, ended, cancelled };
const char* touch_phase_name(Touch_Phase p);

struct Touch_Event {
  Touch_Phase phase = Touch_Phase::began;
  float x = 0, y = 0;              // content units
  float x_start = 0, y_start = 0;  // where the finger went down
  int id = 0;
  double time = 0;
  Object* target = nullptr;  // the object whose listener is called
};

enum class Key_Phase { down, up };
struct Key_Event {
  std::string name;  // "back", "b", "s", "enter", "0".."9", "deleteBack", ...
  Key_Phase phase = Key_Phase::down;
  bool command = false;  // Command (macOS) or Ctrl held
  bool shift = false;
};

struct Orientation_Event {
  Orientation type = Orientation::portrait;
};

// What a transition changes; unset fields are left alone.
struct Transition_Params {
  std::optional<float> x, y, x_scale, y_scale, alpha;
  double time = 500;   // ms
  double delay = 0;    // ms before it starts (start values are read then)
  Easing easing = Easing::linear;
  std::function<void()> on_complete;
};

class Stage {
 public:
  Stage(Clock& clock, std::shared_ptr<Font_Registry> fonts = Font_Registry::shipped());
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // --- display ---
  Group& root() { return *root_; }
  const Group& root() const { return *root_; }
  Font_Registry& fonts() { return *fonts_; }
  const std::shared_ptr<Font_Registry>& font_registry() const { return fonts_; }
  Ref<Group> new_group(Group& parent);
  Ref<Rect> new_rect(Group& parent, float x, float y, float w, float h);
  Ref<Text> new_text(Group& parent, const std::string& text, float x, float y, const std::string& font, float size,
                     float wrap_width = 0, Text_Align align = Text_Align::left);
  Ref<Image> new_image(Group& parent, std::shared_ptr<const Image_Sheet> sheet, int frame, float w, float h);
  Ref<Text_Field> new_text_field(Group& parent, float x, float y, float w, float h);
  // Adds an object of any kind (for engine extensions such as widgets).
  template <class T, class... A>
  Ref<T> add(Group& parent, A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    parent.insert(Ref<Object>(std::static_pointer_cast<Object>(p)));
    return Ref<T>(p);
  }

  // --- screen ---
  const Viewport& viewport() const { return viewport_; }
  void set_screen(int pixel_width, int pixel_height, Orientation orientation);
  Orientation orientation() const { return orientation_; }

  // --- time ---
  Clock& clock() { return clock_; }
  double now() const { return now_; }
  // Runs everything that is due up to the clock's time.
  void update();
  // Moves a manual clock on by ms, one frame (1000/60 ms) at a time, updating as it goes.
  void advance(double ms);
  static constexpr double frame_ms = 1000.0 / 60.0;

  Timer_Id timer(double delay_ms, std::function<void()> fn, int iterations = 1);  // 0 = forever
  // A timer bound to an owner, as transitions are: cancelled when the owner (or a group
  // holding it) leaves the tree, so its callback may safely use what the owner keeps.
  Timer_Id timer(const Ref<Object>& owner, double delay_ms, std::function<void()> fn, int iterations = 1);
  size_t pending_timers() const { return timers_.size(); }
  void cancel_timer(Timer_Id id);
  bool timer_pending(Timer_Id id) const;

  Transition_Id transition_to(const Ref<Object>& object, Transition_Params params);
  void cancel_transition(Transition_Id id);
  void cancel_transitions(const Object* object);  // and those of its descendants
  bool transitioning(const Object* object) const;
  // An object whose scale a running transition changes, with the larger of the scales it
  // goes between on each axis: a canvas draws the texts inside it from pictures made once
  // at that scale while it moves, as a phone animates a layer, not again at every step.
  struct Zoom {
    const Object* object = nullptr;
    float x_scale = 1, y_scale = 1;
  };
  std::vector<Zoom> zooms() const;

  // Called once per update with the time, after timers and transitions.
  Listener_Id on_frame(std::function<void(double now)> fn);
  void remove_listener(Listener_Id id);

  void defer(std::function<void()> fn);
  void flush_deferred();

  // --- touch ---
  // Delivers a touch at content coordinates. Returns true when an object took it.
  bool touch(Touch_Phase phase, float x, float y, int id = 0);
  // Sends every later event of the touch to this object alone (nullptr releases it).
  void set_focus(const Ref<Object>& object, int touch_id = 0);
  Object* focus(int touch_id = 0) const;
  // Hands a touch over to another object (a scroll view taking a drag from a control):
  // the holder gets "cancelled", the new owner "began" at the current position, with
  // the original start, and holds the touch from then on.
  void hand_over(const Touch_Event& event, const Ref<Object>& to);
  // Front-most objects under a point, front to back, each followed by its groups.
  std::vector<Ref<Object>> hit_list(float x, float y);

  // --- keys and orientation ---
  Listener_Id on_key(std::function<bool(const Key_Event&)> fn);
  bool key(const Key_Event& event);  // true when a listener handled it
  Listener_Id on_orientation(std::function<void(const Orientation_Event&)> fn);
  // The device turned: the screen swaps axes for a landscape/portrait change and listeners hear of it.
  void rotate(Orientation orientation);

  // --- the native text field ---
  void set_text_focus(const Ref<Text_Field>& field);
  Text_Field* text_focus() const { return text_focus_.get(); }
  void text_input(const std::string& utf8);  // typed characters go to the focused field
  void text_submit();                        // Return in the focused field

  // --- drawing ---
  // Hosts draw a frame only when the picture may have changed, and sleep while nothing moves:
  //
  //   stage.update();
  //   if (stage.needs_frame()) { draw(stage); stage.mark_drawn(); }
  //   if (!stage.animating()) sleep until an event or stage.next_due();
  //
  // Whether something moves by itself this frame: a transition under way or a frame listener.
  bool animating() const;
  // Whether the picture may differ from the one last drawn: a touch, key, text, turn,
  // timer, transition, frame listener or deferred work ran since mark_drawn().
  bool needs_frame() const { return needs_frame_; }
  void mark_drawn() { needs_frame_ = false; }
  // Something outside the stage's callbacks changed the tree (or the window lost its picture).
  void invalidate() { needs_frame_ = true; }
  // Clock time of the next timer or delayed transition start; nothing when none waits.
  std::optional<double> next_due() const;
  // An image sheet the application will soon draw from: a host may read it ahead, in the
  // background once the first frame is out, so that the frame that first shows it does
  // not wait for it.
  void expect_images(std::shared_ptr<const Image_Sheet> sheet) { expected_images_.push_back(std::move(sheet)); }
  const std::vector<std::shared_ptr<const Image_Sheet>>& expected_images() const { return expected_images_; }

  // --- ending ---
  void request_exit() { exit_requested_ = true; }
  bool exit_requested() const { return exit_requested_; }

  // Called by the tree when an object leaves it.
  void forget(const Object* object);

 private:
  struct Timer {
    Timer_Id id;
    double due, delay;
    int remaining;  // 0 = forever
    std::function<void()> fn;
    std::weak_ptr<Object> owner;
    bool owned = false;
  };
  struct Running {
    Transition_Id id;
    std::weak_ptr<Object> object;
    Transition_Params p;
    double start;  // when the delay ends
    bool started = false;
    float from_x = 0, from_y = 0, from_xs = 1, from_ys = 1, from_a = 1;
    bool done = false;
  };
  void begin(Running& r);
  void apply(Running& r, double t);
  void dispatch_frame();
  bool deliver(Object* to, const Touch_Event& base);

  Clock& clock_;
  std::shared_ptr<Font_Registry> fonts_;
  std::shared_ptr<Group> root_;
  Viewport viewport_;
  Orientation orientation_ = Orientation::portrait;
  double now_ = 0;
  std::uint64_t next_id_ = 1;

  std::vector<Timer> timers_;
  std::vector<Running> transitions_;
  std::vector<std::pair<Listener_Id, std::function<void(double)>>> frame_listeners_;
  std::vector<std::pair<Listener_Id, std::function<bool(const Key_Event&)>>> key_listeners_;
  std::vector<std::pair<Listener_Id, std::function<void(const Orientation_Event&)>>> orientation_listeners_;
  std::deque<std::function<void()>> deferred_;
  bool flushing_ = false;

  struct Touch_State {
    float x_start = 0, y_start = 0;
    std::weak_ptr<Object> focus;
  };
  std::map<int, Touch_State> touches_;
  Ref<Text_Field> text_focus_;
  bool exit_requested_ = false;
  bool needs_frame_ = true;  // nothing has been drawn yet
  std::vector<std::shared_ptr<const Image_Sheet>> expected_images_;
};

}  // namespace stage
