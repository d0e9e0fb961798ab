// A scripted 802.1X library for worker tests: calls are logged, results scripted, and the run calls wait
// through the clock as the real library waits inside them.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "security/dot1x_library.h"

namespace wlan::test {

class FakeDot1x {
 public:
  explicit FakeDot1x(Clock& clock);
  ~FakeDot1x();
  FakeDot1x(const FakeDot1x&) = delete;
  FakeDot1x& operator=(const FakeDot1x&) = delete;

  const Dot1xLibrary& Table() const { return table_; }
  std::vector<std::string> Calls();
  size_t Count(const std::string& name);

  // Scripted behaviour; set before the worker starts.
  int32_t gen_my_cert_result = 0;
  int32_t gen_root_cert_result = 0;
  int eapol_runs_until_success = 3;               // 0: never succeeds
  std::deque<std::vector<uint8_t>> derived_keys;  // one per successful authentication, else zeros
  // Runs on the worker thread inside do_key_negotiation_run, with the context the worker gave.
  std::function<void(Dot1xKeyContext&)> on_negotiation_run;
  // How long do_key_negotiation_run waits inside, as a library that waits for the access point's frames.
  uint32_t negotiation_run_ms = 100;

  // What the worker handed over, captured at the call.
  Dot1xConfig last_config{};
  std::vector<Dot1xKeyContext> contexts;
  std::vector<std::string> psk_passphrases;

  static FakeDot1x& Current();
  std::mutex mutex;
  std::vector<std::string> calls;
  Clock& clock;
  int eapol_runs = 0;

 private:
  Dot1xLibrary table_;
};

}  // namespace wlan::test
