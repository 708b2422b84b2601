#include "stage/render/image_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

// The one place stb_image's and stb_image_write's code is compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG  // every picture is PNG; the other formats' readers would only widen what any bytes reach
#define STBI_NO_STDIO  // files are read and written here, with the paths the platform uses
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace stage {

namespace {

// No picture is made larger than this many pixels (128 MB): a header can claim any size,
// and the largest sheet has 9.2 million.
constexpr std::uint64_t max_pixels = std::uint64_t{1} << 25;

std::uint32_t big_endian(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// A PNG of 8-bit RGBA rows, not interlaced (what the image sheets are): inflated straight
// into the image's own storage and unfiltered there, so a sheet of 24 MB needs 24 MB and
// not three times that on the way. Nothing for any other kind of PNG, which stb_image reads.
std::optional<Pixel_Image> read_rgba_png(const std::vector<unsigned char>& data) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data.size() < 8 + 25 || std::memcmp(data.data(), signature, 8) != 0) return std::nullopt;
  std::uint32_t width = 0, height = 0;
  std::vector<unsigned char> compressed;
  bool header = false, end = false;
  for (size_t at = 8; !end;) {
    if (data.size() - at < 12) return std::nullopt;
    const std::uint32_t length = big_endian(&data[at]);
    if (length > data.size() - at - 12) return std::nullopt;
    const unsigned char* type = &data[at + 4];
    const unsigned char* body = &data[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // 8 bits, colour type 6 (RGBA), deflate, adaptive filters, no interlacing.
      if (length != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0)
        return std::nullopt;
      width = big_endian(body);
      height = big_endian(body + 4);
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    }
    at += 12 + length;
  }
  if (!header || width == 0 || height == 0 || width > 16384 || height > 16384 ||
      std::uint64_t{width} * height > max_pixels || compressed.empty() ||
      compressed.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  const size_t stride = size_t{width} * 4, raw = size_t{height} * (stride + 1);
  if (raw > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  std::vector<std::uint32_t> words((raw + 3) / 4);
  auto* bytes = reinterpret_cast<unsigned char*>(words.data());
  const int got =
      stbi_zlib_decode_buffer(reinterpret_cast<char*>(bytes), static_cast<int>(raw),
                              reinterpret_cast<const char*>(compressed.data()), static_cast<int>(compressed.size()));
  if (got != static_cast<int>(raw)) return std::nullopt;
  compressed = {};
  // Row y arrives at y * (stride + 1), behind its filter byte, and is unfiltered into its
  // place at y * stride: every byte is written to the left of the bytes still to be read,
  // and the row above is already in place for the filters that look up.
  for (size_t y = 0; y < height; ++y) {
    unsigned char filter = bytes[y * (stride + 1)];
    const unsigned char* in = bytes + y * (stride + 1) + 1;
    unsigned char* out = bytes + y * stride;
    const unsigned char* up = y > 0 ? out - stride : nullptr;
    if (filter > 4) return std::nullopt;
    if (!up && filter == 2) filter = 0;  // the row above the first is all zero
    switch (filter) {
      case 0: std::memmove(out, in, stride); break;
      case 1:
        for (size_t i = 0; i < stride; ++i) out[i] = static_cast<unsigned char>(in[i] + (i >= 4 ? out[i - 4] : 0));
        break;
      case 2:
        for (size_t i = 0; i < stride; ++i) out[i] = static_cast<unsigned char>(in[i] + up[i]);
        break;
      case 3:
        for (size_t i = 0; i < stride; ++i)
          out[i] = static_cast<unsigned char>(in[i] + ((i >= 4 ? out[i - 4] : 0) + (up ? up[i] : 0)) / 2);
        break;
      case 4:
        for (size_t i = 0; i < stride; ++i) {
          const int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          out[i] = static_cast<unsigned char>(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        break;
    }
  }
  Pixel_Image image(static_cast<int>(width), static_cast<int>(height), std::move(words));
  if (image.empty()) return std::nullopt;
  return image;
}

// A PNG as stb_image may be given it: its chunks up to the first that claims more bytes
// than the file holds (stb_image would first reserve what it claims, up to 2 GB), without
// the empty IDAT chunks (allowed, but stb_image copies their zero bytes to a null
// pointer). Anything but a PNG is left as it is.
std::vector<unsigned char> whole_chunks(const std::vector<unsigned char>& data) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data.size() < 8 || std::memcmp(data.data(), signature, 8) != 0) return data;
  std::vector<unsigned char> out(data.begin(), data.begin() + 8);
  for (size_t at = 8; data.size() - at >= 12;) {
    const std::uint32_t length = big_endian(&data[at]);
    if (length > data.size() - at - 12) break;
    if (!(length == 0 && std::memcmp(&data[at + 4], "IDAT", 4) == 0))
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
    at += 12 + length;
  }
  return out;
}

}  // namespace

std::optional<Pixel_Image> read_image(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return decode_image({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

std::optional<Pixel_Image> decode_image(const std::vector<unsigned char>& data) {
  if (data.empty() || data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  if (auto png = read_rgba_png(data)) return png;
  const std::vector<unsigned char> cleaned = whole_chunks(data);
  int w = 0, h = 0, channels = 0;
  // The size first: a small file may claim a picture of many gigabytes.
  if (!stbi_info_from_memory(cleaned.data(), static_cast<int>(cleaned.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
      static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > max_pixels)
    return std::nullopt;
  stbi_uc* pixels = stbi_load_from_memory(cleaned.data(), static_cast<int>(cleaned.size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Pixel_Image image(w, h);
  if (!image.empty()) std::memcpy(image.buffer().pixels, pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  if (image.empty()) return std::nullopt;
  return image;
}

bool write_png(const Pixel_Buffer& pixels, const std::filesystem::path& file) {
  if (pixels.empty()) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Screens are mostly flat colour: rows stored unfiltered compress best, and trying
  // every filter on every row (the default) takes longer for a larger file.
  static const bool configured = [] {
    stbi_write_force_png_filter = 0;
    stbi_write_png_compression_level = 4;
    return true;
  }();
  (void)configured;
  std::vector<unsigned char> encoded;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &encoded, pixels.width, pixels.height, 4, pixels.pixels, pixels.stride))
    return false;
  // Written beside and renamed over, so that a failed write never leaves half a picture.
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (!ec) return true;
  std::filesystem::remove(part, ec);
  return false;
}

}  // namespace stage
