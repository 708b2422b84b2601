#include "velmora/app/toolkit/window.h"

#include <algorithm>

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

Window::Window(App& app, std::string name, bool active_while_opening)
    : Name(std::move(name)), app_(app), registry_(&app.Windows), active_while_opening_(active_while_opening) {
  registry_->made_.push_back(this);
}

Window::~Window() {
  if (!registry_) return;
  registry_->Remove(*this);
  std::erase(registry_->made_, this);
}

Window_Registry::~Window_Registry() {
  for (Window* w : made_) w->registry_ = nullptr;
}

Window_Flag::Window_Flag(App& app, const char* name, Kind kind) : registry_(app.Windows), name_(name), kind_(kind) {
  app.Register_Flag(std::string(name) + (kind == Kind::Active ? "_Active" : "_Transition"),
                    [&registry = registry_, name, kind] {
                      const Window* w = registry.Find(name);
                      return w && (kind == Kind::Active ? w->Active() : w->Transition());
                    });
}

Window_Flag::operator bool() const {
  const Window* w = registry_.Find(name_);
  return w && (kind_ == Kind::Active ? w->Active() : w->Transition());
}

bool Window::Left_With_Group() const {
  if (!bound_) return false;
  const stage::Object* group = group_.get();
  return !group || !group->stage();
}

stage::Transition_Id Window::Animate_In(const stage::Ref<stage::Object>& object, stage::Transition_Params params,
                                        std::function<void()> after) {
  auto done = std::move(params.on_complete);
  params.on_complete = [self = shared_from_this(), done = std::move(done), after = std::move(after)] {
    if (self->state_ != Window_Life::opening || self->asked_) return;
    if (done) done();
    self->Opened();
    if (after) after();
  };
  return app_.Stage.transition_to(object, std::move(params));
}

stage::Transition_Id Window::Animate_Out(const stage::Ref<stage::Object>& object, stage::Transition_Params params,
                                         std::function<void()> after) {
  Closing();
  Lay_Out = nullptr;
  Close = nullptr;
  auto done = std::move(params.on_complete);
  params.on_complete = [self = shared_from_this(), done = std::move(done), after = std::move(after)] {
    if (done) done();
    self->Closed();
    if (after) after();
  };
  if (!object) {
    params.on_complete();
    return 0;
  }
  return app_.Stage.transition_to(object, std::move(params));
}

bool Window::Active() const {
  switch (state_) {
    case Window_Life::closed: return false;
    case Window_Life::opening: return active_while_opening_;
    case Window_Life::open: return true;
    case Window_Life::closing: return was_open_ || active_while_opening_;
  }
  return false;
}

bool Window::Ask() {
  if (state_ != Window_Life::closed) return false;
  state_ = Window_Life::opening;
  asked_ = true;
  was_open_ = false;
  if (registry_) registry_->Raise(*this);
  return true;
}

void Window::Withdraw_Ask() {
  if (asked_) Closed();
}

void Window::Opening() {
  asked_ = false;
  state_ = Window_Life::opening;
  was_open_ = false;
  if (registry_) registry_->Raise(*this);
}

void Window::Opened() {
  if (state_ != Window_Life::opening || asked_) return;
  state_ = Window_Life::open;
  was_open_ = true;
}

void Window::Closing() {
  if (state_ == Window_Life::closed) return;
  asked_ = false;
  state_ = Window_Life::closing;
}

void Window::Request_Close(std::function<void()> then) {
  if (asked_) {
    if (then) when_closed_.push_back(std::move(then));
    return Closed();
  }
  if (!Close) return;
  if (then) when_closed_.push_back(std::move(then));
  auto close = Close;  // the window may drop its close operation while it runs
  close();
}

void Window::When_Closed(stage::Ref<stage::Object> owner, std::function<void()> then) {
  when_closed_.push_back([owner = std::move(owner), then = std::move(then)] {
    if (auto o = owner.lock(); o && o->stage()) then();
  });
}

void Window::After_Closing(std::function<void()> then) {
  if (state_ != Window_Life::closed && then) when_closed_.push_back(std::move(then));
}

void Window::Closed() {
  if (state_ == Window_Life::closed) return;
  // Taken first: what runs may open the window again.
  auto waiting = std::move(when_closed_);
  Discarded();
  for (auto& then : waiting) then();
}

void Window::Discarded() {
  if (registry_) registry_->Remove(*this);
  state_ = Window_Life::closed;
  was_open_ = false;
  asked_ = false;
  Lay_Out = nullptr;
  Close = nullptr;
  when_closed_.clear();
}

const std::vector<Window*>& Window_Registry::Front_To_Back() const {
  Prune();
  return windows_;
}

void Window_Registry::Prune() const {
  std::vector<Window*> gone;
  for (auto* w : windows_)
    if (w->Left_With_Group()) gone.push_back(w);
  for (auto* w : gone) w->Discarded();
}

void Window_Registry::Request_Close(const std::string& name, std::function<void()> then) {
  if (Window* w = Find(name)) w->Request_Close(std::move(then));
}

Window* Window_Registry::Find(const std::string& name) const {
  Prune();
  for (auto* w : windows_)
    if (w->Name == name) return w;
  return nullptr;
}

Window_Life Window_Registry::State(const std::string& name) const {
  const Window* w = Find(name);
  return w ? w->State() : Window_Life::closed;
}

bool Window_Registry::Covering_Window_Shown() const {
  for (const char* name : {window_name::Main_Menu, window_name::Calculator, window_name::Help_Window,
                           window_name::Results_Window, window_name::Load_Window})
    if (Is_Shown(State(name))) return true;
  return false;
}

void Window_Registry::Lay_Out_Every_Window(const Orientation_Request& request) {
  // A copy: a layout may open or close another window.
  const auto windows = Front_To_Back();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window* w = *it;
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) continue;
    if (w->State() == Window_Life::closed || !w->Lay_Out) continue;
    auto lay_out = w->Lay_Out;  // the layout may replace itself
    lay_out(request);
  }
}

void Window_Registry::Remove(Window& window) { std::erase(windows_, &window); }

void Window_Registry::Raise(Window& window) {
  Remove(window);
  windows_.insert(windows_.begin(), &window);
}

}  // namespace velmora
