#include "stage/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "stage/core/appearance.h"
#include "stage/host/headless_host.h"
#include "stage/host/screen_texts.h"
#include "stage/host/script_driver.h"
#include "stage/render/canvas.h"
#include "stage/render/pixels.h"
#include "stage/services/desktop_services.h"
#include "stage/services/storage.h"

// The page's side, in web_library.js.
extern "C" {
void velmora_js_present(const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h);
int velmora_js_open_url(const char* url);
int velmora_js_copy_text(const char* text);
int velmora_js_can_share();
int velmora_js_share(const char* title, const char* text);
int velmora_js_sync_documents(const char* folder);
void velmora_js_watch_documents(const char* folder);
void velmora_js_show_field(double x, double y, double w, double h, double pad, double font_px, const char* font,
                           const char* text, const char* color, const char* background);
void velmora_js_hide_field();
void velmora_js_ended();
int velmora_js_pixel_width();
int velmora_js_pixel_height();
char* velmora_js_user_agent();
}

namespace stage {

namespace {

Orientation orientation_for(int w, int h) { return w > h ? Orientation::landscape_left : Orientation::portrait; }

std::string css_color(const Color& c) {
  auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255))); };
  char alpha[16];
  std::snprintf(alpha, sizeof alpha, "%.3f", std::clamp(c.a, 0.f, 1.f));
  return "rgba(" + channel(c.r) + "," + channel(c.g) + "," + channel(c.b) + "," + alpha + ")";
}

// The application running in the page.
struct Live {
  // The browser's clock: set to the animation frame's time (performance.now) at every
  // wake, so timers and transitions follow real time.
  Manual_Clock clock;
  double origin = 0;  // the browser's time when the application started
  std::unique_ptr<Stage> stage;
  std::unique_ptr<Desktop_Services> services;
  Flag_Registry flags;
  System_Info system;
  std::filesystem::path documents;
  std::unique_ptr<App_Context> context;
  std::shared_ptr<void> app;

  Canvas canvas;
  Pixel_Image frame;
  std::uint64_t shown = 0;  // appearance of the frame on the page
  bool drawn = false;
  long frames_drawn = 0;
  bool ended = false;

  // The HTML input over the focused text field, as last placed.
  bool field_shown = false;
  std::string field_key;
  std::string field_text;  // what the input holds
};

Live* live = nullptr;
App_Starter starter;

bool app_ended() { return live->stage->exit_requested() || live->services->exit_requested(); }

void present() {
  const Viewport& vp = live->stage->viewport();
  const int w = std::max(1, vp.pixel_width), h = std::max(1, vp.pixel_height);
  if (live->frame.width() != w || live->frame.height() != h) live->frame = Pixel_Image(w, h);
  live->canvas.draw(*live->stage, live->frame.buffer());
  // Only what the canvas drew again goes to the page (a frame of a new size is drawn whole).
  for (const Pixel_Rect& r : live->canvas.damage()) velmora_js_present(live->frame.bytes(), w, h, r.x, r.y, r.w, r.h);
  ++live->frames_drawn;
}

// The HTML input follows the focused text field: placed over it, in its font and colours.
void sync_field() {
  Text_Field* f = live->stage->text_focus();
  if (!f || !f->shown()) {
    if (live->field_shown) velmora_js_hide_field();
    live->field_shown = false;
    return;
  }
  const Viewport& vp = live->stage->viewport();
  const Rect_F box = f->content_bounds();
  const double x = vp.to_pixel_x(box.x), y = vp.to_pixel_y(box.y);
  const double w = box.w * vp.scale, h = box.h * vp.scale;
  const double unit = vp.scale * std::fabs(f->world_transform().sy);
  const double font_px = f->font_size * unit, pad = 6 * unit;  // as the canvas draws a field
  char place[128];
  std::snprintf(place, sizeof place, "%.1f %.1f %.1f %.1f %.1f", x, y, w, h, font_px);
  const std::string key = std::string(place) + f->font + css_color(f->text_color) + css_color(f->background);
  if (live->field_shown && key == live->field_key && f->text == live->field_text) return;
  velmora_js_show_field(x, y, w, h, pad, font_px, f->font.c_str(), f->text.c_str(), css_color(f->text_color).c_str(),
                        css_color(f->background).c_str());
  live->field_shown = true;
  live->field_key = key;
  live->field_text = f->text;
}

// Input happens at the browser's time: the stage's time is brought up to it first, so
// that what the input starts (press delays, glides, timers) counts from then.
void catch_up() {
  live->clock.set(std::max(live->clock.now_ms(), emscripten_get_now() - live->origin));
  live->stage->update();
}

void end() {
  if (live->ended) return;
  live->ended = true;
  if (live->field_shown) velmora_js_hide_field();
  live->field_shown = false;
  velmora_js_ended();
}

}  // namespace

