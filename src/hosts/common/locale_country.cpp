#include "hosts/common/locale_country.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace horoskop {
namespace {

// A locale without a territory (C, POSIX, C.UTF-8, as on a server or a fresh
// machine) says nothing about the country; the program speaks German, so it
// takes Germany's code. A territory the table lacks is some other country.
constexpr int kNoTerritoryCountryCode = 49;
constexpr int kUnknownTerritoryCountryCode = 1;

struct TerritoryCode {
  std::string_view territory;  // ISO 3166 alpha-2, upper case
  int callingCode = 0;
};

// International calling codes, sorted by territory for the binary search.
constexpr std::array kTerritoryCodes = std::to_array<TerritoryCode>({
    {"AD", 376}, {"AE", 971}, {"AL", 355}, {"AM", 374}, {"AR", 54},  {"AT", 43},  {"AU", 61},  {"AZ", 994},
    {"BA", 387}, {"BD", 880}, {"BE", 32},  {"BG", 359}, {"BR", 55},  {"BY", 375}, {"CA", 1},   {"CH", 41},
    {"CL", 56},  {"CN", 86},  {"CO", 57},  {"CY", 357}, {"CZ", 420}, {"DE", 49},  {"DK", 45},  {"DZ", 213},
    {"EE", 372}, {"EG", 20},  {"ES", 34},  {"ET", 251}, {"FI", 358}, {"FO", 298}, {"FR", 33},  {"GB", 44},
    {"GE", 995}, {"GI", 350}, {"GL", 299}, {"GR", 30},  {"HK", 852}, {"HR", 385}, {"HU", 36},  {"ID", 62},
    {"IE", 353}, {"IL", 972}, {"IN", 91},  {"IQ", 964}, {"IR", 98},  {"IS", 354}, {"IT", 39},  {"JP", 81},
    {"KE", 254}, {"KR", 82},  {"KZ", 7},   {"LI", 423}, {"LT", 370}, {"LU", 352}, {"LV", 371}, {"MA", 212},
    {"MC", 377}, {"MD", 373}, {"ME", 382}, {"MK", 389}, {"MT", 356}, {"MX", 52},  {"MY", 60},  {"NG", 234},
    {"NL", 31},  {"NO", 47},  {"NZ", 64},  {"PE", 51},  {"PH", 63},  {"PK", 92},  {"PL", 48},  {"PT", 351},
    {"RO", 40},  {"RS", 381}, {"RU", 7},   {"SA", 966}, {"SE", 46},  {"SG", 65},  {"SI", 386}, {"SK", 421},
    {"SM", 378}, {"TH", 66},  {"TR", 90},  {"TW", 886}, {"UA", 380}, {"US", 1},   {"VA", 39},  {"VE", 58},
    {"VN", 84},  {"XK", 383}, {"ZA", 27},
});

static_assert(std::is_sorted(kTerritoryCodes.begin(), kTerritoryCodes.end(),
                             [](const TerritoryCode& a, const TerritoryCode& b) { return a.territory < b.territory; }));

// "de_DE.UTF-8@euro" -> "DE"; empty when the name carries no territory.
std::string_view territoryOfLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  return locale.substr(underscore + 1);
}

std::string_view firstNonEmpty(std::string_view a, std::string_view b, std::string_view c) {
  if (!a.empty()) return a;
  if (!b.empty()) return b;
  return c;
}

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<int> callingCodeForTerritory(std::string_view territory) {
  if (territory.size() != 2) return std::nullopt;
  const char upper[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(territory[0]))),
                         static_cast<char>(std::toupper(static_cast<unsigned char>(territory[1])))};
  const std::string_view key(upper, 2);
  const auto found =
      std::lower_bound(kTerritoryCodes.begin(), kTerritoryCodes.end(), key,
                       [](const TerritoryCode& entry, std::string_view k) { return entry.territory < k; });
  if (found == kTerritoryCodes.end() || found->territory != key) return std::nullopt;
  return found->callingCode;
}

int countryCodeFromLocale(std::string_view lcAll, std::string_view lcTime, std::string_view lang) {
  const std::string_view territory = territoryOfLocale(firstNonEmpty(lcAll, lcTime, lang));
  if (territory.empty()) return kNoTerritoryCountryCode;
  return callingCodeForTerritory(territory).value_or(kUnknownTerritoryCountryCode);
}

int countryCodeFromLanguageTag(std::string_view tag) {
  std::vector<std::string_view> subtags;
  for (std::size_t start = 0; start <= tag.size();) {
    const std::size_t end = std::min(tag.find_first_of("-_", start), tag.size());
    subtags.push_back(tag.substr(start, end - start));
    start = end + 1;
  }
  // After the language an optional script of four letters, then the region:
  // two letters for a country, three digits for a part of the world.
  std::size_t index = 1;
  if (index < subtags.size() && subtags[index].size() == 4) ++index;
  if (index >= subtags.size()) return kNoTerritoryCountryCode;
  const std::string_view region = subtags[index];
  const bool isRegion =
      region.size() == 2 || (region.size() == 3 && std::isdigit(static_cast<unsigned char>(region[0])));
  if (!isRegion) return kNoTerritoryCountryCode;  // a variant such as 1996
  return callingCodeForTerritory(region).value_or(kUnknownTerritoryCountryCode);
}

int localeCountryCode() {
  return countryCodeFromLocale(environmentValue("LC_ALL"), environmentValue("LC_TIME"), environmentValue("LANG"));
}

}  // namespace horoskop
