/*
 * Reads heap use from whichever allocator statistics the build offers and turns repeated samples
 * into a growth report. Sample gathers the sources' counts plus heap bytes, less what earlier
 * samples have cost. Growth compares each count's highest value in the earlier and later halves.
 * Table prints every value for a failure message.
 */
#include "support/held_watch.h"

#include <algorithm>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WLAN_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WLAN_SANITIZER_ALLOCATOR 1
#endif

#if defined(WLAN_SANITIZER_ALLOCATOR)
// Provided by the AddressSanitizer and ThreadSanitizer runtimes, so it is declared here rather
// than included.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wlan::test {

std::optional<uint64_t> HeapBytesInUse() {
#if defined(WLAN_SANITIZER_ALLOCATOR)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return std::nullopt;
#endif
}

void HeldWatch::Sample() {
  std::optional<uint64_t> heap = HeapBytesInUse();
  Counts counts;
  for (const Source& source : sources_) source(counts);
  if (heap) counts["heap bytes"] = *heap - own_heap_bytes_;
  samples_.push_back(std::move(counts));
  // A long run's samples would otherwise read as growth of the program.
  if (heap) own_heap_bytes_ += *HeapBytesInUse() - *heap;
}

void HeldWatch::Restart() {
  samples_.clear();
  // shrink_to_fit releases the samples' memory, which is why own_heap_bytes_ can restart at 0.
  samples_.shrink_to_fit();
  own_heap_bytes_ = 0;
}

std::vector<std::string> HeldWatch::Growth() const {
  std::vector<std::string> grown;
  if (samples_.size() < 2) return {"fewer than two samples"};
  // E.g. five samples split at 2: samples 0–1 are early and 2–4 late. Only counts in the last
  // sample are checked, and a sample lacking a count adds 0 to its high.
  size_t half = samples_.size() / 2;
  auto highest = [this](const std::string& name, size_t from, size_t to) {
    uint64_t high = 0;
    for (size_t i = from; i < to; ++i) {
      auto it = samples_[i].find(name);
      if (it != samples_[i].end()) high = std::max(high, it->second);
    }
    return high;
  };
  for (const auto& [name, value] : samples_.back()) {
    (void)value;
    uint64_t early = highest(name, 0, half);
    uint64_t late = highest(name, half, samples_.size());
    if (late > early) grown.push_back(name + ": " + std::to_string(early) + " -> " + std::to_string(late));
  }
  return grown;
}

std::string HeldWatch::Table() const {
  std::string table;
  if (samples_.empty()) return table;
  for (const auto& [name, value] : samples_.back()) {
    (void)value;
    table += name + ":";
    for (const Counts& sample : samples_) {
      auto it = sample.find(name);
      table += " " + (it == sample.end() ? std::string("-") : std::to_string(it->second));
    }
    table += "\n";
  }
  return table;
}

}  // namespace wlan::test