void run_web_host(const App_Starter& start) {
  starter = start;
  live = new Live;  // lives as long as the page
  live->origin = emscripten_get_now();
  live->stage = std::make_unique<Stage>(live->clock);
  const int w = std::max(1, velmora_js_pixel_width()), h = std::max(1, velmora_js_pixel_height());
  live->stage->set_screen(w, h, orientation_for(w, h));

  {
    char* agent = velmora_js_user_agent();
    live->system = browser_system_info(agent ? agent : "");
    std::free(agent);
  }
  live->services = std::make_unique<Desktop_Services>(
      live->system.target_store, [](const std::string& url) { return velmora_js_open_url(url.c_str()) != 0; },
      [](const std::string& text) { return velmora_js_copy_text(text.c_str()) != 0; },
      Share_Sheet{
          .available = [] { return velmora_js_can_share() != 0; },
          .share = [](const Share_Request& r) { return velmora_js_share(r.title.c_str(), r.text.c_str()) != 0; }});

  live->documents = storage::default_folder();
  std::error_code ec;
  std::filesystem::create_directories(live->documents, ec);
  velmora_js_sync_documents(live->documents.c_str());

  live->context = std::make_unique<App_Context>(
      App_Context{*live->stage, *live->services, live->system, live->documents, live->flags});
  live->context->documents_shared = true;
  live->context->calendar = system_calendar;
  live->app = start ? start(*live->context) : nullptr;
  velmora_js_watch_documents(live->documents.c_str());
  live->stage->flush_deferred();
}

}  // namespace stage

using stage::live;

