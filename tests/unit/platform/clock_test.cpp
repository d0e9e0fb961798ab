#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/real_clock.h"
#include "platform/virtual_clock.h"

namespace wlan {
namespace {

struct Event {
  std::string who;
  uint64_t at_ms;
  bool operator==(const Event&) const = default;
  bool operator<(const Event& other) const {
    return at_ms != other.at_ms ? at_ms < other.at_ms : who < other.who;
  }
};

std::ostream& operator<<(std::ostream& out, const Event& event) {
  return out << event.who << "@" << event.at_ms;
}

// What the threads saw, in the order they saw it.
class Journal {
 public:
  explicit Journal(Clock& clock) : clock_(clock) {}
  void Note(const std::string& who) {
    std::lock_guard lock(mutex_);
    events_.push_back({who, clock_.NowMs()});
  }
  std::vector<Event> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  Clock& clock_;
  std::mutex mutex_;
  std::vector<Event> events_;
};

// Workers are finished before the clock and the journal go away.
class VirtualClockTest : public testing::Test {
 protected:
  ~VirtualClockTest() override { Finish(); }
  // Runs time out to the end and joins the workers, so a worker left asleep by a fault shows up in the
  // journal instead of hanging the test.
  void Finish() {
    clock_.AdvanceTo(std::numeric_limits<uint64_t>::max());
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }
  void Spawn(std::function<void()> fn) { threads_.push_back(clock_.Spawn(std::move(fn))); }

  VirtualClock clock_;
  Journal journal_{clock_};
  std::vector<std::thread> threads_;
};

TEST_F(VirtualClockTest, SleepersWakeInDeadlineOrder) {
  for (uint32_t deadline : {300u, 100u, 250u, 50u, 200u}) {
    Spawn([this, deadline] {
      clock_.SleepMs(deadline);
      journal_.Note("w" + std::to_string(deadline));
    });
  }
  clock_.AdvanceTo(150);
  EXPECT_EQ(clock_.NowMs(), 150u);
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"w50", 50}, {"w100", 100}}));

  clock_.AdvanceTo(1000);
  EXPECT_EQ(clock_.NowMs(), 1000u);
  Finish();
  EXPECT_EQ(journal_.Events(),
            (std::vector<Event>{{"w50", 50}, {"w100", 100}, {"w200", 200}, {"w250", 250}, {"w300", 300}}));
}

// A latch over a mutex and a condition variable: std::latch's atomic wait misses wake-ups with the mingw-w64
// runtime, which made this test hang under Wine now and then.
class Latch {
 public:
  explicit Latch(int count) : count_(count) {}
  void ArriveAndWait() {
    std::unique_lock lock(mutex_);
    if (--count_ == 0) {
      all_.notify_all();
      return;
    }
    all_.wait(lock, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_;
  int count_;
};

TEST_F(VirtualClockTest, EqualDeadlinesWakeTogetherAndBeforeLaterOnes) {
  // The three due at 100 meet while they count as running, which works only if one step woke them all:
  // woken one at a time, the first would hold time back until the stall limit aborts. Each then sleeps once
  // more, and time may not reach 101 before all three have woken at 100.
  Latch all_awake(3);
  for (const char* name : {"a", "b", "c"}) {
    Spawn([this, name, &all_awake] {
      clock_.SleepMs(100);
      journal_.Note(name);
      all_awake.ArriveAndWait();
      clock_.SleepMs(1);
      journal_.Note(std::string(name) + "+1");
    });
  }
  Spawn([this] {
    clock_.SleepMs(101);
    journal_.Note("late");
  });
  clock_.AdvanceTo(200);
  Finish();

  auto events = journal_.Events();
  ASSERT_EQ(events.size(), 7u);
  // Threads woken at one instant run side by side, so only the set seen at each instant is fixed.
  std::vector<Event> at_100(events.begin(), events.begin() + 3);
  std::sort(at_100.begin(), at_100.end());
  EXPECT_EQ(at_100, (std::vector<Event>{{"a", 100}, {"b", 100}, {"c", 100}}));
  std::vector<Event> at_101(events.begin() + 3, events.end());
  std::sort(at_101.begin(), at_101.end());
  EXPECT_EQ(at_101, (std::vector<Event>{{"a+1", 101}, {"b+1", 101}, {"c+1", 101}, {"late", 101}}));
}

TEST_F(VirtualClockTest, LoopingWorkerKeepsPaceWithTheDriver) {
  Spawn([this] {
    for (int tick = 0; tick < 10; ++tick) {
      clock_.SleepMs(30);
      journal_.Note("tick");
    }
  });
  // Steps that do not divide the period: after each one exactly the ticks due so far have happened.
  for (uint64_t now = 25; now <= 350; now += 25) {
    clock_.AdvanceTo(now);
    EXPECT_EQ(journal_.Events().size(), std::min<uint64_t>(now / 30, 10)) << "at " << now;
  }
  Finish();
  auto events = journal_.Events();
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].at_ms, 30 * (i + 1));
}

