// What a running program holds, sampled again and again: named counts (windows, timers, tray icons, threads,
// registry keys...) from the sources a test adds, and the heap's bytes in use where the build can tell, less
// what the samples themselves take. A count that stands higher late in the run than
// it ever stood early on is growth: a leak that a day of ticks would turn into an exhausted system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wlan::test {

// Bytes the process has allocated and not freed, where the build can tell (the sanitizers' allocators, the
// C library's malloc statistics); nullopt elsewhere.
std::optional<uint64_t> HeapBytesInUse();

class HeldWatch {
 public:
  using Counts = std::map<std::string, uint64_t>;
  // Adds counts of its own to a sample.
  using Source = std::function<void(Counts&)>;

  void AddSource(Source source) { sources_.push_back(std::move(source)); }
  void Sample();
  // Forgets the samples, keeps the sources.
  void Restart();
  const std::vector<Counts>& Samples() const { return samples_; }

  // One line per count whose highest value in the later half of the samples is above its highest value in
  // the earlier half ("name: 12 -> 15"): a steady program repeats its values, a leak sets new highs. Needs
  // at least two samples.
  std::vector<std::string> Growth() const;
  // Every count's values in sample order, one line each, for a failure message.
  std::string Table() const;

 private:
  std::vector<Source> sources_;
  std::vector<Counts> samples_;
  uint64_t own_heap_bytes_ = 0;  // what samples_ holds
};

}  // namespace wlan::test
