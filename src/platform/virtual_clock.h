// Deterministic time for logic and tests, shared by every thread.
//
// One thread drives the clock: its SleepMs, AdvanceTo and AdvanceBy move time. Other threads take part while
// they hold a Participant guard (or were started by Spawn); their SleepMs waits until virtual time reaches
// the deadline. Before time moves, the driver waits until every participant is asleep, idle or gone, then
// moves to the earliest deadline, wakes the sleepers due then and waits again, so what the threads see does
// not depend on how the machine schedules them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"

namespace wlan {

class VirtualClock final : public Clock {
 public:
  // UtcSecond() at NowMs() == 0 unless set: 2005-01-01 00:00:00 UTC.
  static constexpr int64_t kDefaultEpochBase = 1104537600;
  static constexpr uint32_t kDefaultRandomSeed = 1;
  static constexpr std::chrono::milliseconds kDefaultStallLimit{10000};

  // The constructing thread is the driver.
  explicit VirtualClock(uint64_t start_ms = 0);
  // Aborts if a thread still takes part: it would be left with a dangling clock.
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  uint64_t NowMs() override;
  // Driver: advances time by ms. Participant: waits until time reaches now + ms, which is at once when that
  // is past the end of time. Any other thread: abort.
  void SleepMs(uint32_t ms) override;
  int64_t UtcSecond() override;
  uint32_t RandomSeed() override;

  void SetEpochBase(int64_t utc_second_at_zero);
  void SetRandomSeed(uint32_t seed);
  void SetDriver(std::thread::id driver = std::this_thread::get_id());
  // Real time that participants may keep running while the driver waits for them before the process aborts
  // with a message: a test that hangs tells less than one that fails.
  void SetStallLimit(std::chrono::milliseconds real_time);

  // Driver only. Time never goes back: a target before now only lets running participants settle.
  void AdvanceTo(uint64_t target_ms);
  void AdvanceBy(uint64_t ms);

  // Marks the participants idle on channel (see Idle) running at once, before they are actually scheduled,
  // so time cannot move on before they have reacted. Call it before notifying what they wait on.
  void Wake(const void* channel);

  // Starts fn on a new thread that takes part from the moment Spawn returns, so time cannot move before it
  // has reached its first sleep or wait.
  std::thread Spawn(std::function<void()> fn);
  std::thread StartThread(std::function<void()> fn) override { return Spawn(std::move(fn)); }
  // Driver only: moves time from sleeper to sleeper until the thread has ended, then joins it. A thread that
  // can only be ended by the driver itself fails the run instead of hanging it.
  void JoinThread(std::thread& thread) override;
  // Threads taking part now, the driver not counted: a count that only grows is a thread never ended.
  size_t Participants();

  // Registers the calling thread as a running participant for the guard's lifetime; guards may nest.
  class Participant {
   public:
    explicit Participant(VirtualClock& clock);
    ~Participant();
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;

   private:
    friend class VirtualClock;
    struct Adopt {};
    Participant(VirtualClock& clock, Adopt);
    VirtualClock& clock_;
  };

  // A participant waiting on something other than the clock (a condition, a join) does not hold time back
  // while the guard lives. The wait is only deterministic if whatever ends it calls Wake(channel) first;
  // otherwise time may move between the event and the end of the guard. No effect outside participants.
  class Idle {
   public:
    explicit Idle(VirtualClock& clock, const void* channel = nullptr);
    ~Idle();
    Idle(const Idle&) = delete;
    Idle& operator=(const Idle&) = delete;

   private:
    VirtualClock& clock_;
    bool counted_ = false;
  };

  // cv.wait(lock, done) as an idle participant; whoever makes done() true calls Wake(&cv) before notifying.
  template <class Done>
  void WaitIdle(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Done done) {
    while (!done()) {
      Idle idle(*this, &cv);
      cv.wait(lock);
    }
  }

 private:
  enum class State { kRunning, kSleeping, kIdle };
  struct Thread {
    State state = State::kRunning;
    uint64_t deadline = 0;
    const void* channel = nullptr;
    int depth = 0;
    bool spawned = false;    // started through Spawn, else a thread that joined as a participant
    uint64_t joined_ms = 0;  // virtual time when it began taking part
  };

  void Register(std::thread::id id, bool spawned);
  void Unregister(std::thread::id id);
  bool EnterIdle(const void* channel);
  void LeaveIdle();
  void AdvanceLocked(std::unique_lock<std::mutex>& lock, uint64_t target_ms);
  void WaitSettled(std::unique_lock<std::mutex>& lock);
  [[noreturn]] void Fail(const std::string& message) const;

  std::mutex mutex_;
  std::condition_variable wake_;     // sleepers wait here
  std::condition_variable settled_;  // the driver waits here
  std::map<std::thread::id, Thread> threads_;
  size_t running_ = 0;  // running participants, including spawned ones not registered yet
  size_t unadopted_ = 0;
  uint64_t now_ms_;
  int64_t epoch_base_ = kDefaultEpochBase;
  uint32_t seed_ = kDefaultRandomSeed;
  std::thread::id driver_;
  std::chrono::milliseconds stall_limit_ = kDefaultStallLimit;
};

}  // namespace wlan
