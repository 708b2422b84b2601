// Shortening of texts, the press animation of icon buttons, re-entering the scene,
// developer switches and the image sheets.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "stage/base/assets.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/reference/format.h"

namespace velmora {

namespace {

// The UTF-8 text cut into whole characters.
std::vector<std::string> Characters(const std::string& text) {
  // The lead byte tells the length: 0xC3 shifted right by 5 is 0x6, so two bytes; 0xE2 shifted by
  // 4 is 0xE, so three. A byte that cannot lead a character counts as one, so the loop moves on.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A character cut off at the end of the text yields the bytes that remain instead of reading
    // past them.
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string Join(const std::vector<std::string>& characters) {
  std::string out;
  for (const auto& c : characters) out += c;
  return out;
}

std::string Lower(std::string s) {
  // The parameter is unsigned because tolower is undefined for negative char values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Resident memory of the process in kilobytes, where the system tells it.
double Resident_Kilobytes() {
  // On systems without this file the stream does not open, no line is read and the result is 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    if (line.rfind("VmRSS:", 0) == 0) {
      std::istringstream in(line.substr(6));
      double kb = 0;
      in >> kb;
      return kb;
    }
  }
  return 0;
}

}  // namespace

// ------------------------------------------------------------------ Format_Number

std::string Functions::Format_Number(const Format_Number_Request& request) {
  // The qualified name is needed: inside the class, plain Format_Number means this member.
  if (const auto* text = std::get_if<std::string>(&request.Number)) return velmora::Format_Number(*text, request.Comma);
  return velmora::Format_Number(std::get<double>(request.Number), request.Comma);
}

// ------------------------------------------------------------------ Truncate_String

std::string Functions::Truncate_String(const Truncate_Request& request) {
  // An absent text is treated as a single space.
  const std::string text = request.Text ? *request.Text : std::string(" ");
  auto characters = Characters(text);
  // Keyboard input is cut by count alone, to 16 characters without dots and without measuring. At
  // 16 or fewer it goes on to the width test like other text.
  if (request.Keyboard_Input && characters.size() > 16) {
    characters.resize(16);
    return Join(characters);
  }
  const std::string& font = request.Font_Name.empty() ? Regular_Font(app) : request.Font_Name;
  stage::Font_Registry& fonts = app.Stage.fonts();

  // How many of the characters, counted from the start, fit the width: prefixes twice
  // as long each time until one does not, then halving between the last two. Only text
  // near the width is measured, so a very long text costs no more than a short one,
  // where taking characters off the end one at a time measured it once per character.
  auto fitting = [&](const std::vector<std::string>& chars, const std::string& joined) {
    // Holds one entry more than there are characters, so the first count characters end at byte
    // ends[count] and no character is split.
    std::vector<size_t> ends{0};  // byte offset after each character
    for (const auto& c : chars) ends.push_back(ends.back() + c.size());
    auto fits = [&](size_t count) {
      return fonts.measure(font, request.Font_Size, joined.substr(0, ends[count])) <= request.Width;
    };
    // With 10 characters of which 6 fit, 1, 2 and 4 fit and 8 does not; halving then tries 6,
    // which fits, and 7, which does not, and returns 6.
    size_t known = 0, too_many = 1;  // known fits (none always does); too_many may not
    while (too_many <= chars.size() && fits(too_many)) {
      known = too_many;
      too_many *= 2;
    }
    // Doubling has passed the end. With 5 characters, 4 fit and 8 is too many, so the bound
    // becomes 6 and the search still tries 5.
    if (too_many > chars.size()) {
      if (known == chars.size()) return known;
      too_many = chars.size() + 1;  // somewhere up to all of them
    }
    // Relies on a longer prefix not being narrower than a shorter one.
    while (too_many - known > 1) {
      const size_t middle = known + (too_many - known) / 2;
      if (middle <= chars.size() && fits(middle)) known = middle;
      else too_many = middle;
    }
    return known;
  };

  // A text that fits is returned unchanged, superscripts included.
  if (fitting(characters, text) == characters.size()) return text;

  // Superscript two and three are dropped only from a text that is too wide, and the rest is
  // measured again.
  std::erase_if(characters, [](const std::string& c) { return c == "\u00B2" || c == "\u00B3"; });
  const std::string plain = Join(characters);
  const size_t fit = fitting(characters, plain);
  // Three characters make way for the three dots: if 8 fit, 5 are kept. When fewer than 3 fit, the
  // result is the dots alone.
  const size_t kept = fit >= 3 ? fit - 3 : 0;
  size_t bytes = 0;
  for (size_t i = 0; i < kept; ++i) bytes += characters[i].size();
  return plain.substr(0, bytes) + "...";
}

// ------------------------------------------------------------------ Animate_Button

void Functions::Animate_Button(const Animate_Button_Request& request) {
  if (!request.Button || !request.Complete_Function) return;
  if (request.Phase != request.Action_State || button_animation_lock_) return;
  if (request.Opens && !request.Opens->Ask()) return;
  button_animation_lock_ = true;

  stage::Stage& s = app.Stage;
  auto button = request.Button.lock();
  double total = 0;
  if (request.Animation == "Right") {
    button->to_front();
    if (auto* parent = button->parent()) parent->to_front();
    const float x = button->x;
    s.transition_to(request.Button, {.x = x + 20, .time = 100});
    s.transition_to(request.Button, {.x = x, .time = 100, .delay = 100});
    total = 200;
  } else {
    const float big = request.Original_Scale + 0.15f, normal = request.Original_Scale;
    for (const auto& object : {request.Button, request.Second_Object}) {
      if (!object) continue;
      s.transition_to(object, {.x_scale = big, .y_scale = big, .time = 50});
      s.transition_to(object, {.x_scale = normal, .y_scale = normal, .time = 50, .delay = 50});
    }
    total = 100;
  }
  // The end is a timer rather than a transition's completion: a button removed during
  // its animation loses its transitions, and the lock must still be released.
  const float start_x = button->x;
  // Owned by the header group rather than the button, for that reason.
  s.timer(stage::Ref<stage::Object>(app.Header_Group), total, [this, request, start_x] {
    auto button = request.Button.lock();
    if (button) {
      if (request.Animation == "Right") {
        button->x = start_x;
      } else {
        for (const auto& object : {request.Button, request.Second_Object})
          if (auto o = object.lock()) o->x_scale = o->y_scale = request.Original_Scale;
      }
    }
    if (request.Opens) {
      // Not if it was closed again meanwhile; closed again if the press opened nothing.
      if (request.Opens->Asked()) request.Complete_Function({.Name = request.Name, .Parameters = request.Parameters});
      request.Opens->Withdraw_Ask();
    } else if (button) {
      request.Complete_Function({.Name = request.Name, .Parameters = request.Parameters});
    }
    button_animation_lock_ = false;
  });
}

std::function<bool(const stage::Touch_Event&)> Functions::Animate_On_Release(
    stage::Ref<stage::Object> holder, std::function<std::optional<Animate_Button_Request>()> request) {
  // Shared, so that copies of the returned handler follow the same press.
  auto press = std::make_shared<stage::Press_Tracker>(slop::Button);
  return [this, holder, request = std::move(request), press](const stage::Touch_Event& e) {
    if (press->track(app.Stage, holder, e) != stage::Press_Step::released_inside) return true;
    // Asked at the release, not when the handler is made, so the request reflects the state at
    // that moment; an empty answer means no animation.
    if (auto asked = request()) {
      // The animation runs only if the request's Action_State names this phase.
      asked->Phase = stage::touch_phase_name(e.phase);
      Animate_Button(*asked);
    }
    return true;
  };
}

// ------------------------------------------------------------------ Reload_Current_Scene

void Functions::Reload_Current_Scene() {
  // Taken before the removal, since the name is needed to go back a second later.
  const std::string name = app.Scenes->current_name();
  if (name.empty()) return;
  app.Scenes->remove_scene(name);
  app.Stage.timer(stage::Ref<stage::Object>(app.Scene_Layer), 1000, [this, name] {
    // Read when the timer fires, so changes made during the wait are passed on.
    stage::Params params{{"Name", app.Scenes->variable("Calculation_Name")},
                         {"Image", app.Scenes->variable("Calculation_Image")}};
    app.Scenes->go_to(name, {.effect = stage::Scene_Effect::none, .time = 0, .params = std::move(params)});
  });
}

// ------------------------------------------------------------------ Application_Debugging

void Functions::Application_Debugging(const Debugging_Switches& switches) {
  if (!switches.Enable_Debugging) return;
  auto console = app.Console;
  if (switches.Scene_Debugging) app.Scenes->trace = [console](const std::string& s) { console("Scene: " + s); };
  if (switches.Save_File_Debugging && app.Save_Me) app.Save_Me->Save_File_Debug = true;
  // A second call does not add another monitor.
  if (switches.Enable_Memory_Monitor && !memory_monitor_) {
    // Figures supplied earlier are kept. The default reports no texture memory.
    if (!Memory_Figures) Memory_Figures = [] { return std::pair<double, double>{Resident_Kilobytes(), 0}; };
    memory_monitor_ = app.Stage.on_frame([this](double) {
      const auto [kilobytes, texture_bytes] = Memory_Figures();
      std::ostringstream line;
      // Decimal units: 204800 kilobytes are printed as 204.8 MB.
      line << "Memory: " << kilobytes / 1000 << " MB, Texture Memory: " << texture_bytes / 1000000 << " MB";
      app.Console(line.str());
    });
  }
  if (switches.Get_Font_Name.Font_Name_Enabled) {
    const std::string wanted = switches.Get_Font_Name.Font_Name;
    console("Installed Font Names That Include '" + wanted + "'");
    for (const auto& name : app.Stage.fonts().names())
      if (Lower(name).find(Lower(wanted)) != std::string::npos) console("Font Name: " + name);
  }
}

// ------------------------------------------------------------------ calculation icon sheet

void Functions::Setup_Calculation_Icon_Sheet() {
  std::vector<Calculation_Icon_Entry> entries;
  const auto& icons = app.Properties->Calculation_Icons;
  for (size_t i = 0; i < icons.size(); ++i) {
    Calculation_Icon_Entry entry;
    static_cast<Calculation_Icon&>(entry) = icons[i];
    if (app.Header) {
      const int number = static_cast<int>(i) + 1;
      const auto& caption = Text_Node(app.Data->Language_Text, {"Home_Scene", "Icon_Text", number});
      if (caption.is_string()) entry.Caption = caption.get<std::string>();
      const auto& list = Text_Node(app.Data->Language_Text, {"Home_Scene", "Calculation_Lists", number});
      if (list.is_array())
        for (const auto& name : list)
          if (name.is_string()) entry.List.push_back(name.get<std::string>());
    }
    entries.push_back(std::move(entry));
  }
  // Before the home scene has chosen an order the icons are offered by caption.
  if (std::holds_alternative<std::monostate>(app.Scenes->variable("Home_Selection")))
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Caption < b.Caption; });

  auto sheet = std::make_shared<stage::Image_Sheet>();
  sheet->path = stage::asset_path("images/Calculation_Icons.png").string();
  sheet->width = 480;
  sheet->height = 1200;
  for (const auto& e : entries)
    sheet->frames.push_back({static_cast<int>(e.x), static_cast<int>(e.y), static_cast<int>(e.width),
                             static_cast<int>(e.height)});
  Calculation_Icon_Sheet_Parameters = std::move(entries);
  Calculation_Icon_Sheet = std::move(sheet);
}

}  // namespace velmora
