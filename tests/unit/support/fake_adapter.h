// A scripted adapter-control library for unit tests: every call is logged with its arguments, results come
// from per-call queues or defaults, data queries from the fields below.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "adapter/adapter_library.h"

namespace wlan::test {

class FakeAdapter {
 public:
  FakeAdapter();
  ~FakeAdapter();
  FakeAdapter(const FakeAdapter&) = delete;
  FakeAdapter& operator=(const FakeAdapter&) = delete;

  const AdapterLibrary& Table() const { return table_; }

  // The next results of a call, then its default (0 unless set).
  void Queue(const std::string& name, std::initializer_list<int32_t> results);
  void SetDefault(const std::string& name, int32_t result) {
    std::lock_guard lock(mutex_);
    defaults_[name] = result;
  }
  int32_t Result(const std::string& name);

  // Calls as "Name(arg,...)": integers in decimal, byte buffers as spaced hex; the handle is left out.
  std::vector<std::string> calls;
  // Only the calls whose name is one of these.
  std::vector<std::string> CallsOf(std::initializer_list<std::string> names) const;
  std::vector<std::string> Names() const;

  std::vector<NICAdapterEntry> adapters;
  std::vector<uint8_t> supported_rates = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24,
                                          0x30, 0x48, 0x60, 0x6C, 0,    0,    0,    0};
  std::vector<uint8_t> bssid = {0x02, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  std::vector<uint8_t> mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::vector<uint8_t> ssid;
  std::vector<uint8_t> oid_answer;     // copied into a ReadOid buffer on success
  std::vector<uint8_t> survey_answer;  // copied into a site survey buffer on success
  uint32_t frames_sent = 0, frames_received = 0;

  static FakeAdapter& Current();
  void Log(std::string call) {
    std::lock_guard lock(mutex_);
    calls.push_back(std::move(call));
  }
  // Read the calls only while no other thread makes them (after the worker stopped).
  std::vector<std::string> Snapshot() {
    std::lock_guard lock(mutex_);
    return calls;
  }

 private:
  AdapterLibrary table_;
  std::map<std::string, std::deque<int32_t>> queued_;
  std::map<std::string, int32_t> defaults_;
  std::recursive_mutex mutex_;
};

NICAdapterEntry MakeEntry(const std::string& first_name, const std::string& instance_key);

}  // namespace wlan::test
