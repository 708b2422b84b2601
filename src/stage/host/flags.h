#pragma once
// Named yes/no states the application lets the hosts read: window flags and module
// states, listed by the script driver's dump as "flag NAME true|false".

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace stage {

class Flag_Registry {
 public:
  using Probe = std::function<bool()>;

  // Adds a probe, or replaces the one of that name in its place.
  void add(const std::string& name, Probe probe) {
    for (auto& entry : probes_)
      if (entry.first == name) {
        entry.second = std::move(probe);
        return;
      }
    probes_.emplace_back(name, std::move(probe));
  }
  void remove(const std::string& name) {
    std::erase_if(probes_, [&](const auto& entry) { return entry.first == name; });
  }
  void clear() { probes_.clear(); }
  bool has(const std::string& name) const {
    for (const auto& entry : probes_)
      if (entry.first == name) return true;
    return false;
  }

  // Every flag with its current value, in the order they were added.
  std::vector<std::pair<std::string, bool>> read() const {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& [name, probe] : probes_) out.emplace_back(name, probe && probe());
    return out;
  }

 private:
  std::vector<std::pair<std::string, Probe>> probes_;
};

}  // namespace stage
