// Which sanitizer a test binary is built with, for tests whose behaviour it changes.
//
// PM_THREAD_SANITIZER is 1 under ThreadSanitizer (g++ and clang spell it differently) and 0
// otherwise, so that it serves both `#if` and an ordinary `if`.
#ifndef PM_TESTING_SANITIZERS_H
#define PM_TESTING_SANITIZERS_H

#if defined(__SANITIZE_THREAD__)
#define PM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PM_THREAD_SANITIZER 1
#endif
#endif
#ifndef PM_THREAD_SANITIZER
#define PM_THREAD_SANITIZER 0
#endif

#endif  // PM_TESTING_SANITIZERS_H
