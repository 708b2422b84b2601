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

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t Days_From_Civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void Civil_From_Days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The local date and time and the offset of a stamp as Saved_Stamp writes it ("Z" taken
// for +00:00), checked field by field.
struct Stamp_Parts {
  int Year, Month, Day, Hour, Minute, Second, Offset_Minutes;
};
std::optional<Stamp_Parts> Read_Stamp(std::string_view text) {
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  Civil_From_Days(Days_From_Civil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)), y, m, d);
  if (d != static_cast<unsigned>(*day)) return std::nullopt;  // no 31 April
  int offset = 0;
  const std::string_view zone = text.substr(19);
  if (zone != "Z") {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
    const auto oh = Digits(zone, 1, 2), om = Digits(zone, 4, 2);
    if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
    offset = (zone[0] == '-' ? -1 : 1) * (*oh * 60 + *om);
  }
  return Stamp_Parts{*year, *month, *day, *hour, *minute, *second, offset};
}

std::string Two(int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

}  // namespace

std::string Saved_Calculations::Saved_Stamp(std::int64_t utc_seconds, int offset_minutes) {
  const std::int64_t local = utc_seconds + static_cast<std::int64_t>(offset_minutes) * 60;
  const std::int64_t days = (local >= 0 ? local : local - 86399) / 86400;
  const auto of_day = static_cast<int>(local - days * 86400);
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  Civil_From_Days(days, y, m, d);
  std::string year = std::to_string(y);
  while (year.size() < 4) year.insert(0, "0");
  const int offset = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  return year + "-" + Two(static_cast<int>(m)) + "-" + Two(static_cast<int>(d)) + "T" + Two(of_day / 3600) + ":" +
         Two(of_day / 60 % 60) + ":" + Two(of_day % 60) + (offset_minutes < 0 ? "-" : "+") + Two(offset / 60) + ":" +
         Two(offset % 60);
}

std::optional<std::int64_t> Saved_Calculations::Saved_At(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("Saved") || !entry["Saved"].is_string()) return std::nullopt;
  const auto parts = Read_Stamp(entry["Saved"].get_ref<const std::string&>());
  if (!parts) return std::nullopt;
  const std::int64_t days =
      Days_From_Civil(parts->Year, static_cast<unsigned>(parts->Month), static_cast<unsigned>(parts->Day));
  return days * 86400 + parts->Hour * 3600 + parts->Minute * 60 + parts->Second -
         static_cast<std::int64_t>(parts->Offset_Minutes) * 60;
}

std::string Saved_Calculations::Saved_Date_Text(const nlohmann::json& entry) {
  if (!Saved_At(entry)) return "";
  const auto& stamp = entry["Saved"].get_ref<const std::string&>();
  return stamp.substr(0, 10) + " " + stamp.substr(11, 5);
}

std::vector<Saved_Calculations::Listed_Entry> Saved_Calculations::Newest_First(const nlohmann::json& document) {
  std::vector<Listed_Entry> listed;
  std::vector<std::optional<std::int64_t>> when;
  if (!document.is_array()) return listed;
  for (size_t s = 0; s < document.size() && s < static_cast<size_t>(Slot_Count); ++s) {
    if (!document[s].is_array()) continue;
    for (size_t i = 0; i < document[s].size(); ++i) {
      if (!Valid_Entry(document[s][i])) continue;
      listed.push_back({static_cast<int>(s) + 1, i, document[s][i]});
      when.push_back(Saved_At(document[s][i]));
    }
  }
  std::vector<size_t> order(listed.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Stable: entries of one moment, and those of none, keep the document's order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (!when[a] || !when[b]) return when[a].has_value() && !when[b].has_value();
    return *when[a] > *when[b];
  });
  std::vector<Listed_Entry> sorted;
  sorted.reserve(listed.size());
  for (const size_t k : order) sorted.push_back(std::move(listed[k]));
  return sorted;
}

std::optional<size_t> Saved_Calculations::Find(const nlohmann::json& slot, std::string_view name) {
  if (!slot.is_array()) return std::nullopt;
  for (size_t i = 0; i < slot.size(); ++i)
    if (Valid_Entry(slot[i]) && Normal_Name(slot[i]["Name"].get<std::string>()) == Normal_Name(name)) return i;
  return std::nullopt;
}

}  // namespace velmora
