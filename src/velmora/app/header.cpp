#include "velmora/app/header.h"

#include "velmora/reference/code_edition.h"

#include "velmora/app/app.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/user_settings.h"

namespace velmora {

namespace {
// Of the header sheet.
constexpr int Menu_Frame = 1;
constexpr int Calculator_Frame = 2;
}  // namespace

Header::Header(App& a) : app(a) {}

Header::~Header() = default;

stage::Group& Header::Get_Header_Group() { return *app.Header_Group; }

void Header::Results_Window_Close() { app.Windows.Request_Close(window_name::Results_Window); }

void Header::Help_Window_Close() { app.Windows.Request_Close(window_name::Help_Window); }

void Header::Save_Calculation_Window_Close() { app.Windows.Request_Close(window_name::Save_Window); }

void Header::Settings_Selection_Window_Close() { app.Windows.Request_Close(window_name::Settings_Selection); }

void Header::Load() {
  // The settings, texts and units; what was set back is told after start.
  auto& data = *app.Data;
  const auto start = data.Load();
  Refresh_Menu_Text();
  const auto& texts = data.Language_Text;
  // The bar, laid out for the orientation the device is in.
  Build_Header_Bar();
  Header_Orientation_Handler({app.Functions->Current_Orientation});

  app.Register_Flag("Block_Touches", [this] { return Block_Touches; });

  // The home scene half a second after start.
  app.Stage.timer(stage::Ref<stage::Object>(app.Header_Group), 500, [this] {
    app.Functions->Change_Scene(App::Home_Scene_Name, {.effect = stage::Scene_Effect::fade, .time = 500});
  });

  // The terms until they are accepted.
  const bool accepted = data.Settings.Accepted;
  if (!accepted) Show_User_Agreement_Window();

  // What was set back comes first, then the What's New notice, its number stored at
  // once so that it shows only once.
  if (start.Tell())
    notices_.emplace_back(Text(texts, "Settings", "Alert_Title_Settings_Reset"),
                          User_Settings::Reset_Text(start, texts));
  const auto& number = Text_Node(texts, {"Whats_New", "Whats_New_Settings_Number"});
  const bool whats_new = accepted && number.is_number() && data.Settings.Whats_New_Number != number.get<double>();
  if (whats_new) {
    notices_.emplace_back(Text(texts, "Whats_New", "Whats_New_Title"), Whats_New_Message());
    if (!data.Write_Settings([&](Settings_Record& record) { record.Whats_New_Number = number.get<double>(); }))
      notices_.emplace_back(Text(texts, "Common_Text", "Alert_Please_Try_Again_Text"),
                            Text(texts, "Settings", "Alert_Message_Whats_New_Not_Saved"));
  }
  if (!notices_.empty()) {
    telling_ = true;
    if (accepted) Block_Touches = release_after_telling_ = true;
    app.Stage.timer(stage::Ref<stage::Object>(app.Header_Group), start.Tell() ? 1000 : 1500, [this] { Tell_Next(); });
  }
}

void Header::Tell(std::string title, std::string text) {
  notices_.emplace_back(std::move(title), std::move(text));
  if (telling_) return;
  telling_ = true;
  Tell_Next();
}

void Header::Tell_If_Not_Saved(bool saved, const char* text_key) {
  const auto& texts = app.Data->Language_Text;
  if (!saved) Tell(Text(texts, "Common_Text", "Alert_Please_Try_Again_Text"), Text(texts, "Settings", text_key));
}

void Header::Tell_Next() {
  if (notices_.empty()) {
    telling_ = false;
    if (release_after_telling_) Block_Touches = release_after_telling_ = false;
    return;
  }
  auto& f = *app.Functions;
  // Another alert on screen (an exit question, a save's answer): this one waits for it.
  if (f.User_Alert_Active || f.User_Alert_Transition) {
    app.Stage.timer(stage::Ref<stage::Object>(app.Header_Group), 250, [this] { Tell_Next(); });
    return;
  }
  const auto [title, text] = notices_.front();
  notices_.pop_front();
  if (!f.Create_User_Alert({.Title = title, .Text = text, .On_Complete = [this] { Tell_Next(); }})) {
    notices_.emplace_front(title, text);
    app.Stage.timer(stage::Ref<stage::Object>(app.Header_Group), 250, [this] { Tell_Next(); });
  }
}

// The notice names the edition the answers follow now.
std::string Header::Whats_New_Message() const {
  const auto& data = *app.Data;
  return With_Labels(Text(data.Language_Text, "Whats_New", "Whats_New_Message"),
                     Code_Edition_Of_Setting(data.Settings.Code_Release));
}

void Header::Show_Whats_New() {
  // The header's buttons stay blocked until the notice (and any before it) is closed.
  release_after_telling_ = true;
  Tell(Text(app.Data->Language_Text, "Whats_New", "Whats_New_Title"), Whats_New_Message());
}

void Header::Build_Header_Bar() {
  auto& stage = app.Stage;
  background_ = stage.new_rect(*app.Background_Layer, 0, 0, 1, 1);
  background_->set_anchor(0, 0);
  background_->fill = Theme_Color(app, "Application_Background");

  auto& group = Get_Header_Group();
  bar_ = stage.new_rect(group, 0, 0, 1, 1);
  bar_->set_anchor(0, 0);
  bar_->fill = Theme_Color(app, "Header_Background_Color");
  bar_->on_touch = [](const stage::Touch_Event&) { return true; };

  Header_Title = stage.new_text(group, "", 0, 0, Bold_Font(app), 18, 0, stage::Text_Align::center);
  Header_Title->embossed = true;
  Header_Title->color = Theme_Color(app, "Header_Title_Color");

  auto sheet = app.Functions->Header_Sheet;
  menu_button_ = stage.new_image(group, sheet, Menu_Frame, 40, 40);
  menu_button_->name = "Menu";
  calculator_button_ = stage.new_image(group, sheet, Calculator_Frame, 40, 40);
  calculator_button_->name = "Calculator";
  // Each button pulses when a press of it is released inside and acts when the pulse
  // ends, unless `refused` then. A press that opens its window (none is on screen) asks
  // for a showing of it at once.
  auto animated = [this](stage::Ref<stage::Image> button, std::function<std::shared_ptr<Window>()> to_ask,
                         std::function<bool()> refused, void (Header::*press)()) {
    return app.Functions->Animate_On_Release(
        button, [this, button, to_ask, refused, press]() -> std::optional<Animate_Button_Request> {
          if (refused()) return std::nullopt;
          return Animate_Button_Request{
              .Button = button,
              .Complete_Function = [this, press](const Button_Animation_Result&) { (this->*press)(); },
              .Name = button->name,
              .Original_Scale = static_cast<float>(button_scale_),
              .Opens = to_ask()};
        });
  };
  menu_button_->on_touch = animated(
      menu_button_, [this] { return Main_Menu_To_Ask(); },
      [this] { return User_Agreement_Active || !app.Data->Settings.Accepted || Block_Touches; }, &Header::Press_Menu);
  calculator_button_->on_touch = animated(
      calculator_button_, [this] { return app.Calculator->Calculator_To_Ask(); },
      [this] { return Block_Touches || app.Calculator->Calculator_Transition; }, &Header::Press_Calculator);
}

void Header::Press_Menu() {
  if (Main_Menu_Active) Main_Menu_Window_Close();
  else Show_Main_Menu_Window();
}

void Header::Press_Calculator() {
  auto& calculator = *app.Calculator;
  if (calculator.Calculator_Active) calculator.Destroy();
  else calculator.Show_Calculator();
}

void Header::Header_Orientation_Handler(const Orientation_Request& request) {
  const bool landscape = stage::is_landscape(request.Orientation);
  const auto& vp = app.Stage.viewport();
  Header_Height = landscape ? 30 : 40;
  title_size_ = landscape ? 16 : 18;
  button_scale_ = landscape ? 0.75 : 1;
  const float top = vp.origin_y, left = vp.origin_x, width = vp.visible_width;
  const float edge = landscape ? 15 : 20;

  bar_->set_position(left, top);
  bar_->set_size(width, static_cast<float>(Header_Height));
  Bottom_Of_Header = top + Header_Height;

  // A title still sliding is put in its place at once: its slide was laid out for the
  // screen before the turn.
  app.Stage.cancel_transitions(Header_Title.get());
  Place_Header_Title();

  background_->set_position(left, top);
  background_->set_size(width, vp.visible_height);

  const float centre_y = top + static_cast<float>(Header_Height) / 2 - 1;
  for (auto& [button, x] : {std::pair{menu_button_, left + edge}, std::pair{calculator_button_, left + width - edge}}) {
    button->set_position(x, centre_y);
    button->x_scale = button->y_scale = static_cast<float>(button_scale_);
  }

  background_->to_back();
}

// Slides the old title up out of sight, swaps the text there and slides the new one down, about
// 1.1 seconds in all. A request without a text leaves the title alone.
void Header::Set_Header_Text(const Header_Text_Request& request) {
  if (!request.Text) return;
  Header_Title_Full_Text = *request.Text;
  auto title = Header_Title;
  app.Stage.cancel_transitions(title.get());
  app.Stage.transition_to(title, {.y = -200.f, .time = 500, .on_complete = [this, title] {
                                    if (!title) return;
                                    // Shortened and placed for the screen as it is now.
                                    Place_Header_Title();
                                    // Place_Header_Title has just put the title at its resting
                                    // height, which is kept as the target before the title is
                                    // moved back above the screen.
                                    const float centre = title->y;
                                    title->y = -200.f;
                                    app.Stage.transition_to(title, {.y = centre, .time = 500, .delay = 100});
                                  }});
}

void Header::Place_Header_Title() {
  const auto& vp = app.Stage.viewport();
  const float width = vp.visible_width, room = width - 100;  // clear of the two buttons
  // Smaller type, down to 13 points, while the whole title then fits; shortened only beyond.
  constexpr float Smallest_Title = 13;
  // Larger with the user's text size as far as the bar holds it.
  float size = std::max(title_size_, std::min(Body_Size(app, title_size_), 0.6f * static_cast<float>(Header_Height)));
  auto& fonts = app.Stage.fonts();
  while (size > Smallest_Title && fonts.measure(Bold_Font(app), size, Header_Title_Full_Text) > room) --size;
  Header_Title->set_font(Bold_Font(app), size);
  Header_Title->set_text(app.Functions->Truncate_String(
      {.Text = Header_Title_Full_Text, .Width = room, .Font_Name = Bold_Font(app), .Font_Size = size}));
  Header_Title->set_position(vp.origin_x + width / 2, vp.origin_y + static_cast<float>(Header_Height) / 2);
}

}  // namespace velmora
