/*
 * Keeps the participant table, the running count and virtual time under one mutex, and moves
 * participants between running, sleeping and idle. The driver's AdvanceLocked moves time only once
 * WaitSettled sees running_ at zero. Spawn counts a new thread as running and unadopted before it
 * exists, and its adopted Participant guard then registers it without counting it twice. Every
 * misuse and every stall ends the process through Fail with a message instead of hanging.
 */
#include "platform/virtual_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

namespace wlan {
namespace {

// Clamps at the largest value instead of wrapping, so a long sleep near the end of time cannot
// land in the past.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

VirtualClock::VirtualClock(uint64_t start_ms) : now_ms_(start_ms), driver_(std::this_thread::get_id()) {}

VirtualClock::~VirtualClock() {
  std::lock_guard lock(mutex_);
  if (!threads_.empty() || unadopted_ > 0) {
    Fail(std::to_string(threads_.size() + unadopted_) + " thread(s) still take part as the clock goes away");
  }
}

uint64_t VirtualClock::NowMs() {
  std::lock_guard lock(mutex_);
  return now_ms_;
}

int64_t VirtualClock::UtcSecond() {
  std::lock_guard lock(mutex_);
  return epoch_base_ + static_cast<int64_t>(now_ms_ / 1000);
}

uint32_t VirtualClock::RandomSeed() {
  std::lock_guard lock(mutex_);
  return seed_;
}

void VirtualClock::SetEpochBase(int64_t utc_second_at_zero) {
  std::lock_guard lock(mutex_);
  epoch_base_ = utc_second_at_zero;
}

void VirtualClock::SetRandomSeed(uint32_t seed) {
  std::lock_guard lock(mutex_);
  seed_ = seed;
}

void VirtualClock::SetDriver(std::thread::id driver) {
  std::lock_guard lock(mutex_);
  // A registered driver would count itself running, so WaitSettled would never see zero and would
  // abort at the stall limit.
  if (threads_.contains(driver)) Fail("a participant cannot become the driver");
  driver_ = driver;
}

void VirtualClock::SetStallLimit(std::chrono::milliseconds real_time) {
  std::lock_guard lock(mutex_);
  stall_limit_ = real_time;
}

void VirtualClock::SleepMs(uint32_t ms) {
  std::unique_lock lock(mutex_);
  auto id = std::this_thread::get_id();
  if (id == driver_) {
    // The driver's sleep is an advance: it wakes each sleeper due on the way and returns with time
    // at now + ms.
    AdvanceLocked(lock, SaturatingAdd(now_ms_, ms));
    return;
  }
  auto found = threads_.find(id);
  if (found == threads_.end()) Fail("SleepMs from a thread that neither drives the clock nor takes part");
  Thread& self = found->second;
  // An idle participant is already out of running_, so sleeping from there would take it out a
  // second time.
  if (self.state != State::kRunning) Fail("SleepMs inside an Idle guard");
  // At the end of time a sleep is over at once, so a test that ran time out can still join its workers.
  uint64_t deadline = SaturatingAdd(now_ms_, ms);
  // The same holds for SleepMs(0), which gives no time and never blocks.
  if (deadline == now_ms_) return;

  self.state = State::kSleeping;
  self.deadline = deadline;
  // Leaving the running count and notifying settled_ lets a driver blocked in WaitSettled go on to
  // pick the next deadline.
  --running_;
  settled_.notify_all();
  // The driver sets the state back, and counts us running, before it lets go of the lock.
  wake_.wait(lock, [&] { return self.state == State::kRunning; });
}

void VirtualClock::AdvanceTo(uint64_t target_ms) {
  std::unique_lock lock(mutex_);
  if (std::this_thread::get_id() != driver_) Fail("only the driver may advance time");
  AdvanceLocked(lock, target_ms);
}

void VirtualClock::AdvanceBy(uint64_t ms) {
  std::unique_lock lock(mutex_);
  if (std::this_thread::get_id() != driver_) Fail("only the driver may advance time");
  AdvanceLocked(lock, SaturatingAdd(now_ms_, ms));
}

void VirtualClock::AdvanceLocked(std::unique_lock<std::mutex>& lock, uint64_t target_ms) {
  for (;;) {
    WaitSettled(lock);
    std::optional<uint64_t> next;
    for (const auto& [id, thread] : threads_) {
      if (thread.state == State::kSleeping && (!next || thread.deadline < *next)) next = thread.deadline;
    }
    if (!next || *next > target_ms) break;
    now_ms_ = std::max(now_ms_, *next);
    // Everyone due at this instant wakes in the same step, so they all see the same time.
    for (auto& [id, thread] : threads_) {
      if (thread.state == State::kSleeping && thread.deadline == *next) {
        thread.state = State::kRunning;
        ++running_;
      }
    }
    // The loop then waits for the woken threads to settle before it looks again. Example: with
    // AdvanceTo(100) and one sleeper due at 30, time becomes 30 and it wakes; if it then sleeps
    // 20, the next round finds 50 and wakes it again before time reaches 100.
    wake_.notify_all();
  }
  now_ms_ = std::max(now_ms_, target_ms);
}

void VirtualClock::WaitSettled(std::unique_lock<std::mutex>& lock) {
  // The limit counts real time from entering this wait, so it starts again at each round of an
  // advance.
  auto give_up = std::chrono::steady_clock::now() + stall_limit_;
  if (!settled_.wait_until(lock, give_up, [&] { return running_ == 0; })) {
    std::ostringstream message;
    message << running_ << " participant(s) kept running for " << stall_limit_.count()
            << " ms of real time at virtual time " << now_ms_
            << " ms; a participant must sleep, go idle or end for time to move. Running:";
    // Spawned threads not registered yet have no entry; the ones that have are named by how they came.
    for (const auto& [id, thread] : threads_) {
      if (thread.state != State::kRunning) continue;
      message << " the " << (thread.spawned ? "thread started" : "participant that joined") << " at "
              << thread.joined_ms << " ms;";
    }
    if (unadopted_ > 0) message << " " << unadopted_ << " thread(s) started but not yet running;";
    Fail(message.str());
  }
}

void VirtualClock::Wake(const void* channel) {
  std::lock_guard lock(mutex_);
  for (auto& [id, thread] : threads_) {
    if (thread.state == State::kIdle && thread.channel == channel) {
      thread.state = State::kRunning;
      thread.channel = nullptr;
      ++running_;
    }
  }
}

std::thread VirtualClock::Spawn(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    // Register from the adopted guard lowers only unadopted_, so the thread counts as running
    // exactly once from here until it sleeps, idles or ends.
    ++running_;
    ++unadopted_;
  }
  try {
    return std::thread([this, fn = std::move(fn)] {
      Participant participant(*this, Participant::Adopt{});
      fn();
    });
  } catch (...) {
    std::lock_guard lock(mutex_);
    --running_;
    --unadopted_;
    settled_.notify_all();
    throw;
  }
}

size_t VirtualClock::Participants() {
  std::lock_guard lock(mutex_);
  return threads_.size() + unadopted_ - (threads_.count(driver_) ? 1 : 0);
}

void VirtualClock::JoinThread(std::thread& thread) {
  // The id is read first because threads_ is keyed by it, and its entry is the only sign, under
  // the lock, that the thread still takes part.
  const std::thread::id id = thread.get_id();
  {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() != driver_) Fail("JoinThread from a thread that does not drive the clock");
    for (;;) {
      WaitSettled(lock);
      if (!threads_.contains(id)) break;  // it has ended (a settled spawn is always registered)
      std::optional<uint64_t> next;
      for (const auto& [other, state] : threads_) {
        if (state.state == State::kSleeping && (!next || state.deadline < *next)) next = state.deadline;
      }
      if (!next) Fail("JoinThread: the thread waits on something only the joining thread could give");
      // Each round advances only to the earliest deadline and then checks again whether the thread
      // has ended, so time stops where it unregistered.
      AdvanceLocked(lock, *next);
    }
  }
  thread.join();
}

