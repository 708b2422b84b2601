// The results window: slides up over the scene, which moves up out of its way, and
// shows the result with Save, Close, Email (Share where the platform has a share sheet)
// and Copy.

#include <memory>
#include <string>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/header/sliding_window.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {
constexpr int Buttons = 4;
constexpr float Button_Gap = 6;  // between two buttons
constexpr float Button_Lift = 25;     // the buttons' centres above the screen bottom
constexpr float Area_Margin = 5;      // between the area and the strip, and the body's sides
constexpr float Area_Above_Buttons = 25;
constexpr float Title_Size = 18;
// The title's type gets smaller while it does not fit on one line, down to the first
// size; past that it takes two lines, from that size down to the second.
constexpr float Title_One_Line_Smallest = 14;
constexpr float Title_Two_Lines_Smallest = 11;
// Type sizes where the theme names none; the sunlight theme sets larger ones.
constexpr float Answer_Size = 17;
constexpr float Working_Size = 12;
constexpr float Answer_Gap = 8;  // between the answer and the text area below it

float Theme_Size(const App& a, const char* key, float fallback) {
  return static_cast<float>(a.Properties->Colors.Size(key, fallback));
}

// Newlines have no effect as line breaks in an HTML mail, so each becomes a tag: "a\nb" gives
// "a<br>b". Other characters are copied unchanged, and empty text gives an empty body.
std::string Html_Body(const std::string& text) {
  std::string body;
  body.reserve(text.size());
  for (char c : text) {
    if (c == '\n') body += "<br>";
    else body += c;
  }
  return body;
}
}  // namespace

struct Results_Window_State : header_windows::Sliding_Window {
  Results_Window_Request request;
  std::shared_ptr<Common_Button> save, close, email, copy;

  Results_Window_State(Header& h, Results_Window_Request r)
      : Sliding_Window(h, {.Window_Name = window_name::Results_Window,
                           .Full_Screen_Background = true,
                           .Name = "Results_Window"}),
        request(std::move(r)) {}

  // How far up the scene goes while the window is open.
  stage::Point Scene_Offset() const override {
    const auto& vp = header.app.Stage.viewport();
    const float h = vp.visible_height;
    // Negative y is up. With a visible height of 320 and a header of 50 the scene rises by 110.
    if (Landscape()) return {0, -(h / 2 - static_cast<float>(header.Header_Height))};
    // Three quarters of the height: at 480 the scene rises by 360, leaving its last 120 in view.
    // That is the quarter Build keeps free above the body in portrait, so the two fractions must
    // change together.
    return {0, -(h - h * 0.25f)};
  }

  stage::Point Closed_Position() const override {
    return {0, static_cast<float>(header.Bottom_Of_Header) + header.app.Stage.viewport().visible_height};
  }

