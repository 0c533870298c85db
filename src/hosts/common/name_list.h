// Lists of names separated by commas, as the environment and the build give
// them (SDL_VIDEODRIVER, the site's data files).
#pragma once

#include <string_view>

namespace horoskop {

// Whether the list holds the name as one of its entries, exactly.
inline bool nameListHolds(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace horoskop
