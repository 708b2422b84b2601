// The simulator's screenshot key: the screen saved in the documents folder under a name
// that tells the device it stands for.

#include <algorithm>
#include <cstdio>

#include "velmora/app/toolkit/functions.h"

namespace velmora {

std::string Screenshot_Base_Name(int width, int height) {
  if (height == 2043) height = 2048;  // the simulator's iPad skins report three pixels short
  struct Size_Name {
    int width, height;
    const char* name;
  };
  static constexpr Size_Name names[] = {
      {640, 960, "iPhone4_350"},   {640, 1136, "iPhone5_400"},     {750, 1334, "iPhone6_470"},
      {1242, 2212, "iPhone6+_550"}, {1536, 2048, "iPadAir"},        {2732, 2048, "iPadPro"},
      {800, 1280, "Android_Tablet_7"}, {600, 1024, "Android_Tablet_10"},
  };
  for (const auto& n : names)
    if (n.width == width && n.height == height) return n.name;
  return "Screenshot";
}

std::string Screenshot_File_Name(int width, int height, const std::vector<std::string>& existing_files) {
  const std::string base = Screenshot_Base_Name(width, height);
  auto name_for = [&](int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return base + "_" + digits + ".png";
  };
  // Counting on while the name is taken keeps every earlier screenshot, also past 99
  // where the folder's sorted order no longer follows the numbers.
  int number = 1;
  while (std::find(existing_files.begin(), existing_files.end(), name_for(number)) != existing_files.end()) ++number;
  return name_for(number);
}

bool Functions::Screenshot_Key(const stage::Key_Event& event) {
  if (!app.System.simulator || screenshot_running_) return false;
  if (event.phase != stage::Key_Phase::down || !event.command) return false;
  if (event.name != "s" && event.name != "S") return false;
  screenshot_running_ = true;

  const stage::Viewport& vp = app.Stage.viewport();
  int width = vp.pixel_width, height = vp.pixel_height;
  if (height == 2043) height = 2048;
  const std::string name = Screenshot_File_Name(width, height, app.Storage.list());
  app.Stage.timer(stage::Ref<stage::Object>(app.Header_Group), 100, [this, width, height, name] {
    const std::string path = (app.Storage.folder() / name).string();
    const bool saved = app.Capture_Screen && app.Capture_Screen(path);
    if (saved) {
      app.Console("***SCREENSHOT CAPTURED*** Width: " + std::to_string(width) + ", Height: " + std::to_string(height) +
                  ", Name: " + name + ". Screenshot was successfully created and placed in the sandbox documents directory.");
    } else {
      app.Console("***SCREENSHOT FAILED*** Name: " + name + ". The screen could not be saved.");
    }
    screenshot_running_ = false;
  });
  return true;
}

}  // namespace velmora