void VirtualClock::Register(std::thread::id id, bool spawned) {
  std::lock_guard lock(mutex_);
  if (id == driver_) Fail("the driver cannot take part as a participant");
  auto [it, inserted] = threads_.try_emplace(id);
  // depth counts nested guards; only the outermost Unregister removes the entry.
  ++it->second.depth;
  if (inserted) {
    it->second.spawned = spawned;
    it->second.joined_ms = now_ms_;
  }
  if (spawned) {
    --unadopted_;  // Spawn counted it running already
  } else if (inserted) {
    ++running_;
  }
}

void VirtualClock::Unregister(std::thread::id id) {
  std::lock_guard lock(mutex_);
  auto found = threads_.find(id);
  if (found == threads_.end() || --found->second.depth > 0) return;
  // Only a running entry is still in running_; sleeping and idle ones were taken out when they
  // entered those states.
  if (found->second.state == State::kRunning) --running_;
  threads_.erase(found);
  settled_.notify_all();
}

bool VirtualClock::EnterIdle(const void* channel) {
  std::lock_guard lock(mutex_);
  auto found = threads_.find(std::this_thread::get_id());
  // Outside participants, or when the thread is not running, nothing changes and the Idle guard's
  // destructor will not call LeaveIdle.
  if (found == threads_.end() || found->second.state != State::kRunning) return false;
  found->second.state = State::kIdle;
  found->second.channel = channel;
  --running_;
  settled_.notify_all();
  return true;
}

void VirtualClock::LeaveIdle() {
  std::lock_guard lock(mutex_);
  auto found = threads_.find(std::this_thread::get_id());
  // Wake may have counted us running already.
  if (found == threads_.end() || found->second.state != State::kIdle) return;
  found->second.state = State::kRunning;
  found->second.channel = nullptr;
  ++running_;
}

void VirtualClock::Fail(const std::string& message) const {
  std::fprintf(stderr, "VirtualClock: %s\n", message.c_str());
  std::fflush(stderr);
  // stderr is flushed first so the message is not lost when abort ends the process.
  std::abort();
}

VirtualClock::Participant::Participant(VirtualClock& clock) : clock_(clock) {
  clock_.Register(std::this_thread::get_id(), false);
}

VirtualClock::Participant::Participant(VirtualClock& clock, Adopt) : clock_(clock) {
  clock_.Register(std::this_thread::get_id(), true);
}

VirtualClock::Participant::~Participant() {
  clock_.Unregister(std::this_thread::get_id());
}

VirtualClock::Idle::Idle(VirtualClock& clock, const void* channel) : clock_(clock) {
  counted_ = clock_.EnterIdle(channel);
}

VirtualClock::Idle::~Idle() {
  if (counted_) clock_.LeaveIdle();
}

}  // namespace wlan
