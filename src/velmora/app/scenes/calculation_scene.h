#pragma once
// The calculation scene, "Scripts.Velmora": the inputs of one calculation in a scroll
// view between the header bar and the button bar, with the hooks through which the bar,
// the load window and the orientation handling reach it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/scene.h"
#include "stage/widgets/scroll_view.h"
#include "velmora/app/header.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/catalogue.h"
#include "velmora/reference/tables.h"
#include "velmora/reference/values.h"

namespace velmora {

class App;
class User_List;
class User_Input;
class Scroll_Bar;
class Calculation_Button_Bar;
struct Load_Calculation_Request;

class Calculation_Scene final : public stage::Scene {
 public:
  // Loading the module: the code's tables and a copy of the settings; its hooks are
  // installed with its view.
  explicit Calculation_Scene(App& app);
  ~Calculation_Scene() override;

  void create(stage::Group& view, const stage::Params& params) override;
  void show(stage::Scene_Phase phase, stage::Group& view, const stage::Params& params) override;
  void destroy(stage::Group& view) override;

  // One input of the form: a selection control or an input field (a dependent one may
  // be absent).
  struct Control {
    std::shared_ptr<User_List> List;
    std::shared_ptr<User_Input> Input;
    bool Exists() const { return List || Input; }
  };

  const Calculation_Definition* Calculation() const { return calculation_; }
  const std::vector<Control>& Controls() const { return controls_; }
  // The inputs' values in Results_Array order ("" for an absent control).
  Results_Array Values() const;
  stage::Ref<stage::Scroll_View> Scroll_View() const { return scroll_view_; }
  const std::shared_ptr<Calculation_Button_Bar>& Button_Bar() const { return button_bar_; }
  std::shared_ptr<Option_List> Option_List_Named(const std::string& name) const;

  bool Clear_Fields();
  bool Results_Button();
  bool Load_Calculation(const Load_Calculation_Request& request);
  bool Has_Temperature() const;  // an input of this calculation is a temperature
  Stored_Value Restored_Value(size_t index, const Stored_Value& value, const std::string& saved_unit) const;
  void Orientation_Changed();

 private:
  void Load_Saved_Entry(const std::string& entry_text);
  void Make_Scroll_View();
  void Make_Scroll_Bar();
  // Where each input's control stands, for the current orientation.
  std::vector<stage::Point> Positions() const;
  void Make_Room_For_Titles(std::vector<stage::Point>& at) const;
  void Create_Control(int index, const stage::Point& at);
  void Rebuild_Dependents(int index);
  // A row chosen in a list that others depend on: they are rebuilt for a new value only.
  void Choice_Made(int index);
  void Remove_Dependents(int index);
  void Remove_Control(int index);

  App& app_;
  // The language the scene was built in: its controls hold this table's captions, so its
  // results read the same table even when the language is changed while it is open.
  Text_Table texts_;
  Reference_Tables tables_;
  Settings_Record settings_;
  const Calculation_Definition* calculation_ = nullptr;
  int calculation_number_ = 0;
  std::string name_;

  stage::Ref<stage::Group> view_, content_;
  stage::Ref<stage::Image> logo_;
  stage::Ref<stage::Scroll_View> scroll_view_;
  std::shared_ptr<Scroll_Bar> scroll_bar_;
  std::shared_ptr<Calculation_Button_Bar> button_bar_;
  std::vector<Control> controls_;
  std::map<std::string, std::shared_ptr<Option_List>> option_lists_;
  std::map<int, std::string> dependents_built_for_;  // by control: the value its dependents were built for
};

// Registers the calculation scene with the scene manager.
void Register_Calculation_Scene(App& app);

}  // namespace velmora
