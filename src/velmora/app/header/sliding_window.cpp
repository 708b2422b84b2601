#include "velmora/app/header/sliding_window.h"

#include "velmora/app/app.h"

namespace velmora::header_windows {

void Sliding_Window::Open(stage::Point start) {
  auto& stage = app().Stage;
  setup_.Life->Opening();
  std::weak_ptr<Sliding_Window> weak = weak_from_this();
  setup_.Life->Close = [weak] {
    if (auto s = weak.lock()) s->Close();
  };
  setup_.Life->Lay_Out = [weak](const Orientation_Request& orientation) {
    if (auto s = weak.lock()) s->Lay_Out(orientation);
    return true;
  };
  Window* life = setup_.Life;
  dim_ = app().Functions->Show_Modal_Background({.Function = [life] { life->Request_Close(); },
                                                 .Full_Screen = setup_.Full_Screen_Background,
                                                 .Display_Group = app().Header_Group,
                                                 .Name = setup_.Name + "_Background"});

  group_ = stage.new_group(header.Get_Header_Group());
  group_->set_anchor(0, 0);
  group_->name = setup_.Name;
  group_->set_position(start.x, start.y);
  Lay_Out({app().Functions->Current_Orientation});

  slide_ = stage.transition_to(group_, {.x = 0.f,
                                        .y = 0.f,
                                        .time = Slide_Time,
                                        .easing = stage::Easing::out_back,
                                        .on_complete = [weak] {
                                          auto s = weak.lock();
                                          if (!s) return;
                                          if (auto* g = s->group_.get()) g->set_position(0, 0);
                                          s->setup_.Life->Opened();
                                        }});
  scene_move_ = Move_Scene_View(
      app(), [weak] { return weak.lock() ? weak.lock()->Scene_Offset() : stage::Point{}; }, Scene_Time, 0, [weak] {
        if (auto s = weak.lock()) s->scene_arrived_ = true;
      });
}

void Sliding_Window::Lay_Out(const Orientation_Request& request) {
  auto* window = group_.get();
  if (!window) return;
  auto& stage = app().Stage;
  orientation_ = request.Orientation;
  const bool sliding = setup_.Life->Transition();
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
  setup_.Life->Closing();
  if (dim_) dim_->Destroy();
  // From here on a rotation, a second Close or the back key leave the window alone.
  setup_.Life->Lay_Out = nullptr;
  setup_.Life->Close = nullptr;
  Closing_Begins();

  const stage::Point to = Closed_Position();
  auto self = shared_from_this();
  slide_ = stage.transition_to(group_, {.x = to.x,
                                        .y = to.y,
                                        .time = Slide_Time,
                                        .easing = stage::Easing::in_back,
                                        .on_complete = [self] {
                                          self->panel_.Destroy();
                                          if (auto* g = self->group_.get()) g->remove_self();
                                          self->setup_.Life->Closed();
                                        }});
  scene_move_ = Move_Scene_View(app(), [] { return stage::Point{0, 0}; }, Scene_Time, Scene_Pause);
}

void Sliding_Window::Stop_Scene_Move() { app().Stage.cancel_transition(scene_move_); }

}  // namespace velmora::header_windows
