#pragma once
// The pixels the engine draws into: rows of 32-bit pixels whose bytes in memory are
// red, green, blue, alpha (8 bits each, alpha not premultiplied). That is the order an
// HTML canvas's ImageData, stb_image_write and SDL_PIXELFORMAT_RGBA32 use, so every host
// can show a frame without converting it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// The drawing code reads and writes a pixel as one 32-bit word: 0xAABBGGRR.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A rectangle of pixels: columns x ... x + w - 1, rows y ... y + h - 1.
struct Pixel_Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
  bool contains(const Pixel_Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  // The common part; all zero when there is none.
  Pixel_Rect intersect(const Pixel_Rect& o) const {
    const int l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
    const int r = x + w < o.x + o.w ? x + w : o.x + o.w, b = y + h < o.y + o.h ? y + h : o.y + o.h;
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  Pixel_Rect unite(const Pixel_Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int l = x < o.x ? x : o.x, t = y < o.y ? y : o.y;
    const int r = x + w > o.x + o.w ? x + w : o.x + o.w, b = y + h > o.y + o.h ? y + h : o.y + o.h;
    return {l, t, r - l, b - t};
  }
  friend bool operator==(const Pixel_Rect&, const Pixel_Rect&) = default;
};

// A view of pixels owned elsewhere (an image, a locked texture, a browser's buffer).
struct Pixel_Buffer {
  int width = 0, height = 0;
  int stride = 0;  // bytes from the start of one row to the next, at least width * 4
  std::uint8_t* pixels = nullptr;

  bool empty() const { return width <= 0 || height <= 0 || !pixels; }
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
  }
  // A pixel inside the buffer (nothing is checked).
  Rgba at(int x, int y) const {
    const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

// Pixels with their own storage, rows packed (stride = width * 4).
class Pixel_Image {
 public:
  Pixel_Image() = default;
  Pixel_Image(int width, int height)
      : width_(width > 0 && height > 0 ? width : 0),
        height_(width > 0 && height > 0 ? height : 0),
        words_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

  // Takes over storage holding at least width x height pixels, row after row (what lies
  // beyond is dropped, and nothing is copied).
  Pixel_Image(int width, int height, std::vector<std::uint32_t>&& words) {
    const std::size_t n =
        width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    if (n == 0 || words.size() < n) return;
    width_ = width;
    height_ = height;
    words.resize(n);
    words_ = std::move(words);
  }

  // Another size; the storage is kept when the pixel count is the same (a screen that
  // turned), and what it holds is left for the next frame to draw over.
  void resize(int width, int height) {
    if (width > 0 && height > 0 &&
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) == words_.size()) {
      width_ = width;
      height_ = height;
    } else {
      *this = Pixel_Image(width, height);
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return words_.empty(); }
  Pixel_Buffer buffer() { return {width_, height_, width_ * 4, reinterpret_cast<std::uint8_t*>(words_.data())}; }
  Pixel_Buffer buffer() const { return const_cast<Pixel_Image*>(this)->buffer(); }
  const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words_.data()); }
  Rgba at(int x, int y) const { return buffer().at(x, y); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> words_;
};

}  // namespace stage