  void Build(stage::Group& pieces) override {
    App& a = app();
    auto& stage = a.Stage;
    const auto& vp = stage.viewport();
    const bool landscape = Landscape();
    const float left = vp.origin_x, top = vp.origin_y, w = vp.visible_width, h = vp.visible_height;

    const float body_width = landscape ? h + h / 3 : w;
    const float body_left = landscape ? vp.content_width / 2 - body_width / 2 : left;
    const float body_top = landscape ? top : top + h * 0.25f;
    const float body_height = landscape ? w : h + 200;
    const float strip_height = landscape ? 30 : 40;
    const float centre_x = body_left + body_width / 2;

    auto body = stage.new_rect(pieces, body_left, body_top, body_width, body_height);
    body->set_anchor(0, 0);
    body->name = "Results_Window_Body";
    body->fill = Theme_Color(a, "Results_Window_Background_Color");
    body->on_touch = [](const stage::Touch_Event&) { return true; };

    auto strip = stage.new_rect(pieces, body_left, body_top, body_width, strip_height);
    strip->set_anchor(0, 0);
    strip->name = "Results_Window_Header";
    strip->fill = Theme_Color(a, "Results_Window_Header_Color");
    strip->on_touch = [](const stage::Touch_Event&) { return true; };

    // Larger with the user's text size as far as the strip holds the whole title. Long
    // titles (many are in Spanish on a phone held upright) are set smaller, then on two
    // lines, and shortened only when even those cannot hold them.
    const float title_room = body_width - 20;
    auto& fonts = stage.fonts();
    float title_size = Fitted_Size(a, Bold_Font(a), Title_Size, request.Header_Text, title_room, strip_height - 6);
    float title_wrap = 0;
    while (title_size > Title_One_Line_Smallest &&
           fonts.measure(Bold_Font(a), title_size, request.Header_Text) > title_room)
      --title_size;
    std::string title_text = request.Header_Text;
    if (fonts.measure(Bold_Font(a), title_size, title_text) > title_room) {
      auto two_lines = [&](float size) {
        const auto layout = fonts.layout(Bold_Font(a), size, title_text, title_room);
        return layout.lines.size() <= 2 && layout.height <= strip_height;
      };
      float size = title_size;
      while (size > Title_Two_Lines_Smallest && !two_lines(size)) --size;
      if (two_lines(size)) {
        title_size = size;
        title_wrap = title_room;
      } else {
        title_text = a.Functions->Truncate_String(
            {.Text = title_text, .Width = title_room, .Font_Name = Bold_Font(a), .Font_Size = title_size});
      }
    }
    auto title = stage.new_text(pieces, title_text, centre_x, body_top + strip_height / 2, Bold_Font(a), title_size,
                                title_wrap, stage::Text_Align::center);
    title->name = "Results_Window_Title";
    title->color = Theme_Color(a, "Results_Window_Header_Caption_Color");

    const float buttons_y = top + h - Button_Lift;
    // The buttons, which the window holds, must not hold it.
    std::weak_ptr<Results_Window_State> weak = Self<Results_Window_State>();
    // The buttons share the body's width evenly, in the order they are made.
    const float slot = body_width / Buttons;
    int made = 0;
    auto button = [&](const char* caption, std::function<void()> fn) {
      const float x = body_left + slot * (static_cast<float>(made++) + 0.5f);
      return a.Functions->Create_Common_Button({.X = x,
                                                .Y = buttons_y,
                                                .Width = slot - Button_Gap,
                                                .Caption = Text(header.app.Data->Language_Text, "Common_Text", caption),
                                                .Function = std::move(fn),
                                                .Display_Group = pieces_});
    };
    save = button("Save_Text", [weak] {
      auto s = weak.lock();
      // Pressed as the window leaves (a second finger on Close): nothing to save over.
      if (!s || s.get() != s->header.results_window_.get()) return;
      const auto life = s->State();
      if (life == Window_Life::opening || life == Window_Life::open) s->header.Show_Save_Calculation_Window(s->request);
    });
    close = button("Close_Text", [weak] {
      if (auto s = weak.lock()) s->header.Results_Window_Close();
    });
    // Where there is a share sheet, it holds the mail application among the others.
    email = button(a.Services.can_share() ? "Share_Text" : "Email_Text", [weak] {
      if (auto s = weak.lock()) s->Share();
    });
    copy = button("Copy_Text", [weak] {
      if (auto s = weak.lock()) s->Copy();
    });

    float area_top = body_top + strip_height + Area_Margin;
    const float area_bottom = buttons_y - Area_Above_Buttons;
    const bool has_answer = !request.Answer.empty();
    if (has_answer) {
      // The answer first, in larger type; the working scrolls below it.
      auto answer = stage.new_text(pieces, request.Answer, body_left + 2 * Area_Margin, area_top + Area_Margin,
                                   Bold_Font(a), Body_Size(a, Theme_Size(a, "Results_Window_Answer_Size", Answer_Size)),
                                   body_width - 4 * Area_Margin, stage::Text_Align::left);
      answer->set_anchor(0, 0);
      answer->name = "Results_Window_Answer";
      answer->color = Theme_Color(a, "Results_Window_Text_Color");
      area_top += Area_Margin + answer->height() + Answer_Gap;
    }
    panel_ = header_windows::Create_Text_Panel(a, {.Parent = pieces_,
                                                   .Left = body_left + Area_Margin,
                                                   .Top = area_top,
                                                   .Width = body_width - 2 * Area_Margin,
                                                   .Height = area_bottom - area_top,
                                                   .Text = has_answer ? request.Working_Text
                                                                      : request.Results_Text,
                                                   .Border_Color = "Results_Window_Border_Color",
                                                   .Text_Color = "Results_Window_Text_Color",
                                                   .Scrolling_Inset = 10,
                                                   .Scrolling_Trim = 15,
                                                   .Fitting_Inset = 5,
                                                   .Fitting_Trim = 10,
                                                   .Text_Size = Theme_Size(a, "Results_Window_Text_Size", Working_Size),
                                                   .Name = "Results_Window_Text"});
  }

  // The save window stands on this one and never outlasts it.
  void Closing_Begins() override { header.Save_Calculation_Window_Close(); }

  // The card as plain text, as the mail carries it: the calculation's name, the answer and the working.
  const std::string& Card_Text() const { return request.Results_Text; }

  void Copy() {
    App& a = app();
    // Told on the button itself, so the tap is seen to have done something.
    if (a.Services.copy_text(Card_Text()))
      copy->Set_Caption({Text(header.app.Data->Language_Text, "Common_Text", "Copied_Text")});
  }

  void Share() {
    App& a = app();
    if (a.Services.can_share() && a.Services.share_text({.title = request.Header_Text, .text = Card_Text()})) return;
    Send_Mail();
  }

  void Send_Mail() {
    App& a = app();
    a.Services.show_mail({.to = a.Properties->Contact_Email_To,
                          .subject = request.Header_Text,
                          .body = Html_Body(request.Results_Text),
                          .is_html = true});
  }
};

void Header::Show_Results_Window(const Results_Window_Request& request) {
  // A request made while a window is open or moving is dropped, not queued.
  if (Results_Window_Active || Results_Window_Transition) return;
  // The scene may still be coming back from the last closing.
  if (results_window_) results_window_->Stop_Scene_Move();
  // Stored before Open, since the Save button acts only for the window the header currently holds.
  results_window_ = std::make_shared<Results_Window_State>(*this, request);
  // Just below the screen.
  results_window_->Open({0, app.Stage.viewport().visible_height});
}

}  // namespace velmora
