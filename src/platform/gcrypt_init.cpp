#include "platform/gcrypt_init.h"

#include <gcrypt.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace wlan {
namespace {

// Notes (level info and their continuation lines), such as the Windows entropy gatherer's advice on disk
// statistics, are not for our users; warnings and errors still go to stderr.
void LogWarningsOnly(void*, int level, const char* format, va_list args) {
  if (level < GCRY_LOG_WARN) return;
  std::vfprintf(stderr, format, args);
}

}  // namespace

void EnsureGcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A shared libgcrypt older than the headers we were built against cannot be trusted with our calls.
    if (!gcry_check_version(GCRYPT_VERSION)) {
      std::fprintf(stderr, "libgcrypt %s or newer is required, found %s\n", GCRYPT_VERSION,
                   gcry_check_version(nullptr));
      std::abort();
    }
    gcry_set_log_handler(LogWarningsOnly, nullptr);
    // No secure memory pool: it is never locked on Windows, an ordinary user often may not lock pages on
    // Linux (libgcrypt then warns on stderr), and memory that libgcrypt keeps in the pool hides pointers
    // from leak checkers, which then report its entropy collector as leaked. Our key buffers are short-lived
    // and wiped, and libgcrypt wipes its cipher contexts when they are closed.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

}  // namespace wlan
