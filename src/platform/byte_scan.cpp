/*
 * Two byte searches sped up with SIMD: one lists the positions of carriage returns, the other
 * tests whether a text contains a part. The listing is a single template around a function that
 * turns 64 bytes into a bit mask; x86-64 builds with GCC or Clang pick the AVX2 or SSE2 variant at
 * run time, others use a plain loop. The containment test narrows down the places with SSE2 where
 * it is available and leaves the rest to the standard find.
 */
#include "platform/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace horoskop {
namespace {

constexpr unsigned char kCarriageReturn = 13;

// Sixty-four bytes at a time; bit i of what `ReturnsIn64` gives is set when
// byte i is a carriage return.
template <std::uint64_t (*ReturnsIn64)(const unsigned char*)>
std::size_t listReturns(const unsigned char* bytes, std::size_t count, std::vector<std::uint32_t>& positions) {
  const std::size_t wholeWords = count / 64;
  std::size_t found = 0;
  for (std::size_t word = 0; word < wholeWords; ++word) {
    // The inner loop writes without a check, so there must be room for all 64 bytes being returns.
    // Doubling keeps reallocations rare; the other bound covers an empty vector.
    if (positions.size() < found + 64) positions.resize(std::max(2 * positions.size(), found + 64));
    // Positions are 32 bits wide, so the input must not exceed 4 GiB.
    const auto base = static_cast<std::uint32_t>(64 * word);
    // Clearing the lowest set bit each round yields ascending positions: bits 10100 give 2, then
    // 4.
    for (std::uint64_t bits = ReturnsIn64(bytes + 64 * word); bits != 0; bits &= bits - 1)
      positions[found++] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
  }
  if (positions.size() < found + 64) positions.resize(found + 64);
  // At most 63 bytes remain; they are read singly because a 64-byte load would run past the end.
  for (std::size_t at = 64 * wholeWords; at < count; ++at)
    if (bytes[at] == kCarriageReturn) positions[found++] = static_cast<std::uint32_t>(at);
  return found;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
std::uint64_t returnsIn64Sse2(const unsigned char* bytes) {
  const __m128i carriageReturns = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
  std::uint64_t bits = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, carriageReturns)));
    // Widened before the shift, which reaches 48 for the last part.
    bits |= static_cast<std::uint64_t>(mask) << (16 * part);
  }
  return bits;
}

[[gnu::target("avx2")]] std::uint64_t returnsIn64Avx2(const unsigned char* bytes) {
  const __m256i carriageReturns = _mm256_set1_epi8(static_cast<char>(kCarriageReturn));
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  // Without the cast to unsigned, a return in byte 31 would make the mask negative, and widening
  // it would set the upper 32 bits too.
  const auto lowMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, carriageReturns)));
  const auto highMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, carriageReturns)));
  return static_cast<std::uint64_t>(highMask) << 32 | lowMask;
}

// Everything called is drawn in, so that each variant's comparisons are
// made inside its loop.
[[gnu::flatten]] std::size_t listReturnsSse2(const unsigned char* bytes, std::size_t count,
                                             std::vector<std::uint32_t>& positions) {
  return listReturns<returnsIn64Sse2>(bytes, count, positions);
}

// Needs the same target as returnsIn64Avx2, or that function could not be inlined here. It may run
// only on a processor with AVX2.
[[gnu::target("avx2"), gnu::flatten]] std::size_t listReturnsAvx2(const unsigned char* bytes, std::size_t count,
                                                                  std::vector<std::uint32_t>& positions) {
  return listReturns<returnsIn64Avx2>(bytes, count, positions);
}
#else
std::uint64_t returnsIn64Portable(const unsigned char* bytes) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(bytes[i] == kCarriageReturn) << i;
  return bits;
}
#endif

}  // namespace

// The vector serves as a buffer: only as many entries as the returned count are valid, and its
// size is usually larger.
std::size_t listCarriageReturns(const unsigned char* bytes, std::size_t count, std::vector<std::uint32_t>& positions) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The processor is asked once, on the first call; later calls reuse the pointer.
  static const auto chosen = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? listReturnsAvx2 : listReturnsSse2;
  }();
  return chosen(bytes, count, positions);
#else
  return listReturns<returnsIn64Portable>(bytes, count, positions);
#endif
}

bool containsText(std::string_view text, std::string_view part) {
  std::size_t start = 0;
#if defined(__SSE2__)
  // Sixteen places at a time are tested for the part's first and last byte;
  // only where both stand is the rest compared.
  if (part.size() >= 2) {
    const __m128i first = _mm_set1_epi8(part.front());
    const __m128i last = _mm_set1_epi8(part.back());
    const std::size_t lastOffset = part.size() - 1;
    // Both loads must stay inside the text. With 20 bytes and a part of 3, start 0 passes (18 <=
    // 20) and start 16 does not, so find takes over from 16.
    for (; start + 16 + lastOffset <= text.size(); start += 16) {
      const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
      const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start + lastOffset));
      auto candidates = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t at = start + static_cast<std::size_t>(std::countr_zero(candidates));
        // The first and last bytes already match, so only those between are compared; for a part
        // of two that is none, and the match stands.
        if (std::memcmp(text.data() + at + 1, part.data() + 1, part.size() - 2) == 0) return true;
      }
    }
  }
#endif
  // What is left: places from which fewer than sixteen tests remain.
  return text.substr(start).find(part) != std::string_view::npos;
}

}  // namespace horoskop
