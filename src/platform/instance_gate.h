// Which instance of the program runs: a named hold that one process (or, headless, one program instance) has
// at a time, released when the holder ends. The registry handshake of a second start asks a running instance
// to leave; the gate makes sure the newcomer only runs once it has.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace wlan {

class InstanceGate {
 public:
  class Hold {
   public:
    virtual ~Hold() = default;
  };
  virtual ~InstanceGate() = default;
  // The hold on name, or null while another instance has it.
  virtual std::unique_ptr<Hold> TryAcquire(std::string_view name) = 0;
};

// Holds shared by the program instances of one process (the automation driver, tests).
class ProcessInstanceGate final : public InstanceGate {
 public:
  std::unique_ptr<Hold> TryAcquire(std::string_view name) override;
  bool Held(std::string_view name) const;

 private:
  class NamedHold;
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> held_;
};

}  // namespace wlan
