#include "velmora/core/saved_calculations.h"

namespace velmora {

namespace {

bool Valid_Entry(const nlohmann::json& entry) {
  return entry.is_object() && entry.contains("Name") && entry["Name"].is_string() && entry.contains("Variables") &&
         entry["Variables"].is_array();
}

// Keeps an unreadable file's bytes under a name nothing else uses.
bool Keep_Aside(stage::storage& storage, const std::string& file) {
  const auto text = storage.read(file);
  if (!text) return false;
  std::string name = std::string(Saved_Calculations::Document_Name) + ".unreadable.json";
  for (int n = 2; storage.exists(name); ++n) {
    if (storage.read(name) == text) return true;  // kept already, at an earlier reading
    name = std::string(Saved_Calculations::Document_Name) + ".unreadable-" + std::to_string(n) + ".json";
  }
  return storage.replace(name, *text);
}

}  // namespace

Saved_Calculations::Loaded Saved_Calculations::Load(Save_Me& store) {
  Loaded loaded;
  const std::string file = std::string(Document_Name) + ".json";
  stage::storage& storage = store.Storage();
  const auto stored = store.Load_File(Document_Name);

  bool fresh = false;
  if (stored && stored->is_array()) {
    loaded.Document = *stored;
    fresh = stored->empty();
  } else {
    const auto text = storage.read(file);
    const bool blank = text && text->find_first_not_of(" \t\r\n") == std::string::npos;
    if (!text && storage.exists(file)) {
      // There, but unreadable for now: leave it alone and start from nothing in memory.
      loaded.Ok = false;
      loaded.Document = nlohmann::json::array();
      for (int i = 0; i < Slot_Count; ++i) loaded.Document.push_back(nlohmann::json::array());
      return loaded;
    }
    if (text && !blank && !Keep_Aside(storage, file)) {
      loaded.Ok = false;
    }
    fresh = true;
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
    nlohmann::json kept = nlohmann::json::array();
    for (auto& entry : slot) {
      if (Valid_Entry(entry)) kept.push_back(entry);
      else dropped = true;
    }
    slot = std::move(kept);
  }
  if (dropped && !fresh && !Keep_Aside(storage, file)) loaded.Ok = false;
  while (doc.size() < static_cast<size_t>(Slot_Count)) doc.push_back(nlohmann::json::array());
  if (fresh && loaded.Ok) loaded.Ok = Save(store, doc);
  return loaded;
}

bool Saved_Calculations::Save(Save_Me& store, const nlohmann::json& document) {
  return store.Save_File(Document_Name, document);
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
    if (Valid_Entry(slot[i]) && slot[i]["Name"].get<std::string>() == name) return i;
  return std::nullopt;
}

}  // namespace velmora
