#include "velmora/core/save_me.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace velmora {

namespace {

const std::string Prefix = "*** SAVE ME: ";

// The byte scans below test every byte of a document against a few characters. In the
// fuzzing build each test would report itself to the fuzzer, which learns nothing from
// them that the JSON parser's own tests do not teach it, and the reports made these scans
// the costliest part of reading a document there; they are left out of that
// instrumentation (the sanitizers still check every access).
#if defined(__clang__)
#define VELMORA_PLAIN_SCAN __attribute__((no_sanitize("coverage"), noinline))
#else
#define VELMORA_PLAIN_SCAN
#endif

// Whether JSON text opens more lists and records at once than `limit`; brackets inside
// strings do not count. A scan of the bytes, so that text too deep is never parsed.
VELMORA_PLAIN_SCAN bool Nested_Deeper_Than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The same for a value, walked without recursion.
bool Nested_Deeper_Than(const nlohmann::json& value, int limit) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, value.is_structured() ? 1 : 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return true;
    for (const auto& child : *node)
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

std::string File_Name_Of(std::string_view name) { return std::string(name) + ".json"; }

}  // namespace

Save_Me::Save_Me(stage::storage& storage) : storage_(storage) {
  Console = [](const std::string& message) {
    std::fputs(message.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
}

void Save_Me::Print(const std::string& message) const {
  if (Save_File_Debug && Console) Console(message);
}

std::optional<nlohmann::json> Save_Me::Load_File(std::string_view Name) {
  const std::string file = File_Name_Of(Name);
  if (auto text = storage_.read(file)) {
    if (Save_File_Debug) Print(Prefix + "File " + file + " has successfully loaded.");
    if (Nested_Deeper_Than(std::string_view(*text), Deepest_Nesting)) return std::nullopt;
    // The parser stops at a NUL byte, which no document written holds: what follows it
    // would be dropped unseen at the next save.
    if (text->find('\0') != std::string::npos) return std::nullopt;
    auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || value.is_null()) return std::nullopt;
    return value;
  }
  if (storage_.exists(file)) {
    // There is a file, but it cannot be read now; creating it anew would destroy it.
    Print(Prefix + "File " + file + " could not be read!");
    return std::nullopt;
  }
  Print(Prefix + "File " + file + " does not exist. Attempting to create file...");
  if (storage_.create(file))
    Print(Prefix + "File Creation Successful! Filename: " + file + "!\n" + Prefix + "File " + file +
          " has successfully loaded.");
  else
    Print(Prefix + "File Creation Failed! Please Try Again.");
  return std::nullopt;
}

bool Save_Me::Save_File(std::string_view Name, const nlohmann::json& Value) {
  const std::string file = File_Name_Of(Name);
  if (Nested_Deeper_Than(Value, Deepest_Nesting)) {
    Print(Prefix + "File " + file + " could not be saved! The previous content is kept.");
    return false;
  }
  const std::string text = Document_Text(Value);
  // Whether there was a file tells only the progress messages apart; without them the
  // look is spared.
  const bool existed = Save_File_Debug && storage_.exists(file);
  if (Save_File_Debug && !existed) Print(Prefix + "File " + file + " does not exist. Attempting to create file...");
  const bool saved = storage_.replace(file, text);
  if (!Save_File_Debug) return saved;
  if (existed) {
    Print(saved ? Prefix + "File " + file + " has been successfully saved!"
                : Prefix + "File " + file + " could not be saved! The previous content is kept.");
  } else {
    Print(saved ? Prefix + "File Creation Successful! Filename: " + file + "!\n" + Prefix + "File " + file +
                      " has successfully saved!"
                : Prefix + "File Creation Failed! Please Try Again.");
  }
  return saved;
}

// The next free "Name.unreadable[-N].json", or the copy already holding `same_text`.
std::string Save_Me::Free_Kept_Name(std::string_view Name, const std::optional<std::string>& same_text) {
  auto kept_name = [&](int n) {
    return std::string(Name) + (n == 1 ? ".unreadable" : ".unreadable-" + std::to_string(n)) + ".json";
  };
  int n = 1;
  for (; storage_.exists(kept_name(n)); ++n)
    if (same_text && storage_.read(kept_name(n)) == same_text) return kept_name(n);  // kept already, at an earlier reading
  return kept_name(n);
}

std::optional<std::string> Save_Me::Keep_Aside(std::string_view Name, bool Move_If_Unreadable) {
  const std::string file = File_Name_Of(Name);
  const auto guard = storage_.lock();  // the free name stays free until the copy is made
  if (!guard.held() || !storage_.exists(file)) return std::nullopt;
  const auto text = storage_.read(file);
  if (!text && !Move_If_Unreadable) return std::nullopt;
  const std::string name = Free_Kept_Name(Name, text);
  if (text && storage_.exists(name)) return name;
  const bool kept = text ? storage_.replace(name, *text) : storage_.move(file, name);
  if (!kept) return std::nullopt;
  Print(Prefix + "File " + file + " could not be used and has been kept as " + name + ".");
  return name;
}

std::optional<std::string> Save_Me::Move_Aside(std::string_view Name) {
  const std::string file = File_Name_Of(Name);
  const auto guard = storage_.lock();
  if (!guard.held() || !storage_.exists(file)) return std::nullopt;
  const std::string name = Free_Kept_Name(Name, std::nullopt);
  if (!storage_.move(file, name)) return std::nullopt;
  Print(Prefix + "File " + file + " could not be used and has been moved to " + name + ".");
  return name;
}

stage::storage::kind Save_Me::Kind_Of(std::string_view Name) const { return storage_.kind_of(File_Name_Of(Name)); }

bool Save_Me::Apply(std::string_view Name, const Change& change, bool again) {
  const auto guard = storage_.lock();
  if (!guard.held()) {
    Print(Prefix + "File " + File_Name_Of(Name) + " is being changed by another run; it could not be saved!");
    return false;
  }
  const auto stored = Load_File(Name);
  auto value = stored;
  if (!change || !change(value)) return false;
  if (!value) return false;                 // a change never removes a document
  if (again && value == stored) return true;  // made again on a document that holds it already
  return Save_File(Name, *value);
}

bool Save_Me::Update_File(std::string_view Name, const Change& change) {
  const bool done = Apply(Name, change, /*again=*/false);
  if (done && Keeps_Changes && change) {
    auto& kept = kept_changes_[std::string(Name)];
    kept.push_back(change);
    // A tab that never hears from another keeps only the latest of its changes.
    constexpr size_t Most_Kept = 64;
    if (kept.size() > Most_Kept) kept.erase(kept.begin());
  }
  return done;
}

bool Save_Me::Changes_Overwritten(std::string_view Name) {
  const auto it = kept_changes_.find(Name);
  if (it == kept_changes_.end()) return true;
  const auto guard = storage_.lock();
  bool all = guard.held();
  // Made again in the order first made, on the document as it is now: the later of two
  // changes to one key wins again, as it did the first time.
  for (const auto& change : it->second) all = guard.held() && Apply(Name, change, /*again=*/true) && all;
  return all;
}

void Save_Me::Changes_Seen(std::string_view Name) {
  if (auto it = kept_changes_.find(Name); it != kept_changes_.end()) kept_changes_.erase(it);
}

size_t Save_Me::Changes_Kept(std::string_view Name) const {
  const auto it = kept_changes_.find(Name);
  return it == kept_changes_.end() ? 0 : it->second.size();
}

bool Save_Me::Holds_Something(std::string_view Name) const {
  const std::string file = File_Name_Of(Name);
  if (!storage_.exists(file)) return false;
  const auto text = storage_.read(file);
  return !text || text->find_first_not_of(" \t\r\n") != std::string::npos;
}

VELMORA_PLAIN_SCAN std::string Layout_Document_Text(std::string_view compact_json) {
  std::string out;
  out.reserve(compact_json.size() + compact_json.size() / 2);
  bool in_string = false;
  bool escaped = false;
  for (const char c : compact_json) {
    if (in_string) {
      out += c;
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    switch (c) {
      case '"': in_string = true; out += c; break;
      case ',': out += ",\n\t"; break;
      case '[': out += "[\n\t"; break;
      case ']': out += "\n]"; break;
      case '{': out += "{\n"; break;
      case '}': out += "\n}"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Document_Text(const nlohmann::json& value) {
  // Text that is not valid UTF-8 is written with replacement characters rather than
  // failing the whole save.
  return Layout_Document_Text(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace velmora
