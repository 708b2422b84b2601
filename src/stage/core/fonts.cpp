#include "stage/core/fonts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

// The one place stb_truetype's code is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace stage {

namespace {

size_t utf8_char_length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xe) return 3;
  if ((c >> 3) == 0x1e) return 4;
  return 1;
}

// The code point at text[i], moving i past it; a malformed sequence gives U+FFFD and
// moves one byte, so that no text can make the decoder run past its end.
std::uint32_t next_codepoint(const std::string& text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t n = utf8_char_length(lead);
  if (n == 1) {
    ++i;
    return lead < 0x80 ? lead : 0xFFFD;
  }
  if (i + n > text.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = lead & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3f);
  }
  static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  i += n;
  if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

std::unique_ptr<Font_Face> Font_Face::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  static std::atomic<std::uint64_t> opened{0};
  std::unique_ptr<Font_Face> face(new Font_Face);
  face->id_ = ++opened;
  face->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (face->data_.empty()) return nullptr;
  face->info_ = std::make_unique<stbtt_fontinfo>();
  const int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(face->info_.get(), face->data_.data(), offset)) return nullptr;
  const float per_unit = stbtt_ScaleForMappingEmToPixels(face->info_.get(), 1);
  if (!(per_unit > 0)) return nullptr;
  face->units_per_em_ = 1 / per_unit;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(face->info_.get(), &ascent, &descent, &gap);
  face->ascent_ = static_cast<float>(ascent);
  face->descent_ = static_cast<float>(descent);
  face->line_gap_ = static_cast<float>(gap);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetCodepointBox(face->info_.get(), 'x', &x0, &y0, &x1, &y1)) face->x_height_ = static_cast<float>(y1);
  return face;
}

Font_Face::~Font_Face() = default;

const Font_Face::Metric& Font_Face::metric(std::uint32_t codepoint) const {
  auto it = metrics_.find(codepoint);
  if (it != metrics_.end()) return it->second;
  Metric m;
  m.glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
  int lsb = 0;
  stbtt_GetGlyphHMetrics(info_.get(), m.glyph, &m.advance, &lsb);
  return metrics_.emplace(codepoint, m).first->second;
}

int Font_Face::kerning(int left, int right) const {
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)) << 32 |
                            static_cast<std::uint32_t>(right);
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  const int k = stbtt_GetGlyphKernAdvance(info_.get(), left, right);
  kerning_.emplace(key, k);
  return k;
}

float Font_Face::shape(const std::string& text, std::vector<Placed_Glyph>* glyphs) const {
  if (glyphs) glyphs->clear();
  float pen = 0;
  int previous = -1;
  for (size_t i = 0; i < text.size();) {
    const std::uint32_t cp = next_codepoint(text, i);
    const Metric& m = metric(cp);
    if (previous >= 0) pen += static_cast<float>(kerning(previous, m.glyph));
    if (glyphs) glyphs->push_back({m.glyph, pen});
    pen += static_cast<float>(m.advance);
    previous = m.glyph;
  }
  return pen;
}

Glyph_Mask Font_Face::rasterise(int glyph, float scale_x, float scale_y, float shift_x) const {
  Glyph_Mask out;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), glyph, scale_x, scale_y, shift_x, 0, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return out;  // a space, or a glyph too small to show
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  out.top = y0;
  out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  stbtt_MakeGlyphBitmapSubpixel(info_.get(), out.alpha.data(), out.width, out.height, out.width, scale_x, scale_y,
                                shift_x, 0, glyph);
  return out;
}

Font_Registry::Font_Registry() = default;
Font_Registry::~Font_Registry() = default;

void Font_Registry::add(const std::string& name, const std::string& path) {
  if (!paths_.count(name)) order_.push_back(name);
  paths_[name] = path;
  // A face already handed out stays alive (caches know it by address); the name now
  // opens the new file.
  if (auto it = open_.find(name); it != open_.end()) {
    retired_.push_back(std::move(it->second));
    open_.erase(it);
  }
}

std::vector<std::string> Font_Registry::names() const { return order_; }

std::string Font_Registry::resolve(const std::string& name) const {
  if (paths_.count(name)) return name;
  return order_.empty() ? std::string() : order_.front();
}

const Font_Face* Font_Registry::face(const std::string& name) {
  const std::string key = resolve(name);
  if (key.empty()) return nullptr;
  auto found = open_.find(key);
  if (found == open_.end()) found = open_.emplace(key, Font_Face::open(paths_.at(key))).first;
  return found->second.get();
}

float Font_Registry::measure(const std::string& font, float size, const std::string& text) {
  const Font_Face* f = face(font);
  if (!f || text.empty()) return 0;
  return f->shape(text) * size / f->units_per_em();
}

float Font_Registry::line_height(const std::string& font, float size) {
  const Font_Face* f = face(font);
  if (!f) return size * 1.2f;
  return (f->ascent() - f->descent() + f->line_gap()) * size / f->units_per_em();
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
              size_t n = std::min(word.size(), k + utf8_char_length(static_cast<unsigned char>(word[k])));
              if (measure(font, size, word.substr(0, n)) > wrap_width) break;
              fit = n;
              k = n;
            }
            if (fit == 0) fit = std::min(word.size(), utf8_char_length(static_cast<unsigned char>(word[0])));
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
