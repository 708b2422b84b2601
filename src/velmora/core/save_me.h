#pragma once
// The document store: JSON documents kept by name in the documents folder.
//
// A document named N is the file N + ".json". Documents are written laid out with line
// breaks and tabs between tokens, so they stay readable in a text editor, and each save
// replaces the file crash-safely: an interrupted or failed save leaves the previous
// content whole.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "stage/services/storage.h"

namespace velmora {

class Save_Me {
 public:
  explicit Save_Me(stage::storage& storage);

  // When true the store prints its progress messages through `Console`.
  bool Save_File_Debug = false;
  // Where progress messages go; one call per message. Prints to standard output unless
  // replaced.
  std::function<void(const std::string&)> Console;

  // The decoded document, or nothing when it does not exist, is empty, is not JSON or
  // cannot be read. A document that does not exist is created empty, so that it exists
  // from its first load on; a file that exists but cannot be read is left untouched.
  std::optional<nlohmann::json> Load_File(std::string_view Name);

  // Writes Value as the document Name. True when the whole document is on disk; false
  // when it could not be written, in which case the previous document is unchanged.
  [[nodiscard]] bool Save_File(std::string_view Name, const nlohmann::json& Value);

  stage::storage& Storage() { return storage_; }

 private:
  void Print(const std::string& message) const;
  stage::storage& storage_;
};

// Compact JSON text laid out as the documents are written: a line break and a tab after
// every "," and "[", a line break before every "]", after every "{" and before every
// "}"; characters inside strings are left alone.
std::string Layout_Document_Text(std::string_view compact_json);

// The text a document is written as: compact JSON, then laid out.
std::string Document_Text(const nlohmann::json& value);

}  // namespace velmora
