#pragma once
// The headless host: the application on a manual clock, drawn by the canvas into
// pixels of its own. Needs no display and no window system; tests and the script driver use it to
// drive the real application in-process and to take PNG screenshots.
//
//   stage::Headless_Host host({.width = 1080, .height = 1920, .documents = dir});
//   host.start(start_app);
//   host.advance(2000);
//   host.tap_text("Results");
//   host.screenshot("results.png");

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/core/stage.h"
#include "stage/host/app_context.h"
#include "stage/render/canvas.h"
#include "stage/host/screen_texts.h"
#include "stage/render/pixels.h"
#include "stage/services/recording_services.h"

namespace stage {

struct Headless_Options {
  // The screen in pixels; turned to the orientation (wider than tall in landscape).
  int width = 1080, height = 1920;
  Orientation orientation = Orientation::portrait;
  // The documents folder; a fresh temporary one when empty (removed with the host).
  std::filesystem::path documents{};
  std::optional<std::string> platform{};  // platform name the application is told
};

using Pixel = Rgba;

class Headless_Host {
 public:
  explicit Headless_Host(Headless_Options options = {});
  ~Headless_Host();
  Headless_Host(const Headless_Host&) = delete;
  Headless_Host& operator=(const Headless_Host&) = delete;

  // Builds the application; returns false when the starter gave nothing back.
  bool start(const App_Starter& starter);

  Stage& stage() { return *stage_; }
  Manual_Clock& clock() { return clock_; }
  Recording_Services& services() { return services_; }
  Flag_Registry& flags() { return flags_; }
  const std::filesystem::path& documents() const { return documents_; }
  const System_Info& system() const { return system_; }

  // The application asked to end (through the stage or the services).
  bool ended() const;

  // Moves time on frame by frame; stops early when the application ends.
  void advance(double ms);

  // Touches in content units. A tap is a touch that begins and ends at one point.
  void tap(float x, float y);
  // Taps the centre of the visible part of the front-most visible text reading
  // exactly `text`; false (and nothing touched) when there is none.
  bool tap_text(const std::string& text);
  // Began at the start, moves spread over ms (one a frame), ended at the end.
  void drag(float x1, float y1, float x2, float y2, double ms);
  // A key pressed and released.
  void key(const std::string& name, bool command = false);
  void rotate(Orientation orientation);
  // Typed into the focused text field; a line break submits it. False without a field.
  bool type(const std::string& text);

  std::vector<Visible_Text> visible_texts() { return stage::visible_texts(*stage_); }
  bool text_visible(const std::string& text);
  std::string dump() { return dump_screen(*stage_, flags_); }

  // Draws the current frame and returns it (owned by the host, valid until the next render).
  const Pixel_Image* render();
  bool screenshot(const std::filesystem::path& png);
  // A pixel of the last rendered frame (all zero outside it).
  Pixel pixel(int x, int y) const;
  Canvas* canvas() { return canvas_.get(); }

 private:
  Manual_Clock clock_;
  std::unique_ptr<Stage> stage_;
  Recording_Services services_;
  Flag_Registry flags_;
  System_Info system_;
  std::filesystem::path documents_;
  bool own_documents_ = false;
  std::unique_ptr<App_Context> context_;
  std::shared_ptr<void> app_;
  Pixel_Image frame_;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace stage
