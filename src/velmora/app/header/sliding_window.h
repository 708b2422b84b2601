#pragma once
// What the results and help windows share beyond their text panel: the dimmed
// background, the slide in and out, the flags and hooks they install and put back, the
// move of the scene's view out of their way and back, and the rebuild on rotation.

#include <functional>
#include <memory>
#include <string>

#include "stage/core/display.h"
#include "velmora/app/header.h"
#include "velmora/app/header/text_panel.h"
#include "velmora/app/toolkit/functions.h"

namespace velmora::header_windows {

struct Sliding_Window_Setup {
  const char* Window_Name = "";  // in the registry
  bool Full_Screen_Background = true;  // false: the header bar above stays usable
  std::string Name;                    // of the window's group; its background is Name + "_Background"
};

// One showing of a sliding window: it is the window, with its own life.
class Sliding_Window : public Window {
 public:
  static constexpr double Slide_Time = 450;
  static constexpr double Scene_Time = 250;
  static constexpr double Scene_Pause = 250;  // before the scene comes back on closing

  Sliding_Window(Header& header, Sliding_Window_Setup setup)
      : Window(header.app, setup.Window_Name), header(header), setup_(std::move(setup)) {}

  // Installs the close operation and layout step, dims the screen, builds the window at
  // `start` (screen units from its place) and slides it and the scene into place.
  void Open(stage::Point start);
  void Close();
  void Lay_Out(const Orientation_Request& request);
  // Stops the scene coming back from an earlier closing.
  void Stop_Scene_Move();

  Header& header;

 protected:
  App& app() { return header.app; }
  bool Landscape() const { return stage::is_landscape(orientation_); }
  // The window's own pieces, for the orientation now in force, into `pieces`.
  virtual void Build(stage::Group& pieces) = 0;
  // Where the scene's view stands while the window is open.
  virtual stage::Point Scene_Offset() const = 0;
  // Where the window slides to when it closes.
  virtual stage::Point Closed_Position() const = 0;
  // Its closing has begun: the windows that stand on it go with it.
  virtual void Closing_Begins() {}

  stage::Ref<stage::Group> pieces_;  // laid out anew on every rotation
  Text_Panel panel_;

 private:
  Sliding_Window_Setup setup_;
  stage::Ref<stage::Group> group_;  // slides; at 0, 0 while open
  std::shared_ptr<Modal_Background> dim_;
  stage::Transition_Id slide_ = 0, scene_move_ = 0;
  bool scene_arrived_ = false;  // the opening move of the scene has ended
  stage::Orientation orientation_ = stage::Orientation::portrait;  // the one the window was last laid out for
};

}  // namespace velmora::header_windows
