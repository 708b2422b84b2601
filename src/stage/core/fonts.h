#pragma once
// Fonts by name, text measurement and line layout in content units, and the glyph
// outlines the canvas rasterises (read with stb_truetype, TrueType or CFF outlines).
//
// Measurement and drawing share one layout (the line breaks and widths made here, from
// the font's own advances and kerning), so a text is drawn exactly as wide as it was
// measured, at any screen scale.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace stage {

struct Text_Line {
  std::string text;
  float width = 0;  // content units
};

struct Text_Layout {
  std::vector<Text_Line> lines;
  float width = 0;        // widest line, or the wrap width when one was given
  float height = 0;       // lines x line height
  float line_height = 0;
};

// A glyph's coverage (0 = none, 255 = full), placed against the pen on the baseline.
struct Glyph_Mask {
  int width = 0, height = 0;
  int left = 0, top = 0;  // the bitmap's top-left corner from the pen, in pixels (top is negative above the baseline)
  std::vector<std::uint8_t> alpha;
};

// A glyph of a line and where the pen stands for it, in font units from the line's start.
struct Placed_Glyph {
  int glyph = 0;
  float x = 0;
};

// One font file, read once.
class Font_Face {
 public:
  // Nothing when the file cannot be read or holds no font stb_truetype understands.
  static std::unique_ptr<Font_Face> open(const std::string& path);
  ~Font_Face();
  Font_Face(const Font_Face&) = delete;
  Font_Face& operator=(const Font_Face&) = delete;

  // Different for every face ever opened, so caches can tell a face from one opened
  // later at the same address.
  std::uint64_t id() const { return id_; }
  // Vertical metrics in font units (descent is negative).
  float units_per_em() const { return units_per_em_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float line_gap() const { return line_gap_; }
  float x_height() const { return x_height_; }

  // The glyphs of one line of UTF-8 text, kerned; returns its advance width in font
  // units. Bytes that are not UTF-8 show as U+FFFD.
  float shape(const std::string& text, std::vector<Placed_Glyph>* glyphs = nullptr) const;
  // A glyph's coverage at a scale (pixels per font unit) for each axis, shifted right by
  // a fraction of a pixel.
  Glyph_Mask rasterise(int glyph, float scale_x, float scale_y, float shift_x) const;

 private:
  Font_Face() = default;
  struct Metric {
    int glyph = 0, advance = 0;
  };
  const Metric& metric(std::uint32_t codepoint) const;
  int kerning(int left, int right) const;

  std::uint64_t id_ = 0;
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float units_per_em_ = 1000, ascent_ = 0, descent_ = 0, line_gap_ = 0, x_height_ = 0;
  // Looked up once per character and pair: measuring runs on every wrap candidate.
  mutable std::unordered_map<std::uint32_t, Metric> metrics_;
  mutable std::unordered_map<std::uint64_t, int> kerning_;
};

class Font_Registry {
 public:
  Font_Registry();
  ~Font_Registry();
  Font_Registry(const Font_Registry&) = delete;
  Font_Registry& operator=(const Font_Registry&) = delete;

  // Registers a font file under a name; an unknown name falls back to the first font.
  void add(const std::string& name, const std::string& path);
  bool has(const std::string& name) const { return paths_.count(name) != 0; }
  std::vector<std::string> names() const;

  // Width of one line of text, in content units at the given size (the em size).
  float measure(const std::string& font, float size, const std::string& text);
  float line_height(const std::string& font, float size);
  // Breaks text at line feeds and, when wrap_width > 0, between words so that no line
  // is wider than wrap_width (a word wider than that is broken between characters).
  Text_Layout layout(const std::string& font, float size, const std::string& text, float wrap_width);

  // The open font of a name (or the fallback), owned by the registry; null when its
  // file cannot be read.
  const Font_Face* face(const std::string& font);

  // The registry with the fonts shipped in assets/fonts, shared by every stage.
  static std::shared_ptr<Font_Registry> shipped();

 private:
  std::string resolve(const std::string& name) const;
  std::map<std::string, std::string> paths_;
  std::vector<std::string> order_;
  std::map<std::string, std::unique_ptr<Font_Face>> open_;  // a failed file is kept as null
  std::vector<std::unique_ptr<Font_Face>> retired_;
};

}  // namespace stage
