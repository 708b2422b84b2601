// The floor of the start-up benchmark: the least a program on the app's own drawing
// libraries can do to show a first frame. It reads one font with stb_truetype, fills a
// 1080 x 1920 RGBA frame, draws one line of text into it and writes it as PNG with
// stb_image_write with the settings the app's headless host writes its frames with.
//
//   velmora_startup_floor FONT.otf OUT.png

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT OUT.png\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
    std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
    return 1;
  }
  const int width = 1080, height = 1920;
  std::vector<unsigned char> frame(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < frame.size(); i += 4) {
    frame[i] = 0x4b;
    frame[i + 1] = 0x4a;
    frame[i + 2] = 0x46;
    frame[i + 3] = 0xff;
  }
  // One line at 54 px (18 content units at the phone's scale of three), white, kerned.
  const std::string text = "Conductor Ampacity";
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, 54);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const int baseline = 200 + static_cast<int>(std::lround(ascent * scale));
  float pen = 60;
  int previous = 0;
  for (unsigned char c : text) {
    const int glyph = stbtt_FindGlyphIndex(&info, c);
    if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
    const float shift = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
      std::vector<unsigned char> mask(static_cast<size_t>(w) * h);
      stbtt_MakeGlyphBitmapSubpixel(&info, mask.data(), w, h, w, scale, scale, shift, 0, glyph);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int px = static_cast<int>(pen) + x0 + x, py = baseline + y0 + y;
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          unsigned char* p = &frame[(static_cast<size_t>(py) * width + px) * 4];
          const int a = mask[static_cast<size_t>(y) * w + x];
          for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((255 * a + p[k] * (255 - a)) / 255);
        }
    }
    pen += scale * static_cast<float>(advance);
    previous = glyph;
  }
  // Written as the app writes its screenshots: rows unfiltered, a middle compression level.
  stbi_write_force_png_filter = 0;
  stbi_write_png_compression_level = 4;
  if (!stbi_write_png(argv[2], width, height, 4, frame.data(), width * 4)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
