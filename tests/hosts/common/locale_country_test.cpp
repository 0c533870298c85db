/*
 * Checks how a telephone calling code is derived from three sources: the locale settings, a bare
 * territory and a browser's language tag. Each test walks a table of inputs and expected codes.
 * The locale and the tag share two fallbacks: without a territory the result is 49, with an
 * unknown one it is 1. The lookup by territory has no such fallback and returns nullopt for input
 * that is too short.
 */
#include "hosts/common/locale_country.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

// The settings stand in order of precedence: lcAll before lcTime before lang. An empty string
// means that the next one is asked.
struct LocaleCase {
  const char* lcAll;
  const char* lcTime;
  const char* lang;
  int expected;
};

// The territory lies between the underscore and the first dot or at sign: "de_DE.UTF-8@euro" gives
// DE and so 49. "de_DEU" is not cut down to DE; it counts as unknown and gives 1.
constexpr LocaleCase kLocaleCases[] = {
    {"", "", "de_DE.UTF-8", 49},
    {"", "", "de_AT.UTF-8", 43},
    {"", "", "de_CH", 41},
    {"", "", "en_US.UTF-8", 1},
    {"", "", "en_GB.ISO-8859-1", 44},
    {"", "", "fr_FR@euro", 33},
    {"", "", "de_DE.UTF-8@euro", 49},
    {"", "", "de_lu.utf8", 352},  // territory letters in any case
    {"", "", "ja_JP.UTF-8", 81},
    // The first non-empty setting decides, even when it has no territory.
    {"de_AT.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8", 43},
    {"", "en_GB.UTF-8", "de_DE.UTF-8", 44},
    {"C", "en_US.UTF-8", "en_US.UTF-8", 49},
    // No territory: German, the program's own language.
    {"", "", "C", 49},
    {"", "", "POSIX", 49},
    {"", "", "C.UTF-8", 49},
    {"", "", "", 49},
    {"", "", "en", 49},
    {"", "", "_", 49},
    // A territory the table lacks is another country: 1.
    {"", "", "xx_QQ.UTF-8", 1},
    {"", "", "de_DEU", 1},
};

TEST(LocaleCountry, TerritoryOfTheFirstNonEmptySettingGivesTheCallingCode) {
  for (const auto& c : kLocaleCases) {
    SCOPED_TRACE(std::string("LC_ALL=") + c.lcAll + " LC_TIME=" + c.lcTime + " LANG=" + c.lang);
    EXPECT_EQ(countryCodeFromLocale(c.lcAll, c.lcTime, c.lang), c.expected);
  }
}

TEST(LocaleCountry, TableCoversEuropeNorthAmericaAndTheLargestOthers) {
  constexpr std::pair<const char*, int> kCodes[] = {
      {"DE", 49}, {"AT", 43}, {"CH", 41}, {"NL", 31}, {"BE", 32}, {"LU", 352}, {"DK", 45}, {"SE", 46},
      {"NO", 47}, {"FI", 358}, {"PL", 48}, {"CZ", 420}, {"IT", 39}, {"ES", 34}, {"PT", 351}, {"GR", 30},
      {"IE", 353}, {"HU", 36}, {"RO", 40}, {"UA", 380}, {"RU", 7}, {"TR", 90}, {"US", 1}, {"CA", 1},
      {"MX", 52}, {"BR", 55}, {"CN", 86}, {"IN", 91}, {"JP", 81}, {"ID", 62}, {"AU", 61}, {"ZA", 27},
  };
  for (const auto& [territory, code] : kCodes) {
    SCOPED_TRACE(territory);
    EXPECT_EQ(callingCodeForTerritory(territory), code);
  }
  EXPECT_EQ(callingCodeForTerritory("D"), std::nullopt);
  EXPECT_EQ(callingCodeForTerritory(""), std::nullopt);
}

TEST(LocaleCountry, BrowserLanguageTagGivesTheCallingCodeOfItsRegion) {
  // The region need not be the second part: in "zh-Hant-TW" a script precedes it. "es-419" has a
  // numeric region that yields no code of its own, hence 1, whereas the 1996 in "de-1996" is no
  // region at all, hence 49.
  constexpr std::pair<const char*, int> kTags[] = {
      {"de", 49},          {"de-DE", 49},       {"de-AT", 43}, {"de-CH", 41}, {"en-US", 1}, {"en-GB", 44},
      {"zh-Hant-TW", 886}, {"sr-Latn-RS", 381}, {"de_de", 49}, {"en", 49},    {"fr", 49},   {"zh-Hant", 49},
      {"es-419", 1},       {"de-1996", 49},     {"", 49},      {"xx-QQ", 1},
  };
  for (const auto& [tag, code] : kTags) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(countryCodeFromLanguageTag(tag), code);
  }
}

}  // namespace
}  // namespace horoskop
