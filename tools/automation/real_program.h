// The real program as the automation runner starts it: CWlanUIApp on the run's ports, the program's own
// resources, and the stand-in libraries from where the build put them.
#pragma once

#include <string>

#include "runner.h"

namespace wlan::automation {

class RealProgram final : public Program {
 public:
  RealProgram(std::string adapter_library, std::string dot1x_library)
      : adapter_library_(std::move(adapter_library)), dot1x_library_(std::move(dot1x_library)) {}
  std::unique_ptr<Instance> NewInstance(Environment& env, std::vector<std::string> args) override;

 private:
  std::string adapter_library_;
  std::string dot1x_library_;
};

}  // namespace wlan::automation
