#include "velmora/core/saved_calculations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "velmora/core/latin_compositions.h"

namespace velmora {

namespace {

// Stands, in a text read again, for a number no double can hold; no saved text holds it.
constexpr std::string_view Overflow_Marker = "\\u0000velmora:number-out-of-range";

bool Spoiled(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).find(Overflow_Marker) !=
         std::string::npos;
}

bool Valid_Entry(const nlohmann::json& entry) {
  return entry.is_object() && entry.contains("Name") && entry["Name"].is_string() && entry.contains("Variables") &&
         entry["Variables"].is_array();
}

// JSON text in which every number beyond the range of a double (which makes the whole
// text unreadable) is replaced by the marker; nothing when there is none, or when the
// text nests deeper than the store reads.
std::optional<std::string> Without_Overflowing_Numbers(std::string_view text) {
  std::string out;
  bool changed = false, in_string = false, escaped = false;
  int depth = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (in_string) {
      out += c, ++i;
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    if (c == '[' || c == '{') {
      if (++depth > Save_Me::Deepest_Nesting) return std::nullopt;
    } else if (c == ']' || c == '}') {
      --depth;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i + 1;
      while (end < text.size() && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) ++end;
      const std::string token(text.substr(i, end - i));
      if (std::isinf(std::strtod(token.c_str(), nullptr))) {
        out += '"';
        out += Overflow_Marker;
        out += '"';
        changed = true;
      } else {
        out += token;
      }
      i = end;
      continue;
    }
    out += c, ++i;
  }
  if (!changed) return std::nullopt;
  return out;
}

uint32_t Decode(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Encode(uint32_t cp, std::string& out) {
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

std::optional<uint32_t> Composed(uint32_t base, uint32_t mark) {
  const auto* begin = std::begin(latin::Compositions);
  const auto* end = std::end(latin::Compositions);
  const auto* at = std::lower_bound(begin, end, std::pair{base, mark}, [](const latin::Composition& c, auto key) {
    return c.Base != key.first ? c.Base < key.first : c.Mark < key.second;
  });
  if (at != end && at->Base == base && at->Mark == mark) return at->Composed;
  return std::nullopt;
}

}  // namespace

bool Saved_Calculations::Valid_Utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t lowest = 0;
    if (b < 0x80) extra = 0;
    else if (b >= 0xC2 && b <= 0xDF) extra = 1, lowest = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2, lowest = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3, lowest = 0x10000;
    else return false;
    if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return false;  // cut short
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    size_t at = i;
    const uint32_t cp = Decode(text, at);
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i = at;
  }
  return true;
}

std::string Saved_Calculations::Normal_Name(std::string_view name) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  std::string out;
  out.reserve(name.size());
  std::optional<uint32_t> pending;  // the last letter, which a following mark may join
  for (size_t i = 0; i < name.size();) {
    const uint32_t cp = Decode(name, i);
    if (pending) {
      if (const auto joined = Composed(*pending, cp)) {
        pending = *joined;
        continue;
      }
      Encode(*pending, out);
    }
    pending = cp;
  }
  if (pending) Encode(*pending, out);
  return out;
}

std::optional<std::string> Saved_Calculations::Temperature_Unit(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("Temperature")) return std::string();
  const auto& unit = entry["Temperature"];
  if (unit.is_string() && (unit == "Fahrenheit" || unit == "Celsius")) return unit.get<std::string>();
  return std::nullopt;
}

