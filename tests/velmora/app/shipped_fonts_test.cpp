// The shipped fonts are cut down to what the app draws (scripts/subset-fonts.sh): every
// character a text table, a text written in the program or a typed name can hold must
// still have a glyph in both, or it would show as an empty box.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "stage/base/assets.h"
#include "stage/core/fonts.h"
#include "velmora/core/latin_compositions.h"

namespace {

namespace fs = std::filesystem;
const fs::path source_root = fs::path(VELMORA_TEST_DIR).parent_path();

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Encode(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Each code point of UTF-8 text, with where it was found.
using Found = std::map<std::uint32_t, std::string>;
void Add_Text(const std::string& text, const std::string& where, Found& found) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x20) found.emplace(cp, where);
  }
}

void Add_Json(const nlohmann::json& value, const std::string& where, Found& found) {
  if (value.is_string()) {
    Add_Text(value.get<std::string>(), where, found);
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      Add_Text(key, where, found);
      Add_Json(item, where, found);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) Add_Json(item, where, found);
  }
}

// The contents of the string literals of a C++ source, escapes decoded (\u00B0 and
// "\xC3\xB7" alike), comments and character literals skipped.
std::string String_Literals(const std::string& code) {
  std::string out;
  enum { Code, Line_Comment, Block_Comment, Literal, Character } state = Code;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line_Comment, ++i;
        else if (c == '/' && next == '*') state = Block_Comment, ++i;
        else if (c == '"') state = Literal;
        else if (c == '\'') state = Character;
        break;
      case Line_Comment:
        if (c == '\n') state = Code;
        break;
      case Block_Comment:
        if (c == '*' && next == '/') state = Code, ++i;
        break;
      case Character:
        if (c == '\\') ++i;
        else if (c == '\'') state = Code;
        break;
      case Literal:
        if (c == '"') {
          state = Code;
          out += '\n';
        } else if (c != '\\') {
          out += c;
        } else if (next == 'u' || next == 'U') {
          const size_t digits = next == 'u' ? 4 : 8;
          Encode(static_cast<std::uint32_t>(std::stoul(code.substr(i + 2, digits), nullptr, 16)), out);
          i += 1 + digits;
        } else if (next == 'x') {
          size_t end = i + 2;
          while (end < code.size() && std::isxdigit(static_cast<unsigned char>(code[end]))) ++end;
          out += static_cast<char>(std::stoul(code.substr(i + 2, end - i - 2), nullptr, 16));
          i = end - 1;
        } else {
          ++i;  // \n, \", \\ ...: nothing drawn
        }
        break;
    }
  }
  return out;
}

Found Drawn_Characters() {
  Found found;
  for (std::uint32_t cp = 0x20; cp < 0x7F; ++cp) found.emplace(cp, "ASCII");
  // A typed name holds letters composed with their marks, and marks that join nothing.
  for (const auto& c : velmora::latin::Compositions) {
    found.emplace(c.Base, "keyboard");
    found.emplace(c.Mark, "keyboard");
    found.emplace(c.Composed, "keyboard");
  }
  for (const auto& entry : fs::recursive_directory_iterator(source_root / "assets" / "languages"))
    if (entry.path().extension() == ".json")
      Add_Json(nlohmann::json::parse(Read(entry.path())), fs::relative(entry.path(), source_root).string(), found);
  for (const auto& entry : fs::recursive_directory_iterator(source_root / "src")) {
    const auto ext = entry.path().extension();
    if (ext == ".cpp" || ext == ".h")
      Add_Text(String_Literals(Read(entry.path())), fs::relative(entry.path(), source_root).string(), found);
  }
  // Titles put Latin-1 small letters in capitals (Help_Window_Main_Text).
  Found capitals;
  for (const auto& [cp, where] : found)
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) capitals.emplace(cp - 0x20, where + " (in capitals)");
  found.merge(capitals);
  return found;
}

int Glyph(const stage::Font_Face& face, std::uint32_t cp) {
  std::string text;
  Encode(cp, text);
  std::vector<stage::Placed_Glyph> glyphs;
  face.shape(text, &glyphs);
  return glyphs.size() == 1 ? glyphs[0].glyph : 0;
}

TEST(Shipped_Fonts, HoldEveryCharacterTheAppDraws) {
  const Found drawn = Drawn_Characters();
  // The sources were read: the tables' Spanish letters and the code's symbols are there.
  for (const std::uint32_t expected : {0xF1u, 0xBFu, 0x215Cu, 0xB0u, 0xB3u, 0xF7u, 0x1EA0u})
    EXPECT_TRUE(drawn.count(expected)) << std::hex << expected;
  for (const char* name : {"Inter-Medium", "Inter-Black"}) {
    const auto face = stage::Font_Face::open(stage::asset_path("fonts").string() + "/" + name + ".otf");
    ASSERT_TRUE(face) << name;
    std::string missing;
    for (const auto& [cp, where] : drawn) {
      if (Glyph(*face, cp) != 0) continue;
      std::string ch;
      Encode(cp, ch);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", cp);
      missing += std::string("\n  ") + code + " '" + ch + "' from " + where;
    }
    EXPECT_TRUE(missing.empty()) << name << " has no glyph for (run scripts/subset-fonts.sh):" << missing;
  }
}

TEST(Shipped_Fonts, AreCutDownAndALetterLeftOutIsSeenMissing) {
  // Cyrillic is none of the app's texts: the cut fonts leave it out, and the check above
  // sees a missing glyph as missing.
  for (const char* name : {"Inter-Medium", "Inter-Black"}) {
    const auto face = stage::Font_Face::open(stage::asset_path("fonts").string() + "/" + name + ".otf");
    ASSERT_TRUE(face) << name;
    EXPECT_NE(Glyph(*face, 'A'), 0);
    EXPECT_EQ(Glyph(*face, 0x0416), 0) << name;  // Ж
  }
}

}  // namespace