TEST_F(VirtualClockTest, DriverSleepAdvancesTime) {
  Spawn([this] {
    clock_.SleepMs(200);
    journal_.Note("worker");
  });
  clock_.SleepMs(500);
  EXPECT_EQ(clock_.NowMs(), 500u);
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"worker", 200}}));
  clock_.SleepMs(0);
  EXPECT_EQ(clock_.NowMs(), 500u);
}

TEST_F(VirtualClockTest, ZeroSleepOfAParticipantLetsNoTimePass) {
  Spawn([this] {
    clock_.SleepMs(10);
    clock_.SleepMs(0);
    journal_.Note("after zero");
  });
  clock_.AdvanceTo(20);
  Finish();
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"after zero", 10}}));
}

TEST_F(VirtualClockTest, SleepsAtTheEndOfTimeReturnAtOnce) {
  constexpr uint64_t kEnd = std::numeric_limits<uint64_t>::max();
  std::promise<void> go;
  auto started = go.get_future();
  Spawn([this, &started] {
    {
      VirtualClock::Idle idle(clock_);
      started.wait();
    }
    for (int i = 0; i < 3; ++i) {
      clock_.SleepMs(1000);
      journal_.Note("tick");
    }
  });
  clock_.AdvanceTo(kEnd);
  go.set_value();
  // Nobody advances any more: only sleeps that end at once let the worker finish.
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  EXPECT_EQ(journal_.Events(), (std::vector<Event>(3, Event{"tick", kEnd})));
}

TEST_F(VirtualClockTest, IdleParticipantDoesNotHoldTimeBack) {
  std::promise<void> release;
  auto released = release.get_future();
  Spawn([this, &released] {
    journal_.Note("waiting");
    {
      VirtualClock::Idle idle(clock_);
      released.wait();
    }
    journal_.Note("released");
  });
  // Without the guard this would wait for the worker until the stall limit aborts the test.
  clock_.AdvanceBy(1000);
  EXPECT_EQ(clock_.NowMs(), 1000u);
  release.set_value();
  // Its release came from outside virtual time, so wait for it without moving time.
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"waiting", 0}, {"released", 1000}}));
}

TEST_F(VirtualClockTest, WakeMakesAHandOffDeterministic) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> commands;
  Spawn([&] {
    for (int handled = 0; handled < 2; ++handled) {
      std::unique_lock lock(mutex);
      clock_.WaitIdle(lock, changed, [&] { return !commands.empty(); });
      int command = commands.front();
      commands.erase(commands.begin());
      lock.unlock();
      journal_.Note("got " + std::to_string(command));
      clock_.SleepMs(50);
      journal_.Note("done " + std::to_string(command));
    }
  });
  auto post = [&](int command) {
    std::lock_guard lock(mutex);
    commands.push_back(command);
    clock_.Wake(&changed);
    changed.notify_all();
  };
  clock_.AdvanceTo(1000);
  post(1);
  // The worker counts as running from the post on, so this advance waits for it and sees its sleep.
  clock_.AdvanceBy(30);
  post(2);
  clock_.AdvanceTo(2000);
  Finish();
  EXPECT_EQ(journal_.Events(),
            (std::vector<Event>{{"got 1", 1000}, {"done 1", 1050}, {"got 2", 1050}, {"done 2", 1100}}));
}