Saved_Calculations::Loaded Saved_Calculations::Load(Save_Me& store) {
  Loaded loaded;
  auto stored = store.Load_File(Document_Name);
  bool rescued = false;  // read with numbers out of range marked
  if (!stored && store.Storage().is_file(std::string(Document_Name) + ".json")) {
    // Unreadable only for a number out of range: read the rest, and drop what holds it.
    if (const auto text = store.Storage().read(std::string(Document_Name) + ".json"))
      if (const auto text_read = Without_Overflowing_Numbers(*text)) {
        auto value = nlohmann::json::parse(*text_read, nullptr, /*allow_exceptions=*/false);
        if (value.is_array()) stored = std::move(value), rescued = true;
      }
  }
  // Keeps the file as it is before anything is written in its place; without a copy
  // nothing may be written.
  auto keep_aside = [&] {
    loaded.Unreadable = true;
    if (auto kept = store.Keep_Aside(Document_Name)) loaded.Kept_As = *kept;
    else loaded.Ok = false;
  };

  bool fresh = false;
  if (stored && stored->is_array()) {
    fresh = stored->empty();
    loaded.Document = std::move(*stored);
  } else {
    fresh = true;
    if (!store.Storage().is_file(std::string(Document_Name) + ".json") && store.Holds_Something(Document_Name)) {
      // Something that is not a file (or cannot be read for now): leave it alone and
      // start from nothing in memory.
      loaded.Ok = false;
      loaded.Unreadable = true;
    } else if (store.Holds_Something(Document_Name)) {
      keep_aside();
    }
  }

  auto& doc = loaded.Document;
  if (!doc.is_array()) doc = nlohmann::json::array();
  // Slots and entries of the wrong shape count as empty; the file as it was is kept
  // aside first, since the next save writes the document without them.
  bool dropped = false;
  for (auto& slot : doc) {
    if (!slot.is_array()) {
      dropped = dropped || !slot.is_null();
      slot = nlohmann::json::array();
      continue;
    }
    // Filtered in place: most slots are empty or whole, and a fresh array for each of
    // the 200 would be made and dropped at every reading.
    auto& entries = *slot.get_ptr<nlohmann::json::array_t*>();
    const auto end = std::remove_if(entries.begin(), entries.end(), [&](const nlohmann::json& entry) {
      return !Valid_Entry(entry) || (rescued && Spoiled(entry));
    });
    dropped = dropped || end != entries.end();
    entries.erase(end, entries.end());
  }
  if (dropped && !fresh) {
    keep_aside();
    loaded.Partly = true;
  }
  while (doc.size() < static_cast<size_t>(Slot_Count)) doc.push_back(nlohmann::json::array());
  if (fresh && loaded.Ok) loaded.Ok = Save(store, doc);
  return loaded;
}

size_t Saved_Calculations::Name_Length(std::string_view name) {
  return static_cast<size_t>(
      std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Saved_Calculations::Damage_Text(const Loaded& loaded, const Text_Table& texts) {
  if (!loaded.Unreadable) return "";
  const std::string_view section = "Calculation_Save_Load";
  if (loaded.Kept_As.empty()) return Text(texts, section, "Unreadable_Saved_Values_Left");
  return Text(texts, section, loaded.Partly ? "Partly_Unreadable_Saved_Values_1" : "Unreadable_Saved_Values_1") +
         loaded.Kept_As + Text(texts, section, "Unreadable_Saved_Values_2");
}

bool Saved_Calculations::Save(Save_Me& store, const nlohmann::json& document) {
  return store.Save_File(Document_Name, document);
}

bool Saved_Calculations::Update(Save_Me& store, const std::function<bool(Loaded&)>& change) {
  return store.Update_File(Document_Name, [&store, change](std::optional<nlohmann::json>& stored) {
    Loaded loaded = Load(store);
    if (!change || !change(loaded) || !loaded.Ok) return false;
    stored = std::move(loaded.Document);
    return true;
  });
}

nlohmann::json* Saved_Calculations::Slot(nlohmann::json& document, int calculation_number) {
  if (!document.is_array() || calculation_number < 1 || calculation_number > Slot_Count) return nullptr;
  while (document.size() < static_cast<size_t>(calculation_number)) document.push_back(nlohmann::json::array());
  auto& slot = document[static_cast<size_t>(calculation_number - 1)];
  if (!slot.is_array()) slot = nlohmann::json::array();
  return &slot;
}

const nlohmann::json* Saved_Calculations::Slot(const nlohmann::json& document, int calculation_number) {
  if (!document.is_array() || calculation_number < 1 || calculation_number > static_cast<int>(document.size()))
    return nullptr;
  const auto& slot = document[static_cast<size_t>(calculation_number - 1)];
  return slot.is_array() ? &slot : nullptr;
}

std::optional<size_t> Saved_Calculations::Find(const nlohmann::json& slot, std::string_view name) {
  if (!slot.is_array()) return std::nullopt;
  for (size_t i = 0; i < slot.size(); ++i)
    if (Valid_Entry(slot[i]) && Normal_Name(slot[i]["Name"].get<std::string>()) == Normal_Name(name)) return i;
  return std::nullopt;
}

}  // namespace velmora
