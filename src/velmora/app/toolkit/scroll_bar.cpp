// The thin scroll indicator shown beside every scrolling area.

#include <algorithm>
#include <cmath>

#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

// Builds a track and a grip in a group of their own, then moves the grip to mirror the scroll
// area's offset. The content height is fixed here, while offset and visible height are read afresh
// from the area's callbacks on each step. Scroll phases come in through Move_Scroll_Bar, which
// steps at once or starts a timer that does the stepping.
std::shared_ptr<Scroll_Bar> Functions::Create_Scroll_Bar(const Scroll_Bar_Parameters& parameters) {
  auto bar = std::shared_ptr<Scroll_Bar>(new Scroll_Bar(*this));
  bar->Parameters = parameters;
  const Scroll_Bar_Parameters& p = bar->Parameters;
  stage::Stage& s = app.Stage;
  stage::Group& parent = p.Display_Group ? *p.Display_Group : Default_Group();
  auto group = s.new_group(parent);
  bar->Object = group;

  const float x = p.X ? *p.X : s.viewport().origin_x;
  auto track = s.new_rect(*group, x, p.Y, p.Width, p.Height);
  track->set_anchor(0, 0);
  track->fill = Theme_Color(app, "Scroll_Bar_Track");
  bar->Track = track;
  auto grip = s.new_rect(*group, x, p.Y, Scroll_Bar::Grip_Width, Scroll_Bar::Grip_Start_Height);
  grip->set_anchor(0, 0);
  grip->fill = Theme_Color(app, "Scroll_Bar_Grip");
  bar->Grip = grip;

  const Scroll_Area& area = p.Scroll_View_Reference;
  // A table's rows are counted now: owners that change them make a new bar.
  if (p.Scroll_Height) {
    bar->content_height_ = *p.Scroll_Height;
  } else if (p.Tableview_Scroll) {
    bar->content_height_ = (area.Row_Count ? static_cast<float>(area.Row_Count()) : 0.f) * p.Tableview_Row_Height;
  } else {
    bar->content_height_ = area.Content_Height ? area.Content_Height() : 0.f;
  }
  const float visible = area.Visible_Height ? area.Visible_Height() : 0.f;
  // The grip takes the visible share of the content: 300 visible of 1200 beside a 400 high track
  // gives 100. Shorter content is capped at the full track, and a content height of zero skips the
  // division.
  const float grip_height =
      bar->content_height_ > 0 ? std::min(visible / bar->content_height_ * p.Height, p.Height) : p.Height;
  grip->set_size(Scroll_Bar::Grip_Width, grip_height);
  // Content that fits needs no bar.
  if (grip_height > p.Height - Scroll_Bar::Hide_Margin) group->visible = false;
  return bar;
}

// Once the grip or the scroll area is gone the timer is cancelled, so it does not go on polling.
void Scroll_Bar::Step() {
  const Scroll_Area& area = Parameters.Scroll_View_Reference;
  auto grip = Grip.lock();
  if (!grip || !area.Exists || !area.Exists()) {
    Stop_Following();
    return;
  }
  const float offset = area.Offset ? area.Offset() : 0.f;
  const float visible = area.Visible_Height ? area.Visible_Height() : 0.f;
  const float fraction = content_height_ > 0 ? std::fabs(offset) / content_height_ : 0.f;
  // Scrolling down makes the offset negative, hence the absolute value: -300 of 1200 puts the grip
  // a quarter of the way down.
  float top = Parameters.Y + Parameters.Height * fraction;
  if (top < Parameters.Y || offset >= 0) {
    top = Parameters.Y;  // pulled down past the top
  } else if (top + grip->h > Parameters.Y + visible) {
    top = Parameters.Y + visible - grip->h;  // pushed past the end
  }
  grip->y = top;
}

void Scroll_Bar::Stop_Following() {
  if (timer_) functions_.app.Stage.cancel_timer(timer_);
  timer_ = 0;
}

bool Scroll_Bar::Following() const { return timer_ && functions_.app.Stage.timer_pending(timer_); }

// "momentum" and "stopped" leave a running timer alone. Other phases cancel it first, so two never
// run together.
void Scroll_Bar::Move_Scroll_Bar(std::string_view phase) {
  if (phase == "momentum" || phase == "stopped") {
    Step();
    return;
  }
  Stop_Following();
  if (phase == "moved") {
    Step();
  } else if (phase == "ended") {
    // The timer holds the bar weakly, so following does not prolong its life.
    std::weak_ptr<Scroll_Bar> weak = weak_from_this();
    timer_ = functions_.app.Stage.timer(
        stage::Ref<stage::Object>(Object), 1,
        [weak] {
          if (auto b = weak.lock()) b->Step();
        },
        Follow_Steps);
  }
}

void Scroll_Bar::Reload() {
  Stop_Following();
  Step();
}

bool Scroll_Bar::Get_Visibility() const {
  auto g = Object.lock();
  return g && g->visible;
}

void Scroll_Bar::Destroy() {
  Stop_Following();
  if (auto g = Object.lock()) g->remove_self();
}

}  // namespace velmora
