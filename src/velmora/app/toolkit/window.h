#pragma once
// One life cycle for every window: closed, opening, open, closing. A window is made for
// one showing: its object is asked for or opens, and is over once it has closed. It
// stands in the App's registry of windows, front to back, from its ask or opening until
// it has gone (or goes with its display group); the orientation listener lays out what
// the registry holds and the back key reads it. The `_Active` and `_Transition` flags
// are read from the registry by window name, never kept by hand.

#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "stage/core/display.h"
#include "stage/core/stage.h"
#include "velmora/app/toolkit/back_rules.h"

namespace velmora {

struct Orientation_Request;
class App;
class Window_Registry;

class Window : public std::enable_shared_from_this<Window> {
 public:
  // `active_while_opening`: the alert counts as active from the start of its opening.
  // Made with std::make_shared: its animations keep it while they run.
  Window(App& app, std::string name, bool active_while_opening = false);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string Name;

  Window_Life State() const { return state_; }
  // Open and settled, or closing after having been open (the alert: from its opening on).
  bool Active() const;
  // Opening or closing.
  bool Transition() const { return state_ == Window_Life::opening || state_ == Window_Life::closing; }

  // Asked for, with its opening still to start (a button's pulse, a window above making
  // way): from now on it counts as opening, so that every rule that keeps two windows
  // apart sees it. False, and nothing changes, unless it was closed.
  bool Ask();
  bool Asked() const { return asked_; }
  // Asked for, and then not opened after all: closed again.
  void Withdraw_Ask();

  // The window's animation in has started: it comes to the front of the registry.
  void Opening();
  // Its animation in has ended; nothing unless it was opening.
  void Opened();
  // Its animation out has started (also while it was still opening).
  void Closing();
  // A window that is still leaving but no longer counts as open (its panel has gone
  // while a last piece still slides away).
  void No_Longer_Active() { was_open_ = false; }
  // It has gone: what waited for its closing runs now. Nothing while it is closed.
  void Closed();
  // It went with what it stood on, without a closing of its own: what waited for its
  // closing never runs.
  void Discarded();

  // Its layout for an orientation while it is on screen; unset while it has nothing to
  // lay out (closed, or closing and left alone).
  std::function<bool(const Orientation_Request&)> Lay_Out;
  // Its close operation, as its own Cancel or X does; unset once its closing has begun.
  std::function<void()> Close;
  // Closes it if it can be closed now, and runs `then` once it has gone; does nothing
  // otherwise (and `then` never runs). A window only asked for is closed at once.
  void Request_Close(std::function<void()> then = {});
  // Runs `then` once the window has gone, if `owner` is still on the stage then: what
  // waits for a window needs no timer that asks again and again.
  void When_Closed(stage::Ref<stage::Object> owner, std::function<void()> then);
  // Runs `then` once the window has gone, if it is on screen now (closing included):
  // what must follow a window that may already be on its way out.
  void After_Closing(std::function<void()> then);

  // What a showing's pieces and callbacks ask of it, rather than keeping a closing flag of
  // their own. Its closing has begun, or it has gone (or it never began).
  bool Leaving() const { return state_ == Window_Life::closing || state_ == Window_Life::closed; }
  // Open and settled.
  bool Settled() const { return state_ == Window_Life::open; }
  // It goes with `group` (the group it stands in): discarded, without a closing of its own,
  // if the group leaves the tree while the window is on screen, as a timer bound to an
  // owner is cancelled.
  void Bind(stage::Ref<stage::Object> group) {
    group_ = std::move(group);
    bound_ = true;
  }
  // Its animation in, wired to its life: when it ends, unless the closing began first,
  // `params.on_complete` runs (its pieces settle), the window is open, then `after` runs.
  stage::Transition_Id Animate_In(const stage::Ref<stage::Object>& object, stage::Transition_Params params,
                                  std::function<void()> after = {});
  // This window as the kind it was made as.
  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  // Its animation out, wired to its life: closing now, with its close and layout dropped
  // (a second close or a rotation leave it alone); when it ends `params.on_complete` runs
  // (its pieces go), then it has gone, then `after` runs.
  stage::Transition_Id Animate_Out(const stage::Ref<stage::Object>& object, stage::Transition_Params params,
                                   std::function<void()> after = {});

 protected:
  App& app_;

 private:
  friend class Window_Registry;
  // Its display group has left the tree while it was on screen.
  bool Left_With_Group() const;
  // Null once the registry has gone: a window kept by an animation may outlive the App
  // when the stage is torn down after it.
  Window_Registry* registry_;
  stage::Ref<stage::Object> group_;
  bool bound_ = false;
  Window_Life state_ = Window_Life::closed;
  bool was_open_ = false;
  bool asked_ = false;
  bool active_while_opening_ = false;
  std::vector<std::function<void()>> when_closed_;
};

// A window's `_Active` or `_Transition` flag, read from the registry by the window's
// name (false while none of that name is on screen). Made once per name: the script
// driver's dump shows it as Name + "_Active" or "_Transition".
class Window_Flag {
 public:
  enum class Kind { Active, Transition };
  Window_Flag(App& app, const char* name, Kind kind);
  operator bool() const;

 private:
  const Window_Registry& registry_;
  const char* name_;
  Kind kind_;
};

class Window_Registry {
 public:
  Window_Registry() = default;
  ~Window_Registry();
  Window_Registry(const Window_Registry&) = delete;
  Window_Registry& operator=(const Window_Registry&) = delete;

  // Every window on screen or asked for, the most recently opened first.
  const std::vector<Window*>& Front_To_Back() const;
  Window* Find(const std::string& name) const;
  // The state of the window of that name; closed when there is none.
  Window_Life State(const std::string& name) const;
  // One of the windows that each cover what the others are opened from (the header's
  // menu and calculator, the button bar's help, load and results windows) is shown or
  // asked for: at most one of them stands on screen at a time.
  bool Covering_Window_Shown() const;
  // Asks the window of that name to close (see Window::Request_Close); nothing when none is there.
  void Request_Close(const std::string& name, std::function<void()> then = {});
  // Runs the layout of every window on screen, back to front.
  void Lay_Out_Every_Window(const Orientation_Request& request);

 private:
  friend class Window;
  // Windows whose group has left the tree go with it.
  void Prune() const;
  void Remove(Window& window);
  void Raise(Window& window);
  mutable std::vector<Window*> windows_;
  std::vector<Window*> made_;  // every window that exists, on screen or not
};

}  // namespace velmora
