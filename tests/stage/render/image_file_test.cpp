// Image files to and from pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "stage/render/image_file.h"

// The test's own PNG writer, to make files with each of PNG's row filters.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace stage {
namespace {

class Image_File_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) / ("image-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(Image_File_Test, PngKeepsEveryPixelAndItsOpacityThroughARoundTrip) {
  // Rows with padding beyond the pixels (as a locked texture or a window's buffer has):
  // the padding is not part of the picture.
  const int w = 7, h = 5, stride = w * 4 + 12;
  std::vector<std::uint8_t> bytes(static_cast<size_t>(stride) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &bytes[static_cast<size_t>(y) * stride + x * 4];
      p[0] = static_cast<std::uint8_t>(x * 36), p[1] = static_cast<std::uint8_t>(y * 60), p[2] = 200;
      p[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 128 + x);
    }
  const Pixel_Buffer source{w, h, stride, bytes.data()};
  const auto file = dir / "nested" / "round.png";  // the folder is made
  ASSERT_TRUE(write_png(source, file));
  EXPECT_FALSE(std::filesystem::exists(dir / "nested" / "round.png.part"));
  const auto back = read_image(file);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), w);
  ASSERT_EQ(back->height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(back->at(x, y), source.at(x, y)) << x << "," << y;
}

TEST_F(Image_File_Test, EveryRowFilterAndOtherKindsOfPngReadBackExactly) {
  // Colours that change across and down, so that every filter predicts something.
  const int w = 37, h = 23;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7919u) ^ (i / 37 * 31u));
  // None, sub, up, average, Paeth, and the writer's own choice row by row.
  for (int filter : {0, 1, 2, 3, 4, -1}) {
    stbi_write_force_png_filter = filter;
    const auto file = dir / ("filter" + std::to_string(filter) + ".png");
    ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4));
    const auto back = read_image(file);
    ASSERT_TRUE(back) << filter;
    ASSERT_EQ(back->width(), w);
    ASSERT_EQ(back->height(), h);
    EXPECT_EQ(std::memcmp(back->bytes(), rgba.data(), rgba.size()), 0) << "filter " << filter;
  }
  stbi_write_force_png_filter = -1;
  // Without an alpha channel: opaque pixels of the same colours.
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = rgba[i / 3 * 4 + i % 3];
  ASSERT_TRUE(stbi_write_png((dir / "rgb.png").c_str(), w, h, 3, rgb.data(), w * 3));
  const auto opaque = read_image(dir / "rgb.png");
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->at(5, 7), (Rgba{rgba[(7 * w + 5) * 4], rgba[(7 * w + 5) * 4 + 1], rgba[(7 * w + 5) * 4 + 2], 255}));
  // Cut short: nothing, rather than a picture with garbage in it.
  std::ifstream in(dir / "filter4.png", std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (size_t keep : {whole.size() / 2, whole.size() - 13, size_t{40}}) {
    std::ofstream(dir / "cut.png", std::ios::binary) << whole.substr(0, keep);
    EXPECT_FALSE(read_image(dir / "cut.png")) << keep;
  }
}

std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

std::string Chunk(const std::string& type, const std::string& body, std::uint32_t length) {
  auto be = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  return be(length) + type + body + be(Crc(type + body));
}

// Files a fuzzer found: an empty data chunk (allowed), a chunk claiming 2 GB, and headers
// claiming pictures of gigabytes. The first reads; the rest are refused without reserving
// what they claim.
TEST_F(Image_File_Test, ChunksAndSizesThatClaimMoreThanTheFileHoldsAreRefused) {
  const unsigned char rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  int length = 0;
  unsigned char* made = stbi_write_png_to_mem(rgb, 6, 2, 2, 3, &length);
  ASSERT_TRUE(made);
  const std::string png(reinterpret_cast<const char*>(made), static_cast<size_t>(length));
  STBIW_FREE(made);
  const size_t after_header = 8 + 25;
  auto decode = [](const std::string& bytes) { return decode_image({bytes.begin(), bytes.end()}); };
  ASSERT_TRUE(decode(png));

  const auto empty_data = decode(png.substr(0, after_header) + Chunk("IDAT", "", 0) + png.substr(after_header));
  ASSERT_TRUE(empty_data);
  EXPECT_EQ(empty_data->at(1, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(empty_data->at(1, 1), (Rgba{9, 9, 9, 255}));

  EXPECT_FALSE(decode(png.substr(0, after_header) + Chunk("IDAT", "xx", 0x7ffffff0u) + png.substr(after_header)));
  for (std::uint32_t side : {20000u, 16384u}) {
    for (char colour : {char(2), char(6)}) {
      std::string big = png;
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) big[16 + 4 * i + k] = static_cast<char>(side >> (24 - 8 * k));
      big[25] = colour;  // RGB (read by stb_image) or RGBA (read by its own reader)
      EXPECT_FALSE(decode(big)) << side << " colour " << int(colour);
    }
  }
}

TEST_F(Image_File_Test, WhatCannotBeReadOrWrittenIsReportedAndLeavesNoFile) {
  EXPECT_FALSE(read_image(dir / "missing.png"));
  std::ofstream(dir / "text.png") << "not a picture";
  EXPECT_FALSE(read_image(dir / "text.png"));
  std::ofstream(dir / "empty.png");
  EXPECT_FALSE(read_image(dir / "empty.png"));
  // Only PNG is read: the pictures are PNG, and the other formats' readers are more code
  // to trust with any bytes (a PNM header's size overflowed an int as it was read).
  for (const std::string& other : {std::string("P6 1 1 255\n\xff\x00\x00", 14),                 // a red PNM pixel
                                  std::string("P611111111111111111111111111111") + "\x03P6=",  // a size past int
                                  std::string("BM")}) {
    std::ofstream(dir / "other.png", std::ios::binary) << other;
    EXPECT_FALSE(read_image(dir / "other.png")) << other;
  }

  Pixel_Image image(4, 4);
  EXPECT_FALSE(write_png(Pixel_Buffer{}, dir / "nothing.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "nothing.png"));
  // A folder stands where the file should go: the write fails and nothing is left over.
  std::filesystem::create_directories(dir / "taken.png" / "inside");
  EXPECT_FALSE(write_png(image.buffer(), dir / "taken.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.png.part"));
  // A file in the way of the folder.
  std::ofstream(dir / "blocker") << "x";
  EXPECT_FALSE(write_png(image.buffer(), dir / "blocker" / "shot.png"));
}

}  // namespace
}  // namespace stage
