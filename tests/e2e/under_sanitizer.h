// Whether this build runs under AddressSanitizer, which plays a frame some
// twenty times slower: the tests that play every level many times play a
// share of their runs there (still every level, every piece), and the normal
// build plays them all.
#pragma once

namespace zubo::e2e {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUBO_E2E_UNDER_ASAN 1
#endif
#endif

#ifdef ZUBO_E2E_UNDER_ASAN
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace zubo::e2e
