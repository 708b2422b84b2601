#include "velmora/core/save_me.h"

#include <cstdio>

namespace velmora {

namespace {

const std::string Prefix = "*** SAVE ME: ";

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
    Print(Prefix + "File " + file + " has successfully loaded.");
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
  const std::string text = Document_Text(Value);
  const bool existed = storage_.exists(file);
  if (!existed) Print(Prefix + "File " + file + " does not exist. Attempting to create file...");
  const bool saved = storage_.replace(file, text);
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

std::string Layout_Document_Text(std::string_view compact_json) {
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
