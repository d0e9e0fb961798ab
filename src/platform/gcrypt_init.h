// libgcrypt must be initialised once per process before any other call into it.
#pragma once

namespace wlan {

// Safe to call from any thread, any number of times; only the first call initialises.
void EnsureGcrypt();

}  // namespace wlan
