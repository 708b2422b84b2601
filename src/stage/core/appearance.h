#pragma once
// A fingerprint of everything a frame shows: two trees with the same fingerprint draw
// the same pixels on the same screen. A host that keeps the last drawn fingerprint
// can skip a frame in which a timer ran but nothing on the screen changed.

#include <cstdint>

#include "stage/core/stage.h"

namespace stage {

// Covers the screen (pixels, orientation), the text focus, and every shown object's
// placement, opacity and drawn properties; hidden and fully transparent subtrees,
// which draw nothing, do not count.
std::uint64_t appearance_hash(const Stage& stage);

}  // namespace stage
