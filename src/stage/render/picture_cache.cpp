#include "stage/render/picture_cache.h"

#include <cmath>
#include <filesystem>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "stage/render/image_file.h"
#include "stage/render/resample.h"

namespace stage {

Picture_Cache::Ref<Text_Mask> Picture_Cache::text(Font_Registry& fonts, const std::string& font, float pixel_size,
                                                  float x_stretch, const std::string& text) {
  if (text.empty() || !(pixel_size > 0)) return {};
  const Font_Face* face = fonts.face(font);
  if (!face) return {};
  // Sizes to a sixty-fourth of a pixel: the same text at the same size is one mask.
  auto key = std::make_tuple(face->id(), static_cast<std::int32_t>(std::lround(pixel_size * 64)),
                             static_cast<std::int32_t>(std::lround(x_stretch * 4096)), text);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Text_Entry made;
    made.mask = glyphs_.line(*face, text, pixel_size, x_stretch);
    made.id = ++serial_;
    it = texts_.emplace(std::move(key), std::move(made)).first;
  }
  it->second.last_used = frame_;
  if (it->second.mask.line_height <= 0) return {};
  return {&it->second.mask, it->second.id};
}

Picture_Cache::Ref<Pixel_Image> Picture_Cache::image(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    std::unique_ptr<Pixel_Image> made;
    if (auto ahead = reading_.find(path); ahead != reading_.end()) {
      // Read ahead: wait for it if it is not done yet.
      if (auto decoded = ahead->second.get()) made = std::make_unique<Pixel_Image>(std::move(*decoded));
      reading_.erase(ahead);
    } else if (std::error_code ec; std::filesystem::is_regular_file(path, ec)) {
      if (auto decoded = read_image(path)) made = std::make_unique<Pixel_Image>(std::move(*decoded));
    }
    // A missing file is remembered, not retried every frame.
    it = images_.emplace(path, File_Entry{std::move(made), ++serial_}).first;
  }
  return {it->second.pixels.get(), it->second.id};
}

Picture_Cache::Ref<Pixel_Image> Picture_Cache::scaled(const std::string& path, const Pixel_Image& image,
                                                      const Pixel_Rect& src, int w, int h) {
  // Very large results (a frame zoomed far past the screen) are not made.
  if (w > 4096 || h > 4096) return {};
  auto key = std::make_tuple(path, src.x, src.y, src.w, src.h, w, h);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    Scaled_Entry made;
    made.pixels = Pixel_Image(w, h);
    made.id = ++serial_;
    const auto xs = resample::taps(src.x, src.w, w), ys = resample::taps(src.y, src.h, h);
    const Pixel_Buffer from = image.buffer(), to = made.pixels.buffer();
    // A large frame (a turn, a zoom) is scaled in bands of rows side by side as well.
    if (pool_ && static_cast<long>(w) * h >= 64 * 64) {
      const int bands = std::max(1, std::min(h / 16, 4 * pool_->threads()));
      pool_->run(bands, [&](int k) { resample::bilinear(from, xs, ys, to, h * k / bands, h * (k + 1) / bands); });
    } else {
      resample::bilinear(from, xs, ys, to, 0, h);
    }
    it = scaled_.emplace(std::move(key), std::move(made)).first;
  }
  it->second.last_used = frame_;
  return {&it->second.pixels, it->second.id};
}

void Picture_Cache::read_ahead(const Stage& stage, int variant) {
#ifndef __EMSCRIPTEN__
  const bool on_a_thread = pool_ != nullptr;  // where frames are drawn on threads anyway
#else
  const bool on_a_thread = false;  // in a page a thread waits for a worker the page may not have free
#endif
  // With no thread to spare, the sheets are read one a frame from the frame after the
  // first on, before a touch asks for them (all on one frame, that frame waited for
  // them all).
  if (!on_a_thread && frame_ < 2) return;
  for (const auto& sheet : stage.expected_images()) {
    if (!sheet) continue;
    // Each sheet is looked at once for each variant asked for, not on every frame.
    if (!looked_ahead_.insert(sheet->path + "@" + std::to_string(variant)).second) continue;
    // The variant the screen asks for, or the next smaller one that exists, as drawing does.
    std::string path;
    for (int v = variant; v >= 1 && path.empty(); v /= 2)
      if (std::error_code ec; std::filesystem::is_regular_file(sheet->variant_path(v), ec))
        path = sheet->variant_path(v);
    if (path.empty() || images_.count(path) || reading_.count(path)) continue;
    if (!on_a_thread) {
      image(path);
      return;
    }
#ifndef __EMSCRIPTEN__
    std::promise<std::optional<Pixel_Image>> promise;
    reading_.emplace(path, promise.get_future());
    // Detached: a canvas that goes first (the program ends) does not wait for it.
    std::thread([path = std::move(path), promise = std::move(promise)]() mutable {
#ifdef __linux__
      // A little behind the frames: on a busy core the reading yields to drawing, yet not
      // so far that a machine busy with other work starves it (at the lowest priority a
      // sheet read behind the first frame was still unread at the first touch, a second
      // and a half later, and that frame waited 0.4 s for it).
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
#endif
      std::error_code ec;
      std::optional<Pixel_Image> image;
      if (std::filesystem::is_regular_file(path, ec)) image = read_image(path);
      promise.set_value(std::move(image));
    }).detach();
#endif
  }
}

void Picture_Cache::evict() {
  // A text or scaled frame not drawn in this frame or the one before is let go.
  std::erase_if(scaled_, [&](const auto& entry) { return entry.second.last_used + 1 < frame_; });
  std::erase_if(texts_, [&](const auto& entry) { return entry.second.last_used + 1 < frame_; });
}

}  // namespace stage
