#include "stage/core/fonts.h"

#include <SDL_ttf.h>

#include <cmath>

namespace stage {

namespace {
// Widths are measured at this pixel size and scaled, so that hinting and rounding at
// small sizes never make one size's text wider than its proportion.
constexpr int measure_pixels = 128;

size_t utf8_char_length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xe) return 3;
  if ((c >> 3) == 0x1e) return 4;
  return 1;
}
}  // namespace

Font_Registry::Font_Registry() {
  if (!TTF_WasInit()) TTF_Init();
}

Font_Registry::~Font_Registry() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

void Font_Registry::add(const std::string& name, const std::string& path) {
  if (!paths_.count(name)) order_.push_back(name);
  paths_[name] = path;
}

std::vector<std::string> Font_Registry::names() const { return order_; }

std::string Font_Registry::resolve(const std::string& name) const {
  if (paths_.count(name)) return name;
  return order_.empty() ? std::string() : order_.front();
}

TTF_Font* Font_Registry::open(const std::string& name, int pixel_size) {
  const std::string key = resolve(name);
  if (key.empty() || pixel_size <= 0) return nullptr;
  auto found = open_.find({key, pixel_size});
  if (found != open_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(paths_.at(key).c_str(), pixel_size);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open_[{key, pixel_size}] = font;
  return font;
}

float Font_Registry::measure(const std::string& font, float size, const std::string& text) {
  TTF_Font* f = open(font, measure_pixels);
  if (!f || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w) * size / measure_pixels;
}

float Font_Registry::line_height(const std::string& font, float size) {
  TTF_Font* f = open(font, measure_pixels);
  if (!f) return size * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(f)) * size / measure_pixels;
}

Text_Layout Font_Registry::layout(const std::string& font, float size, const std::string& text, float wrap_width) {
  Text_Layout out;
  out.line_height = line_height(font, size);
  auto push = [&](std::string line) {
    const float w = measure(font, size, line);
    out.lines.push_back({std::move(line), w});
  };
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (wrap_width <= 0 || measure(font, size, para) <= wrap_width) {
      push(para);
    } else {
      // Greedy word wrap; spaces at a break are dropped.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        std::string word = para.substr(i, j - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(font, size, candidate) <= wrap_width) {
          line = std::move(candidate);
        } else {
          if (!line.empty()) push(std::move(line));
          line.clear();
          // A word too wide for a line of its own is cut between characters.
          while (measure(font, size, word) > wrap_width && word.size() > 1) {
            size_t k = 0, fit = 0;
            while (k < word.size()) {
              size_t n = k + utf8_char_length(static_cast<unsigned char>(word[k]));
              if (measure(font, size, word.substr(0, n)) > wrap_width) break;
              fit = n;
              k = n;
            }
            if (fit == 0) fit = utf8_char_length(static_cast<unsigned char>(word[0]));
            push(word.substr(0, fit));
            word = word.substr(fit);
          }
          line = std::move(word);
        }
        i = j + 1;
      }
      push(std::move(line));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  if (wrap_width > 0) out.width = wrap_width;
  out.height = out.line_height * static_cast<float>(out.lines.size());
  return out;
}

std::shared_ptr<Font_Registry> Font_Registry::shipped() {
  static std::weak_ptr<Font_Registry> cache;
  auto fonts = cache.lock();
  if (!fonts) {
    fonts = std::make_shared<Font_Registry>();
    const std::string dir = std::string(VELMORA_ASSET_DIR) + "/fonts/";
    fonts->add("Inter-Medium", dir + "Inter-Medium.otf");
    fonts->add("Inter-Black", dir + "Inter-Black.otf");
    cache = fonts;
  }
  return fonts;
}

}  // namespace stage