TEST_F(VirtualClockTest, JoinThroughAWakeChannel) {
  const int done_channel = 0;
  Spawn([&] {
    auto child = clock_.Spawn([&] {
      clock_.SleepMs(100);
      journal_.Note("child");
      clock_.Wake(&done_channel);
    });
    {
      VirtualClock::Idle idle(clock_, &done_channel);
      child.join();
    }
    journal_.Note("parent");
    clock_.SleepMs(10);
    journal_.Note("parent again");
  });
  clock_.AdvanceTo(500);
  Finish();
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"child", 100}, {"parent", 100}, {"parent again", 110}}));
}

TEST_F(VirtualClockTest, ParticipantsLeavingMidAdvanceNoLongerCount) {
  Spawn([this] { journal_.Note("never sleeps"); });
  Spawn([this] {
    clock_.SleepMs(100);
    journal_.Note("leaves");
  });
  Spawn([this] {
    for (int i = 0; i < 3; ++i) {
      clock_.SleepMs(80);
      journal_.Note("stays");
    }
  });
  clock_.AdvanceTo(300);
  EXPECT_EQ(clock_.NowMs(), 300u);
  Finish();
  auto events = journal_.Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], (Event{"never sleeps", 0}));
  EXPECT_EQ(std::vector<Event>(events.begin() + 1, events.end()),
            (std::vector<Event>{{"stays", 80}, {"leaves", 100}, {"stays", 160}, {"stays", 240}}));
}

TEST_F(VirtualClockTest, GuardedThreadTakesPartLikeASpawnedOne) {
  std::promise<void> registered;
  threads_.emplace_back([&] {
    VirtualClock::Participant outer(clock_);
    {
      VirtualClock::Participant nested(clock_);
      registered.set_value();
      clock_.SleepMs(40);
      journal_.Note("nested");
    }
    clock_.SleepMs(40);
    journal_.Note("outer");
  });
  // A guard made on the thread itself only counts once it exists.
  registered.get_future().wait();
  clock_.AdvanceTo(100);
  Finish();
  EXPECT_EQ(journal_.Events(), (std::vector<Event>{{"nested", 40}, {"outer", 80}}));
}

TEST(VirtualClockRepeatTest, SameOutcomeOnEveryRun) {
  std::vector<Event> first;
  for (int run = 0; run < 20; ++run) {
    VirtualClock clock;
    Journal journal(clock);
    std::vector<std::thread> threads;
    for (uint32_t period : {7u, 11u, 13u}) {
      std::string name = "p";
      name += std::to_string(period);  // not "p" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that
      threads.push_back(clock.Spawn([&, period, name] {
        for (int i = 0; i < 5; ++i) {
          clock.SleepMs(period);
          journal.Note(name);
        }
      }));
    }
    clock.AdvanceTo(std::numeric_limits<uint64_t>::max());
    for (auto& thread : threads) thread.join();
    // No two periods share an instant within five ticks, so the order is fully fixed.
    if (run == 0) {
      first = journal.Events();
      EXPECT_EQ(first.size(), 15u);
      EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    } else {
      EXPECT_EQ(journal.Events(), first) << "run " << run;
    }
  }
}

