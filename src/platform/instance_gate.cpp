/*
 * Keeps held names in one set guarded by a mutex. Acquiring a name inserts it, and the returned
 * hold erases it when destroyed, so the gate must outlive every hold it hands out.
 */
#include "platform/instance_gate.h"

namespace wlan {

class ProcessInstanceGate::NamedHold final : public InstanceGate::Hold {
 public:
  NamedHold(ProcessInstanceGate& gate, std::string name) : gate_(gate), name_(std::move(name)) {}
  ~NamedHold() override {
    std::lock_guard lock(gate_.mutex_);
    gate_.held_.erase(name_);
  }

 private:
  ProcessInstanceGate& gate_;
  std::string name_;
};

std::unique_ptr<InstanceGate::Hold> ProcessInstanceGate::TryAcquire(std::string_view name) {
  std::lock_guard lock(mutex_);
  // A name already in the set fails to insert, so the caller gets null.
  if (!held_.emplace(name).second) return nullptr;
  return std::make_unique<NamedHold>(*this, std::string(name));
}

bool ProcessInstanceGate::Held(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return held_.contains(name);
}

}  // namespace wlan
