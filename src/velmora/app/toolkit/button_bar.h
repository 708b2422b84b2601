#pragma once
// The calculation button bar: Back, Clear, Help, Load and Results along the bottom of
// the screen, as high as the header and in its colour.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/core/display.h"
#include "stage/core/stage.h"
#include "velmora/app/toolkit/press_slop.h"

namespace velmora {

class Functions;

struct Button_Bar_Destroy_Options {
  std::function<void()> On_Complete;
};

class Calculation_Button_Bar : public std::enable_shared_from_this<Calculation_Button_Bar> {
 public:
  // The bar's group; the scene puts it into its own view so that it leaves with the scene.
  stage::Ref<stage::Group> Object;

  // Each named button ("Back", "Clear", "Help", "Load", "Results") stops reacting and
  // dims; only the first five names are looked at.
  void Disable_Button(const std::vector<std::string>& names);
  void Enable_Button(const std::vector<std::string>& names);
  // Slides the bar out and removes it.
  void Destroy(const Button_Bar_Destroy_Options& options = {});
  bool Button_Enabled(const std::string& name) const;

  static constexpr std::array<const char*, 5> Button_Names = {"Back", "Clear", "Help", "Load", "Results"};

 private:
  friend class Functions;
  explicit Calculation_Button_Bar(Functions& functions) : functions_(functions) {}
  struct Button {
    std::string Name;
    stage::Ref<stage::Group> Group;
    stage::Ref<stage::Rect> Background;
    stage::Ref<stage::Image> Icon;
    bool Enabled = true;
    stage::Press_Tracker Press{slop::Button_Bar, stage::Press_Tracker::Leaving::ignored};
  };
  bool Touch(Button& button, const stage::Touch_Event& event);
  void Run(const std::string& name);
  void Lay_Out(bool landscape);
  Button* Find(const std::string& name);
  Functions& functions_;
  stage::Ref<stage::Rect> background_;
  std::vector<Button> buttons_;
  stage::Transition_Id slide_ = 0;
  bool destroyed_ = false;
};

}  // namespace velmora
