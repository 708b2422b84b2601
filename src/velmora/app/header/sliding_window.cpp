#include "velmora/app/header/sliding_window.h"

#include "velmora/app/app.h"

namespace velmora::header_windows {

void Sliding_Window::Open(stage::Point start) {
  auto& stage = app().Stage;
  Opening();
  Window::Close = [this] { Close(); };
  Window::Lay_Out = [this](const Orientation_Request& orientation) {
    Lay_Out(orientation);
    return true;
  };
  // The background, which the window holds, closes the one on screen by its name.
  dim_ = app().Functions->Show_Modal_Background({.Function = [&windows = app().Windows, name = Name] {
                                                   windows.Request_Close(name);
                                                 },
                                                 .Full_Screen = setup_.Full_Screen_Background,
                                                 .Display_Group = app().Header_Group,
                                                 .Name = setup_.Name + "_Background"});

  group_ = stage.new_group(header.Get_Header_Group());
  Bind(group_);
  group_->set_anchor(0, 0);
  group_->name = setup_.Name;
  group_->set_position(start.x, start.y);
  Lay_Out({app().Functions->Current_Orientation});

  slide_ = Animate_In(group_, {.x = 0.f,
                               .y = 0.f,
                               .time = Slide_Time,
                               .easing = stage::Easing::out_back,
                               .on_complete = [this] {
                                 if (auto* g = group_.get()) g->set_position(0, 0);
                               }});
  // The scene's move holds the window while it runs.
  auto self = Self<Sliding_Window>();
  scene_move_ = Move_Scene_View(
      app(), [self] { return self->Scene_Offset(); }, Scene_Time, 0, [self] { self->scene_arrived_ = true; });
}

void Sliding_Window::Lay_Out(const Orientation_Request& request) {
  auto* window = group_.get();
  if (!window) return;
  auto& stage = app().Stage;
  orientation_ = request.Orientation;
  const bool sliding = Transition();
  if (!sliding) window->set_position(0, 0);

  panel_.Destroy();
  if (auto* old = pieces_.get()) old->remove_self();
  pieces_ = stage.new_group(*window);
  pieces_->set_anchor(0, 0);
  Build(*pieces_);

  if (dim_) dim_->Change_Orientation();
  // Once the scene has arrived (or the window stands still) it follows the rotation at once.
  if (!sliding || scene_arrived_)
    if (auto* view = Scene_View(app())) {
      const auto offset = Scene_Offset();
      view->set_position(offset.x, offset.y);
    }
}

void Sliding_Window::Close() {
  auto& stage = app().Stage;
  stage.cancel_transition(slide_);
  stage.cancel_transition(scene_move_);
  Closing();
  if (dim_) dim_->Destroy();
  // From here on a rotation, a second Close or the back key leave the window alone.
  Window::Lay_Out = nullptr;
  Window::Close = nullptr;
  Closing_Begins();

  const stage::Point to = Closed_Position();
  slide_ = Animate_Out(group_, {.x = to.x,
                                .y = to.y,
                                .time = Slide_Time,
                                .easing = stage::Easing::in_back,
                                .on_complete = [this] {
                                  panel_.Destroy();
                                  if (auto* g = group_.get()) g->remove_self();
                                }});
  scene_move_ = Move_Scene_View(app(), [] { return stage::Point{0, 0}; }, Scene_Time, Scene_Pause);
}

void Sliding_Window::Stop_Scene_Move() { app().Stage.cancel_transition(scene_move_); }

}  // namespace velmora::header_windows
