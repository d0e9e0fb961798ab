/*
 * Guards a name with a session-local named mutex: the first caller to own it gets a Hold, whose
 * destructor releases and closes the mutex, freeing the name for the next process.
 */
#include "platform/win32/instance_gate_win32.h"

#include <windows.h>

#include <string>

namespace wlan {
namespace {

class MutexHold final : public InstanceGate::Hold {
 public:
  explicit MutexHold(HANDLE mutex) : mutex_(mutex) {}
  ~MutexHold() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

}  // namespace

std::unique_ptr<InstanceGate::Hold> Win32InstanceGate::TryAcquire(std::string_view name) {
  // Mutex names may not contain backslashes beyond the namespace prefix.
  std::string object = "Local\\";
  for (char c : name) object += c == '\\' ? '_' : c;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, object.c_str());
  if (!mutex) return nullptr;
  DWORD wait = WaitForSingleObject(mutex, 0);
  // With a zero timeout a mutex held elsewhere gives no Hold at once; an abandoned one is taken
  // over.
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::make_unique<MutexHold>(mutex);
}

}  // namespace wlan
