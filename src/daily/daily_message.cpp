#include "daily/daily_message.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/program.h"
#include "platform/fatal_error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace horoskop {
namespace {

constexpr int kMessageChannel = 1;
constexpr std::string_view kMessageFileName = "water.vga";
constexpr int kSubscriptOutOfRange = 9;

// Whether `part` occurs in `text`. Thousands of entries are searched for a
// date on every main screen: sixteen places at a time are tested for the
// date's first and last character, and only where both stand is the rest
// compared.
bool containsText(std::string_view text, std::string_view part) {
  std::size_t start = 0;
#if defined(__SSE2__)
  if (part.size() >= 2) {
    const __m128i first = _mm_set1_epi8(part.front());
    const __m128i last = _mm_set1_epi8(part.back());
    const std::size_t lastOffset = part.size() - 1;
    for (; start + 16 + lastOffset <= text.size(); start += 16) {
      const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
      const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start + lastOffset));
      auto candidates = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t at = start + static_cast<std::size_t>(std::countr_zero(candidates));
        if (std::memcmp(text.data() + at + 1, part.data() + 1, part.size() - 2) == 0) return true;
      }
    }
  }
#endif
  return text.substr(start).find(part) != std::string_view::npos;
}

}  // namespace

void loadTickerLine(Program& program) {
  TextFile& files = program.files;
  ProgramState& state = program.state;
  files.openForReading(kMessageChannel, kMessageFileName);
  // Each entry of the list is looked at as it is read, where it lies in the
  // file's buffer: the last one holding the date becomes the ticker line once
  // the whole list has been read.
  const std::string_view date = state.tickerDateText;
  std::string spill;
  std::string lastMatch;
  bool matched = false;
  std::size_t entries = 0;
  while (!files.atEnd(kMessageChannel)) {
    const std::string_view line = files.readLineInPlace(kMessageChannel, spill);
    if (entries == kMessageListCapacity) raiseFatalError(kSubscriptOutOfRange);
    ++entries;
    const std::string_view entry = line.substr(0, kMessageLineLength);
    if (containsText(entry, date)) {
      lastMatch.assign(entry);
      matched = true;
    }
  }
  if (matched) state.tickerLine = lastMatch;
  files.close(kMessageChannel);
}

}  // namespace horoskop
