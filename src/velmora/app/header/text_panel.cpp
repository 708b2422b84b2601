#include "velmora/app/header/text_panel.h"

#include "velmora/app/ui.h"

namespace velmora::header_windows {

namespace {
constexpr float Border = 2;       // the area's outline, and the scroll view's inset within it
constexpr float Text_Top = 5;     // the text's distance below the top of the scrolling content
constexpr float Text_Bottom = 10;  // room under the last line when scrolled to the end
constexpr float Clear_Fill = 0.01f;  // the area's fill: there, but almost transparent
}  // namespace

Text_Panel Create_Text_Panel(App& app, const Text_Panel_Parameters& p) {
  Text_Panel panel;
  auto* parent = p.Parent.get();
  if (!parent) return panel;
  auto& stage = app.Stage;

  auto area = stage.new_rect(*parent, p.Left, p.Top, p.Width, p.Height);
  area->set_anchor(0, 0);
  area->name = p.Name + "_Area";
  area->fill = Theme_Color(app, p.Border_Color);
  area->fill.a = Clear_Fill;
  area->stroke = Theme_Color(app, p.Border_Color);
  area->stroke_width = Border;
  panel.Area = area;

  auto view = stage::Scroll_View::create(*parent, {.left = p.Left + Border,
                                                   .top = p.Top + Border,
                                                   .width = p.Width - 2 * Border,
                                                   .height = p.Height - 2 * Border,
                                                   .vertical_scroll = true,
                                                   .bottom_padding = Text_Bottom,
                                                   .hide_indicator = true,
                                                   .name = p.Name});
  panel.View = view;
  // Insets are measured from the area's edge; the content starts inside the border.
  auto body = stage.new_text(view->content(), p.Text, p.Scrolling_Inset - Border, Text_Top, Regular_Font(app), Body_Size(app, p.Text_Size),
                             p.Width - p.Scrolling_Trim, stage::Text_Align::left);
  body->set_anchor(0, 0);
  body->color = Theme_Color(app, p.Text_Color);
  panel.Body = body;

  panel.Bar = app.Functions->Create_Scroll_Bar({.Scroll_View_Reference = stage::Ref<stage::Scroll_View>(view),
                                                .X = p.Left + Border,
                                                .Y = p.Top + Border,
                                                .Width = Scroll_Bar::Grip_Width,
                                                .Height = p.Height - 2 * Border,
                                                .Display_Group = p.Parent});
  if (auto* bar_group = panel.Bar->Object.get()) bar_group->name = p.Name + "_Scroll_Bar";
  if (!panel.Bar->Get_Visibility()) {
    body->x = p.Fitting_Inset - Border;
    body->set_wrap_width(p.Width - p.Fitting_Trim);
  }
  std::weak_ptr<Scroll_Bar> bar = panel.Bar;
  view->listener = [bar](const stage::Scroll_Event& event) {
    if (auto b = bar.lock()) b->Move_Scroll_Bar(event);
  };
  return panel;
}

void Text_Panel::Destroy() {
  if (Bar) Bar->Destroy();
  Bar.reset();
  for (stage::Ref<stage::Object> piece : {stage::Ref<stage::Object>(Area), stage::Ref<stage::Object>(View),
                                          stage::Ref<stage::Object>(Body)})
    if (auto* o = piece.get()) o->remove_self();
  Area.reset();
  View.reset();
  Body.reset();
}

stage::Group* Scene_View(App& app) {
  if (!app.Scenes) return nullptr;
  const std::string name = app.Scenes->current_name();
  return name.empty() ? nullptr : app.Scenes->view(name);
}

stage::Transition_Id Move_Scene_View(App& app, const std::function<stage::Point()>& target, double time, double delay,
                                     std::function<void()> on_complete) {
  auto* view = Scene_View(app);
  if (!view) return 0;
  const stage::Point to = target();
  stage::Ref<stage::Object> moved = view->ref();
  return app.Stage.transition_to(moved, {.x = to.x,
                                         .y = to.y,
                                         .time = time,
                                         .delay = delay,
                                         .easing = stage::Easing::linear,
                                         .on_complete = [moved, target, on_complete] {
                                           if (auto* v = moved.get()) {
                                             const stage::Point end = target();
                                             v->set_position(end.x, end.y);
                                           }
                                           if (on_complete) on_complete();
                                         }});
}

}  // namespace velmora::header_windows
