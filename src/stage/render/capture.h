#pragma once
// Draws a stage once into fresh pixels, for screenshots outside the frame loop.

#include <filesystem>

#include "stage/core/stage.h"

namespace stage {

// The stage at its own viewport's pixels, written as a PNG file.
bool capture_png(Stage& stage, const std::filesystem::path& png);

}  // namespace stage
