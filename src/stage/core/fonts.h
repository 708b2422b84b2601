#pragma once
// Fonts by name, text measurement and line layout in content units.
//
// Measurement and drawing share one layout (the line breaks and widths made here), so
// a text is drawn exactly as wide as it was measured, at any screen scale.

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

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

  // Width of one line of text, in content units at the given size.
  float measure(const std::string& font, float size, const std::string& text);
  float line_height(const std::string& font, float size);
  // Breaks text at line feeds and, when wrap_width > 0, between words so that no line
  // is wider than wrap_width (a word wider than that is broken between characters).
  Text_Layout layout(const std::string& font, float size, const std::string& text, float wrap_width);

  // An open font at a pixel size, for drawing; owned by the registry.
  TTF_Font* open(const std::string& font, int pixel_size);

  // The registry with the fonts shipped in assets/fonts, shared by every stage.
  static std::shared_ptr<Font_Registry> shipped();

 private:
  std::string resolve(const std::string& name) const;
  std::map<std::string, std::string> paths_;
  std::vector<std::string> order_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

}  // namespace stage
