// The country code (international telephone code) of the user's locale, which
// selects German or English weekday names.
#pragma once

#include <optional>
#include <string_view>

namespace horoskop {

// The calling code of a two-letter territory ("DE" -> 49), if the table has it.
std::optional<int> callingCodeForTerritory(std::string_view territory);

// The country code from the locale settings LC_ALL, LC_TIME and LANG: the first
// non-empty one names the locale (language_TERRITORY.codeset@modifier). Without
// a territory (C, POSIX, C.UTF-8, none set) the code is 49, so that the German
// program keeps its German weekday names; a territory the table lacks gives 1.
int countryCodeFromLocale(std::string_view lcAll, std::string_view lcTime, std::string_view lang);

// The same rule for a browser's language tag (language-Script-REGION, "de-AT"):
// the calling code of its region; without a region ("de", "en") 49; a region
// the table lacks, or a part of the world ("es-419"), 1.
int countryCodeFromLanguageTag(std::string_view tag);
// The same, read from the environment of the process.
int localeCountryCode();

}  // namespace horoskop
