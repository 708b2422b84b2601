#pragma once
// What a host hands the application when it starts it.

#include <filesystem>
#include <functional>
#include <memory>

#include "stage/core/stage.h"
#include "stage/host/flags.h"
#include "stage/services/services.h"
#include "stage/services/system_info.h"

namespace stage {

struct App_Context {
  Stage& stage;
  Services& services;
  System_Info system;
  std::filesystem::path documents;  // the application's documents folder (exists)
  Flag_Registry& flags;             // states the script driver's dump reports
  // Saves the screen as it is now, at the device's pixels, as a PNG file; false when it
  // could not be written. Every host sets it.
  std::function<bool(const std::filesystem::path& png)> capture_screen{};
};

// Builds the application on the stage and returns what keeps it alive; the host holds
// that until its loop ends and lets go of it before the stage.
using App_Starter = std::function<std::shared_ptr<void>(App_Context&)>;

}  // namespace stage
