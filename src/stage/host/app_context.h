#pragma once
// What a host hands the application when it starts it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
  // The date and time of day. Hosts of a real device set it to the system's; unset, the
  // application counts it from a fixed day on the stage's clock (headless runs, tests).
  std::function<Calendar_Time()> calendar{};

  // Browser tabs share the documents, and a tab hears of another's write to one after
  // it happened. The web host sets `documents_shared` and tells of each such write
  // through `documents_changed`, which the application sets: the document's file name,
  // and what the write did to this run's latest change to it.
  enum class Other_Write { changed, saw_ours, overwrote_ours };
  bool documents_shared = false;
  std::function<void(const std::string& file, Other_Write what)> documents_changed{};
};

// Builds the application on the stage and returns what keeps it alive; the host holds
// that until its loop ends and lets go of it before the stage.
using App_Starter = std::function<std::shared_ptr<void>(App_Context&)>;

}  // namespace stage
