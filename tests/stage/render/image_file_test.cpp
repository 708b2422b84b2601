// Image files to and from pixels.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "stage/render/image_file.h"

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

TEST_F(Image_File_Test, WhatCannotBeReadOrWrittenIsReportedAndLeavesNoFile) {
  EXPECT_FALSE(read_image(dir / "missing.png"));
  std::ofstream(dir / "text.png") << "not a picture";
  EXPECT_FALSE(read_image(dir / "text.png"));
  std::ofstream(dir / "empty.png");
  EXPECT_FALSE(read_image(dir / "empty.png"));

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
