#pragma once

// Which sanitizer the including file is compiled with. GCC says so with a
// predefined macro; clang answers through __has_feature. Code that tells a
// sanitizer about outside libraries' known reports tests these two names only.
#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define KESTROVA_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(KESTROVA_ADDRESS_SANITIZER)
#define KESTROVA_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer) && !defined(KESTROVA_THREAD_SANITIZER)
#define KESTROVA_THREAD_SANITIZER 1
#endif
#endif
