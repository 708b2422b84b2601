#include "stage/services/system_info.h"

namespace stage {

System_Info browser_system_info(std::string_view user_agent) {
  System_Info info;
  auto has = [&](std::string_view part) { return user_agent.find(part) != std::string_view::npos; };
  if (has("Android")) info.platform_name = "Android";
  else if (has("iPhone") || has("iPad") || has("iPod")) info.platform_name = "iOS";
  else info.platform_name = "Web";
  info.target_store = default_target_store(info.platform_name);
  info.simulator = false;
  return info;
}

}  // namespace stage