extern "C" {

// One wake of the page's loop at the browser's time. Returns when to wake next: 0 at
// the next animation frame (something moves), a positive number of milliseconds (the
// next timer), or -1 not until an event comes.
EMSCRIPTEN_KEEPALIVE double velmora_frame(double now) {
  if (!live || live->ended) return -1;
  live->clock.set(std::max(live->clock.now_ms(), now - live->origin));
  live->stage->update();
  if (stage::app_ended()) {
    stage::end();
    return -1;
  }
  const std::uint64_t look = stage::appearance_hash(*live->stage);
  if (!live->drawn || look != live->shown) {
    stage::present();
    live->shown = look;
    live->drawn = true;
  }
  stage::sync_field();
  if (live->stage->animating()) return 0;
  if (auto due = live->stage->next_due()) return std::max(1.0, *due - live->stage->now());
  return -1;
}

// A pointer as a touch: phase 0 began, 1 moved, 2 ended, 3 cancelled; the position in
// the canvas's pixels; one id for each finger.
EMSCRIPTEN_KEEPALIVE void velmora_touch(int phase, int id, double px, double py) {
  if (!live || live->ended) return;
  stage::catch_up();
  const stage::Viewport& vp = live->stage->viewport();
  const auto p = static_cast<stage::Touch_Phase>(std::clamp(phase, 0, 3));
  live->stage->touch(p, vp.to_content_x(static_cast<float>(px)), vp.to_content_y(static_cast<float>(py)), id);
  if (stage::app_ended()) stage::end();
}

// The back key (Android's back button, the browser's back). True when the application
// has ended itself with it.
EMSCRIPTEN_KEEPALIVE int velmora_back() {
  if (!live || live->ended) return 1;
  stage::catch_up();
  stage::Key_Event e{"back", stage::Key_Phase::down, false, false};
  live->stage->key(e);
  if (!stage::app_ended()) {
    e.phase = stage::Key_Phase::up;
    live->stage->key(e);
  }
  if (stage::app_ended()) stage::end();
  return live->ended ? 1 : 0;
}

// The canvas has a new size in pixels: a change between taller and wider is a rotation,
// and every layout follows a new size either way.
EMSCRIPTEN_KEEPALIVE void velmora_resize(int w, int h) {
  if (!live || live->ended || w <= 0 || h <= 0) return;
  const stage::Viewport& vp = live->stage->viewport();
  if (vp.pixel_width == w && vp.pixel_height == h) return;
  stage::catch_up();
  const stage::Orientation o = stage::orientation_for(w, h);
  live->stage->set_screen(w, h, o);
  live->stage->rotate(o);
}

// The HTML input's text changed (typing, pasting, the phone's keyboard).
EMSCRIPTEN_KEEPALIVE void velmora_field_text(const char* text) {
  if (!live || live->ended) return;
  stage::Text_Field* f = live->stage->text_focus();
  if (!f) return;
  stage::catch_up();
  if (live->stage->text_focus() != f) return;
  f->text = text ? text : "";
  live->field_text = f->text;
  if (f->on_input) f->on_input({stage::Text_Field_Event::Phase::editing, f->text});
  live->stage->flush_deferred();
}

// Return in the HTML input.
EMSCRIPTEN_KEEPALIVE void velmora_field_submit() {
  if (!live || live->ended) return;
  stage::catch_up();
  live->stage->text_submit();
}

// Another tab wrote a document (web_library.js has brought the folder up to date):
// `what` is 0 for a write, 1 for one made on this tab's latest change to it, 2 for one
// made without it.
EMSCRIPTEN_KEEPALIVE void velmora_documents_changed(const char* file, int what) {
  if (!live || live->ended || !file || !live->context->documents_changed) return;
  stage::catch_up();
  live->context->documents_changed(file, static_cast<stage::App_Context::Other_Write>(std::clamp(what, 0, 2)));
  live->stage->flush_deferred();
}

// The screen as the script driver's dump gives it.
EMSCRIPTEN_KEEPALIVE const char* velmora_dump() {
  static std::string text;
  text = live ? stage::dump_screen(*live->stage, live->flags) : "";
  return text.c_str();
}

// What the screen shows and offers, for the page's accessible layer over the canvas: a JSON
// array of {role, name, x, y, w, h, tx, ty, icon} in content units (role: text, button,
// listitem, heading (of the rows below it), or number for a number field, named by its
// value; t: where a tap reaches it; icon: a control that shows no text).
EMSCRIPTEN_KEEPALIVE const char* velmora_semantics() {
  static std::string text;
  nlohmann::json parts = nlohmann::json::array();
  if (live) {
    for (const auto& p : stage::screen_parts(*live->stage)) {
      const char* role = p.role == stage::Screen_Part::Role::button         ? "button"
                         : p.role == stage::Screen_Part::Role::list_item    ? "listitem"
                         : p.role == stage::Screen_Part::Role::number_field ? "number"
                         : p.role == stage::Screen_Part::Role::heading      ? "heading"
                                                                            : "text";
      parts.push_back({{"role", role},
                       {"name", p.name},
                       {"x", p.visible.x},
                       {"y", p.visible.y},
                       {"w", p.visible.w},
                       {"h", p.visible.h},
                       {"tx", p.tap_x},
                       {"ty", p.tap_y},
                       {"icon", p.icon}});
    }
  }
  text = parts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// A tap at a content point, as a finger's (activating a part of the accessible layer, or a
// key that stands for one of the app's own keys).
EMSCRIPTEN_KEEPALIVE void velmora_tap(double x, double y) {
  if (!live || live->ended) return;
  stage::catch_up();
  const int id = 90;  // no finger of the page's uses it
  live->stage->touch(stage::Touch_Phase::began, static_cast<float>(x), static_cast<float>(y), id);
  if (!stage::app_ended())
    live->stage->touch(stage::Touch_Phase::ended, static_cast<float>(x), static_cast<float>(y), id);
  if (stage::app_ended()) stage::end();
}

// A content point in the canvas's pixels.
EMSCRIPTEN_KEEPALIVE double velmora_to_pixel_x(double x) {
  return live ? live->stage->viewport().to_pixel_x(static_cast<float>(x)) : 0;
}
EMSCRIPTEN_KEEPALIVE double velmora_to_pixel_y(double y) {
  return live ? live->stage->viewport().to_pixel_y(static_cast<float>(y)) : 0;
}

// The visible area in content units: left, top, width, height.
EMSCRIPTEN_KEEPALIVE const double* velmora_visible_area() {
  static double area[4] = {0, 0, 320, 480};
  if (live) {
    const stage::Viewport& vp = live->stage->viewport();
    area[0] = vp.origin_x;
    area[1] = vp.origin_y;
    area[2] = vp.visible_width;
    area[3] = vp.visible_height;
  }
  return area;
}

// Which of the image sheets' sizes (1, 2 or 4) the screen draws: the page fetches that one.
EMSCRIPTEN_KEEPALIVE int velmora_image_variant() { return live ? live->stage->viewport().image_variant : 0; }

// Whether something on the screen is still moving (tests wait for a still screen).
EMSCRIPTEN_KEEPALIVE int velmora_animating() { return live && live->stage->animating() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE double velmora_frames_drawn() { return live ? static_cast<double>(live->frames_drawn) : 0; }

// Runs a script of the driver's commands on a fresh application, on a virtual clock
// with fresh documents, as the headless host does natively. Answers
// {"exitCode", "output", "errors"} as JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_run_script(const char* text) {
  static std::string result;
  const stage::Parsed_Script script = stage::parse_script(text ? text : "");
  std::ostringstream out, err;
  int code = 1;
  {
    stage::Headless_Host host{stage::Headless_Options{}};
    if (!script.error) host.start(stage::starter);
    stage::Script_Run run;
    run.shots_dir = "/tmp/shots";
    std::error_code ec;
    std::filesystem::create_directories(run.shots_dir, ec);
    code = stage::run_script(host, script, run, out, err);
  }
  result = nlohmann::json{{"exitCode", code}, {"output", out.str()}, {"errors", err.str()}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  return result.c_str();
}

}  // extern "C"