TEST(VirtualClockTimeTest, StartUtcSecondAndSeed) {
  VirtualClock clock(5000);
  EXPECT_EQ(clock.NowMs(), 5000u);
  EXPECT_EQ(clock.UtcSecond(), VirtualClock::kDefaultEpochBase + 5);
  clock.AdvanceTo(1000);
  EXPECT_EQ(clock.NowMs(), 5000u) << "time never goes back";

  clock.SetEpochBase(1'000'000'000);
  struct Step {
    uint64_t advance_ms;
    int64_t utc;
  };
  // Whole seconds only: 5999 ms is still second 5.
  for (auto [advance, utc] : {Step{999, 1'000'000'005}, Step{1, 1'000'000'006}, Step{3500, 1'000'000'009}}) {
    clock.AdvanceBy(advance);
    EXPECT_EQ(clock.UtcSecond(), utc) << "at " << clock.NowMs();
  }

  EXPECT_EQ(clock.RandomSeed(), VirtualClock::kDefaultRandomSeed);
  clock.SetRandomSeed(0xC0FFEE);
  EXPECT_EQ(clock.RandomSeed(), 0xC0FFEEu);
  EXPECT_EQ(clock.RandomSeed(), 0xC0FFEEu) << "the seed is fixed, not a sequence";
}

TEST(VirtualClockTimeTest, AnotherThreadCanBecomeTheDriver) {
  VirtualClock clock;
  std::thread driver([&] {
    clock.SetDriver();
    clock.SleepMs(250);
    clock.AdvanceBy(50);
  });
  driver.join();
  EXPECT_EQ(clock.NowMs(), 300u);
}

TEST(VirtualClockTimeTest, IdleOutsideParticipantsChangesNothing) {
  VirtualClock clock;
  VirtualClock::Idle idle(clock);
  clock.AdvanceBy(10);
  EXPECT_EQ(clock.NowMs(), 10u);
}

#if GTEST_HAS_DEATH_TEST
class VirtualClockDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VirtualClockDeathTest, ParticipantThatNeverSettlesAbortsTheAdvance) {
  EXPECT_DEATH(
      {
        VirtualClock clock;
        clock.SetStallLimit(std::chrono::milliseconds(50));
        std::promise<void> never;
        // It sleeps first, so it has taken part before it gets stuck and the message can name it.
        auto stuck = clock.Spawn([&] {
          clock.SleepMs(5);
          never.get_future().wait();
        });
        clock.AdvanceBy(10);
      },
      "kept running for 50 ms of real time at virtual time 5 ms.*Running: the thread started at 0 ms;");
}

TEST_F(VirtualClockDeathTest, MisuseFailsLoudly) {
  EXPECT_DEATH(
      {
        VirtualClock clock;
        std::thread outsider([&] { clock.SleepMs(1); });
        outsider.join();
      },
      "neither drives the clock nor takes part");
  EXPECT_DEATH(
      {
        VirtualClock clock;
        std::thread other([&] { clock.AdvanceBy(1); });
        other.join();
      },
      "only the driver");
  EXPECT_DEATH(
      {
        VirtualClock clock;
        VirtualClock::Participant self(clock);
      },
      "driver cannot take part");
  EXPECT_DEATH(
      {
        auto clock = std::make_unique<VirtualClock>();
        // The thread holds the clock itself, not the owner being reset.
        VirtualClock* raw = clock.get();
        auto left = raw->Spawn([raw] { raw->SleepMs(10); });
        clock.reset();
      },
      "still take part");
}
#endif

TEST(RealClockTest, FollowsTheMachine) {
  RealClock clock;
  auto before_ms = clock.NowMs();
  auto before_utc = static_cast<int64_t>(std::time(nullptr));
  auto utc = clock.UtcSecond();
  auto after_utc = static_cast<int64_t>(std::time(nullptr));
  // time() reads the kernel's coarse clock, which may lag the precise one by up to a tick across a second.
  EXPECT_LE(before_utc - 1, utc);
  EXPECT_LE(utc, after_utc + 1);
  EXPECT_GE(clock.NowMs(), before_ms);
  clock.SleepMs(0);
}

}  // namespace
}  // namespace wlan
