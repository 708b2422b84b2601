#pragma once
// What the canvas keeps between frames: lines of text as masks, decoded image files
// (read ahead on a thread where the stage expects a sheet), and image frames scaled to
// the size they are drawn at. Texts and scaled frames not drawn in a frame or the one
// before are let go; files are kept.
//
// Everything kept carries a number of its own, never given twice, so that two frames'
// commands drawing the same number drew the same pixels (an address may be used again).

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "stage/core/fonts.h"
#include "stage/core/stage.h"
#include "stage/render/band_pool.h"
#include "stage/render/pixels.h"
#include "stage/render/text_raster.h"

namespace stage {

class Picture_Cache {
 public:
  template <class T>
  struct Ref {
    const T* picture = nullptr;
    std::uint64_t id = 0;
    explicit operator bool() const { return picture != nullptr; }
  };

  // `pool` (none where threads are not available) scales large frames in parts.
  explicit Picture_Cache(Band_Pool* pool) : pool_(pool) {}
  Picture_Cache(const Picture_Cache&) = delete;
  Picture_Cache& operator=(const Picture_Cache&) = delete;

  // A frame begins: what it uses counts as used now.
  void begin_frame() { ++frame_; }
  std::uint64_t frame() const { return frame_; }
  // A number for something made for this frame alone.
  std::uint64_t new_id() { return ++serial_; }

  // One line of text, at a pixel size and stretched across; nothing for an empty line or
  // a font that is not there.
  Ref<Text_Mask> text(Font_Registry& fonts, const std::string& font, float pixel_size, float x_stretch,
                      const std::string& text);
  // The decoded image of a file (waiting for it when it is being read ahead); nothing when
  // it could not be read, which is remembered, not retried every frame.
  Ref<Pixel_Image> image(const std::string& path);
  // A part of an image scaled to w x h, made once; nothing beyond 4096 pixels a side.
  Ref<Pixel_Image> scaled(const std::string& path, const Pixel_Image& image, const Pixel_Rect& part, int w, int h);
  // Starts reading the sheets the stage expects, in the variant given (or the next
  // smaller one that exists), each once; on a thread of their own where frames are drawn
  // on threads, otherwise here, one a frame from the second frame on.
  void read_ahead(const Stage& stage, int variant);
  // Lets go of texts and scaled frames not used in this frame or the one before.
  void evict();

  size_t texts() const { return texts_.size(); }
  size_t images() const { return images_.size(); }
  size_t reading() const { return reading_.size(); }
  size_t scaled_frames() const { return scaled_.size(); }
  const Glyph_Cache& glyphs() const { return glyphs_; }

 private:
  struct Text_Entry {
    Text_Mask mask;
    std::uint64_t last_used = 0, id = 0;
  };
  struct Scaled_Entry {
    Pixel_Image pixels;
    std::uint64_t last_used = 0, id = 0;
  };
  struct File_Entry {
    std::unique_ptr<Pixel_Image> pixels;  // none when the file could not be read
    std::uint64_t id = 0;
  };

  Band_Pool* pool_;
  std::uint64_t frame_ = 0, serial_ = 0;
  Glyph_Cache glyphs_;
  std::map<std::tuple<std::uint64_t, std::int32_t, std::int32_t, std::string>, Text_Entry> texts_;  // face, sizes, text
  std::map<std::string, File_Entry> images_;
  std::map<std::string, std::future<std::optional<Pixel_Image>>> reading_;  // by path
  std::set<std::string> looked_ahead_;                                      // sheet and variant
  std::map<std::tuple<std::string, int, int, int, int, int, int>, Scaled_Entry> scaled_;
};

}  // namespace stage
