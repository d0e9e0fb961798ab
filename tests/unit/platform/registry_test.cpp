// One conformance suite for every SettingsStore/MachineRegistry: the in-memory tree always, the real registry
// (under a private key) in the Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/portable/memory_registry.h"
#include "platform/registry.h"
#ifdef _WIN32
#include "platform/win32/registry_win32.h"
#endif

namespace wlan {
namespace {

using namespace std::string_view_literals;

// Builds the bytes straight from the view's length, so embedded NULs are copied too;
// "one\0two\0\0"sv gives nine bytes, not three.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Sorts by plain byte order, so the empty default-value name comes first. This lets tests compare
// value lists whose enumeration order is not part of the contract.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The stores under test, fresh and empty for every test.
class Backend {
 public:
  // A test reaches its stores only through a Backend, so one suite body can run against every
  // implementation.
  virtual ~Backend() = default;
  virtual SettingsStore& User() = 0;
  // The same keys as User, reached by someone else (another program).
  virtual SettingsStore& OtherUser() = 0;
  // Writable view of the machine tree. MachineRegistry tests use it to plant keys and values that
  // Machine() then reads back.
  virtual SettingsStore& MachineSetup() = 0;
  virtual MachineRegistry& Machine() = 0;
};

// All four views come from one MemoryRegistry that lives as long as the backend. Each test's fresh
// backend therefore starts with an empty tree.
class MemoryBackend : public Backend {
 public:
  SettingsStore& User() override { return reg_.CurrentUser(); }
  // Returns the very same store as User(), so in memory the "other program" shares one object
  // rather than being a second handle on the same keys.
  SettingsStore& OtherUser() override { return reg_.CurrentUser(); }
  SettingsStore& MachineSetup() override { return reg_.LocalMachineForSetup(); }
  MachineRegistry& Machine() override { return reg_.LocalMachine(); }

 private:
  MemoryRegistry reg_;
};

#ifdef _WIN32
constexpr std::string_view kTestParent = "Software\\WlanUtilityTests";

// Joins a steady-clock tick count, a random_device draw and a process-wide counter. Parallel runs
// and backends made in the same tick still get distinct keys. The atomic counter keeps the
// increment well defined if tests construct backends from several threads.
std::string UniqueKeyName() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  return "run-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
         std::to_string(random()) + "-" + std::to_string(counter++);
}

// Runs the suite against the real registry, under a fresh subkey of kTestParent in both the
// current-user and local-machine roots.
class Win32Backend : public Backend {
 public:
  // user_ and other_user_ are two separate store objects opened on the same path. This is what
  // lets the reach-anew test delete keys behind the user store's back.
  Win32Backend()
      : name_(UniqueKeyName()),
        base_(std::string(kTestParent) + "\\" + name_),
        user_(base_),
        other_user_(base_),
        machine_setup_(Win32Root::kLocalMachine, base_),
        machine_(base_) {
    // The private key must start out empty, or the tests would see another run's leftovers.
    EXPECT_FALSE(Win32SettingsStore().KeyExists(base_));
    // Creates the private root in the current-user tree, so every test starts from an existing,
    // empty key.
    user_.CreateKey("");
    // Machine() gets no key of its own; the setup store creates the shared local-machine path that
    // machine_ reads.
    machine_setup_.CreateKey("");
  }
  ~Win32Backend() override {
    // Both roots are cleaned because the constructor created keys under each.
    for (Win32Root root : {Win32Root::kCurrentUser, Win32Root::kLocalMachine}) {
      Win32SettingsStore parent(root, kTestParent);
      // The whole tree must go before the parent can be removed, since a plain DeleteKey refuses
      // keys that still have subkeys.
      DeleteKeyTree(parent, name_);
      // Drops the shared parent only when no other run's key remains under it. Concurrent runs
      // therefore keep their own trees.
      if (parent.SubkeyNames("").empty()) Win32SettingsStore(root, "Software").DeleteKey("WlanUtilityTests");
    }
  }
  SettingsStore& User() override { return user_; }
  SettingsStore& OtherUser() override { return other_user_; }
  SettingsStore& MachineSetup() override { return machine_setup_; }
  MachineRegistry& Machine() override { return machine_; }

 private:
  // Declared before the stores, so these strings are built first; the stores' initializers read
  // base_ and would see an unconstructed string if this order changed.
  std::string name_;
  std::string base_;
  Win32SettingsStore user_;
  Win32SettingsStore other_user_;
  Win32SettingsStore machine_setup_;
  Win32MachineRegistry machine_;
};
#endif

// name becomes the test-name suffix. make must return a new, empty backend on every call.
struct BackendFactory {
  std::string name;
  std::function<std::unique_ptr<Backend>()> make;
};

class RegistryConformance : public testing::TestWithParam<BackendFactory> {
 protected:
  // A new backend for each test means no test sees another's keys. Under Win32 the old backend's
  // destructor removes its registry tree.
  void SetUp() override { backend_ = GetParam().make(); }
  SettingsStore& store() { return backend_->User(); }

  std::unique_ptr<Backend> backend_;
};

// Checks that a three-level write creates each missing ancestor, and that the intermediate keys
// stay empty of values.
TEST_P(RegistryConformance, WritingCreatesEveryMissingKey) {
  EXPECT_FALSE(store().KeyExists("LastSetting"));
  ASSERT_TRUE(WriteText(store(), "LastSetting\\Station\\Home", "SSID", "home-net"));
  EXPECT_TRUE(store().KeyExists("LastSetting"));
  EXPECT_TRUE(store().KeyExists("LastSetting\\Station"));
  EXPECT_TRUE(store().KeyExists("LastSetting\\Station\\Home"));
  EXPECT_EQ(store().SubkeyNames("LastSetting"), std::vector<std::string>{"Station"});
  EXPECT_EQ(ReadText(store(), "LastSetting\\Station\\Home", "SSID"), "home-net");
  EXPECT_TRUE(store().ValueNames("LastSetting").empty()) << "the keys on the way get no values";

  ASSERT_TRUE(store().CreateKey("Empty\\Child"));
  EXPECT_TRUE(store().KeyExists("Empty\\Child"));
  EXPECT_TRUE(store().ValueNames("Empty\\Child").empty());
  EXPECT_TRUE(store().CreateKey("Empty\\Child")) << "creating an existing key opens it";
}

TEST_P(RegistryConformance, TextValuesRoundTrip) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"plain", "Wireless Network"},
      {"quotes_and_backslashes", R"(say "hi" \ C:\dir\)"},
      {"windows_1252", "Caf\xE9 \x80 \xFC"},
      {"longer_than_any_fixed_buffer", std::string(5000, 'x') + "end"},
  };
  // SCOPED_TRACE labels any failure with the case name. ASSERT ends the whole test at the first
  // failed write, because later reads would be meaningless.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteText(store(), "Texts", c.name, c.text));
    EXPECT_EQ(ReadText(store(), "Texts", c.name), c.text);
    EXPECT_EQ(ReadDword(store(), "Texts", c.name), std::nullopt);
    auto raw = store().ReadValue("Texts", c.name);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, kRegSz);
    // Text is stored with one trailing NUL, so "home" occupies five bytes.
    EXPECT_EQ(raw->data.size(), c.text.size() + 1) << "stored with its terminator";
  }
}

TEST_P(RegistryConformance, DwordValuesRoundTrip) {
  // The values cover both ends of the range and both sides of the sign bit, catching signed or
  // truncating conversions.
  for (uint32_t v : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(WriteDword(store(), "Numbers", "N", v));
    EXPECT_EQ(ReadDword(store(), "Numbers", "N"), v);
    EXPECT_EQ(ReadText(store(), "Numbers", "N"), std::nullopt);
  }
}

TEST_P(RegistryConformance, RewritingAValueReplacesItsKind) {
  ASSERT_TRUE(WriteText(store(), "K", "Mode", "2"));
  ASSERT_TRUE(WriteDword(store(), "K", "Mode", 2));
  EXPECT_EQ(ReadText(store(), "K", "Mode"), std::nullopt);
  EXPECT_EQ(ReadDword(store(), "K", "Mode"), 2u);
  ASSERT_TRUE(WriteText(store(), "K", "Mode", "two"));
  EXPECT_EQ(ReadDword(store(), "K", "Mode"), std::nullopt);
  EXPECT_EQ(ReadText(store(), "K", "Mode"), "two");
  EXPECT_EQ(store().ValueNames("K").size(), 1u);
}

// Every raw kind must come back byte for byte. Neither the text nor the integer helper may accept
// it; the three-byte DWORD shows that a wrong size is refused even under the DWORD kind.
TEST_P(RegistryConformance, OtherKindsKeepTheirBytesAndAreNeitherTextNorInteger) {
  struct Case {
    const char* name;
    RegValue value;
  };
  const Case cases[] = {
      {"binary", {kRegBinary, {0x00, 0xFF, 0x10, 0x00, 0x7F}}},
      {"empty_binary", {kRegBinary, {}}},
      {"multi_text", {kRegMultiSz, Bytes("one\0two\0\0"sv)}},
      {"none", {kRegNone, {1, 2, 3}}},
      {"qword", {11, {1, 2, 3, 4, 5, 6, 7, 8}}},
      {"dword_of_three_bytes", {kRegDword, {1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store().WriteValue("Raw", c.name, c.value));
    EXPECT_EQ(store().ReadValue("Raw", c.name), c.value);
    EXPECT_EQ(ReadText(store(), "Raw", c.name), std::nullopt);
    EXPECT_EQ(ReadDword(store(), "Raw", c.name), std::nullopt);
  }
  // Expandable text keeps its kind; AsText still reads it, unexpanded.
  RegValue expand{kRegExpandSz, Bytes("%SystemRoot%\\help\0"sv)};
  ASSERT_TRUE(store().WriteValue("Raw", "expand", expand));
  EXPECT_EQ(store().ReadValue("Raw", "expand"), expand);
  EXPECT_EQ(ReadText(store(), "Raw", "expand"), "%SystemRoot%\\help");
}

TEST_P(RegistryConformance, LargeValuesAreReadWhole) {
  // 300 KiB, far above any small first-try read buffer. A reader that does not retry with the
  // reported size would return a truncated value.
  RegValue big{kRegBinary, std::vector<uint8_t>(300 * 1024)};
  // The index-based pattern keeps neighbouring bytes distinct and shifts every 251 bytes. For
  // example i=1 gives 7, and i=251 gives 1758, which is stored as 222, so misplaced chunks show up
  // as mismatches.
  for (size_t i = 0; i < big.data.size(); ++i) big.data[i] = static_cast<uint8_t>(i * 7 + i / 251);
  ASSERT_TRUE(store().WriteValue("Big", "Blob", big));
  EXPECT_EQ(store().ReadValue("Big", "Blob"), big);
}

TEST_P(RegistryConformance, DefaultValueHasTheEmptyName) {
  ASSERT_TRUE(store().CreateKey("K"));
  // Creating a key must not give it a default value.
  EXPECT_EQ(store().ReadValue("K", ""), std::nullopt) << "a new key has no default value";
  ASSERT_TRUE(WriteText(store(), "K", "", "default"));
  ASSERT_TRUE(WriteText(store(), "K", "Other", "x"));
  EXPECT_EQ(ReadText(store(), "K", ""), "default");
  EXPECT_EQ(Sorted(store().ValueNames("K")), (std::vector<std::string>{"", "Other"}));
  ASSERT_TRUE(store().DeleteValue("K", ""));
  EXPECT_EQ(store().ReadValue("K", ""), std::nullopt);
  EXPECT_EQ(ReadText(store(), "K", "Other"), "x");
}

// Every later spelling reaches the same key and value. Enumeration still reports the spelling used
// when each name was first written.
TEST_P(RegistryConformance, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(WriteText(store(), "Profiles\\Home", "SSID", "first"));
  ASSERT_TRUE(WriteText(store(), "PROFILES\\home", "ssid", "second"));
  EXPECT_EQ(ReadText(store(), "profiles\\HOME", "Ssid"), "second");
  EXPECT_TRUE(store().KeyExists("pRoFiLeS"));
  EXPECT_EQ(store().SubkeyNames(""), std::vector<std::string>{"Profiles"});
  EXPECT_EQ(store().SubkeyNames("PROFILES"), std::vector<std::string>{"Home"});
  EXPECT_EQ(store().ValueNames("profiles\\home"), std::vector<std::string>{"SSID"});
  EXPECT_TRUE(store().DeleteValue("PROFILES\\HOME", "sSiD"));
  EXPECT_TRUE(store().ValueNames("Profiles\\Home").empty());
  EXPECT_TRUE(store().DeleteKey("profiles\\HOME"));
  EXPECT_FALSE(store().KeyExists("Profiles\\Home"));
}

// Case folding must also cover the code page's accented letters, not only ASCII.
TEST_P(RegistryConformance, AccentedNamesFoldTheirCase) {
  ASSERT_TRUE(WriteText(store(), "Caf\xE9", "\xC9t\xE9", "x"));
  EXPECT_EQ(ReadText(store(), "CAF\xC9", "\xC9T\xC9"), "x");
  EXPECT_EQ(store().SubkeyNames(""), std::vector<std::string>{"Caf\xE9"});
}

// Leading, doubled and trailing backslashes all resolve to the same two-level path. This holds for
// writes, reads, enumeration and deletes alike.
TEST_P(RegistryConformance, EmptyPathComponentsAreIgnored) {
  ASSERT_TRUE(WriteDword(store(), "\\LastSetting\\\\Station\\", "Channel", 6));
  EXPECT_TRUE(store().KeyExists("LastSetting\\Station"));
  EXPECT_EQ(ReadDword(store(), "LastSetting\\Station", "Channel"), 6u);
  EXPECT_EQ(ReadDword(store(), "LastSetting\\\\Station\\\\", "Channel"), 6u);
  EXPECT_EQ(store().SubkeyNames("LastSetting\\"), std::vector<std::string>{"Station"});
  EXPECT_EQ(store().SubkeyNames("\\"), std::vector<std::string>{"LastSetting"});
  EXPECT_TRUE(store().DeleteKey("LastSetting\\Station\\"));
  EXPECT_TRUE(store().SubkeyNames("LastSetting").empty());
}

// Case-insensitive order puts "a2" before "Alpha" because '2' sorts before 'l', and "B1" before
// "beta" because '1' sorts before 'e'. Plain byte order would put all the capitals first.
TEST_P(RegistryConformance, SubkeysEnumerateInCaseInsensitiveOrder) {
  for (const char* name : {"beta", "GAMMA", "Alpha", "a2", "delta", "B1"})
    ASSERT_TRUE(store().CreateKey(name));
  EXPECT_EQ(store().SubkeyNames(""),
            (std::vector<std::string>{"a2", "Alpha", "B1", "beta", "delta", "GAMMA"}));
}

// Deleting a missing value counts as success, but only while its key exists.
TEST_P(RegistryConformance, DeleteValueSucceedsWhenTheValueIsGone) {
  ASSERT_TRUE(WriteText(store(), "K", "A", "a"));
  ASSERT_TRUE(WriteText(store(), "K", "B", "b"));
  EXPECT_TRUE(store().DeleteValue("K", "A"));
  EXPECT_EQ(store().ReadValue("K", "A"), std::nullopt);
  EXPECT_EQ(ReadText(store(), "K", "B"), "b");
  EXPECT_TRUE(store().DeleteValue("K", "A")) << "already gone";
  EXPECT_TRUE(store().DeleteValue("K", "Never"));
  EXPECT_FALSE(store().DeleteValue("Missing", "A")) << "no key to delete from";
  EXPECT_FALSE(store().KeyExists("Missing")) << "deleting does not create the key";
}

// Only subkeys block DeleteKey; values do not. Deleting a missing key fails, and so does deleting
// the store's root.
TEST_P(RegistryConformance, DeleteKeyRefusesAKeyWithSubkeys) {
  ASSERT_TRUE(WriteText(store(), "Parent", "V", "v"));
  ASSERT_TRUE(WriteText(store(), "Parent\\Child", "W", "w"));
  EXPECT_FALSE(store().DeleteKey("Parent"));
  EXPECT_TRUE(store().KeyExists("Parent\\Child"));
  EXPECT_EQ(ReadText(store(), "Parent", "V"), "v") << "a refused delete leaves the values alone";

  EXPECT_TRUE(store().DeleteKey("Parent\\Child")) << "values alone do not block a delete";
  EXPECT_FALSE(store().KeyExists("Parent\\Child"));
  EXPECT_TRUE(store().DeleteKey("Parent"));
  EXPECT_FALSE(store().KeyExists("Parent"));
  EXPECT_FALSE(store().DeleteKey("Parent")) << "nothing left to delete";
  EXPECT_FALSE(store().DeleteKey("")) << "the store's root stays";
}

// The mixed-case path checks that tree deletion matches names case-insensitively. The sibling "B"
// must survive, and a second delete of the gone tree fails.
TEST_P(RegistryConformance, DeleteKeyTreeRemovesSubkeysFirst) {
  ASSERT_TRUE(WriteText(store(), "Profiles\\A\\Deep\\Deeper", "X", "1"));
  ASSERT_TRUE(WriteText(store(), "Profiles\\A\\Side", "Y", "2"));
  ASSERT_TRUE(WriteText(store(), "Profiles\\A", "Z", "3"));
  ASSERT_TRUE(WriteText(store(), "Profiles\\B", "Z", "4"));
  EXPECT_TRUE(DeleteKeyTree(store(), "PROFILES\\a"));
  EXPECT_FALSE(store().KeyExists("Profiles\\A"));
  EXPECT_EQ(store().SubkeyNames("Profiles"), std::vector<std::string>{"B"});
  EXPECT_EQ(ReadText(store(), "Profiles\\B", "Z"), "4");
  EXPECT_FALSE(DeleteKeyTree(store(), "Profiles\\A"));
}

// The user store must resolve paths afresh on each call. Holding on to keys opened earlier would
// read stale or vanished keys after the other view deletes and recreates them.
TEST_P(RegistryConformance, KeysRemovedAndMadeAgainElsewhereAreReachedAnew) {
  SettingsStore& other = backend_->OtherUser();
  ASSERT_TRUE(WriteText(store(), "A\\B", "V", "1"));
  EXPECT_EQ(ReadText(store(), "A\\B", "V"), "1");
  ASSERT_TRUE(DeleteKeyTree(other, "A"));
  EXPECT_EQ(ReadText(store(), "A\\B", "V"), std::nullopt);
  ASSERT_TRUE(WriteText(other, "A\\B", "V", "2"));
  EXPECT_EQ(ReadText(store(), "a\\b", "V"), "2");
  ASSERT_TRUE(DeleteKeyTree(other, "A"));
  ASSERT_TRUE(WriteText(store(), "A\\B", "V", "3")) << "a write makes the key again";
  EXPECT_EQ(ReadText(other, "A\\B", "V"), "3");
}

// Writing 20 keys and reading them back in reverse order, over three rounds, catches any cache
// that mixes up recently used keys. Round 2 expects key 5 to hold 205.
TEST_P(RegistryConformance, ManyKeysInTurnKeepTheirOwnValues) {
  constexpr int kKeys = 20;
  for (int round = 0; round < 3; ++round) {
    for (int key = 0; key < kKeys; ++key) {
      std::string path = "Many\\K" + std::to_string(key);
      ASSERT_TRUE(WriteDword(store(), path, "V", static_cast<uint32_t>(round * 100 + key)));
    }
    for (int key = kKeys - 1; key >= 0; --key) {
      EXPECT_EQ(ReadDword(store(), "Many\\K" + std::to_string(key), "V"),
                static_cast<uint32_t>(round * 100 + key));
    }
  }
  ASSERT_TRUE(DeleteKeyTree(store(), "Many"));
  EXPECT_EQ(ReadDword(store(), "Many\\K0", "V"), std::nullopt);
  EXPECT_FALSE(store().KeyExists("Many"));
}

// Every read on a missing key or value must come back empty and create nothing.
TEST_P(RegistryConformance, MissingKeysAndValuesReadAsAbsent) {
  ASSERT_TRUE(WriteText(store(), "K", "V", "v"));
  EXPECT_EQ(store().ReadValue("K", "Other"), std::nullopt);
  EXPECT_EQ(store().ReadValue("Nope", "V"), std::nullopt);
  EXPECT_EQ(ReadDword(store(), "Nope\\Deeper", "V"), std::nullopt);
  EXPECT_FALSE(store().KeyExists("K\\Nope"));
  EXPECT_TRUE(store().SubkeyNames("Nope").empty());
  EXPECT_TRUE(store().ValueNames("Nope").empty());
}

// Single names are bounded: a key name of 255 characters passes and 256 fails. Value names pass at
// 16383 and fail at 16384, and a refused write leaves no key behind.
TEST_P(RegistryConformance, NameLengthsAreBoundedAsInTheRegistry) {
  const std::string key255(255, 'k');
  const std::string key256(256, 'k');
  EXPECT_TRUE(WriteText(store(), "Long\\" + key255, "V", "v"));
  EXPECT_TRUE(store().KeyExists("Long\\" + key255));
  EXPECT_FALSE(WriteText(store(), "Long\\" + key256, "V", "v"));
  EXPECT_FALSE(store().KeyExists("Long\\" + key256));
  EXPECT_EQ(store().SubkeyNames("Long"), std::vector<std::string>{key255});

  const std::string value16383(16383, 'v');
  const std::string value16384(16384, 'v');
  EXPECT_TRUE(WriteText(store(), "Long", value16383, "x"));
  EXPECT_EQ(ReadText(store(), "Long", value16383), "x");
  EXPECT_FALSE(WriteText(store(), "Long", value16384, "x"));
  EXPECT_EQ(store().ValueNames("Long"), std::vector<std::string>{value16383});

  // Long paths made of legal names work, however long the whole path.
  const std::string path =
      std::string(200, 'a') + "\\" + std::string(200, 'b') + "\\" + std::string(200, 'c');
  // The whole path is 602 characters, longer than either name limit, yet each component is legal,
  // so it must work.
  EXPECT_TRUE(WriteDword(store(), path, "V", 7));
  EXPECT_EQ(ReadDword(store(), path, "V"), 7u);
  EXPECT_TRUE(DeleteKeyTree(store(), std::string(200, 'a')));
}

// 100 levels must work. too_deep has kMaxKeyDepth + 1 components because the loop runs from 0
// through kMaxKeyDepth inclusive, one level beyond the limit.
TEST_P(RegistryConformance, PathsDeeperThanTheRegistryAllowsAreRefused) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "d\\";
  ASSERT_TRUE(WriteDword(store(), deep, "V", 1));
  EXPECT_EQ(ReadDword(store(), deep, "V"), 1u);
  std::string too_deep;
  for (size_t i = 0; i <= kMaxKeyDepth; ++i) too_deep += "e\\";
  EXPECT_FALSE(store().CreateKey(too_deep));
  EXPECT_FALSE(WriteText(store(), too_deep, "V", "x"));
  // Refusal must happen before any ancestor is created, or "e" would be left behind.
  EXPECT_FALSE(store().KeyExists("e")) << "a refused path leaves nothing behind";
  EXPECT_TRUE(DeleteKeyTree(store(), "d"));
  EXPECT_FALSE(store().KeyExists("d"));
}

TEST_P(RegistryConformance, NamesWithNulAreRefused) {
  // The A-functions would cut such a name short and write somewhere else.
  EXPECT_FALSE(WriteText(store(), "K", "a\0b"sv, "x"));
  EXPECT_FALSE(WriteText(store(), "a\0b"sv, "V", "x"));
  // Checks that the truncated name "a" was not written in place of the refused one.
  EXPECT_FALSE(store().KeyExists("a"));
  EXPECT_TRUE(store().ValueNames("K").empty());
}

// Data written through the setup view must be visible to the machine registry. Lookups there fold
// case and ignore a trailing backslash too, and subkeys enumerate in order.
TEST_P(RegistryConformance, MachineRegistryReadsWhatSetupWrote) {
  SettingsStore& setup = backend_->MachineSetup();
  MachineRegistry& machine = backend_->Machine();
  ASSERT_TRUE(WriteText(setup, "Driver\\0001", "DriverVersion", "1.2.3"));
  ASSERT_TRUE(WriteDword(setup, "Driver\\0001", "Flags", 5));
  ASSERT_TRUE(setup.CreateKey("Driver\\0000"));
  EXPECT_EQ(ReadText(machine, "driver\\0001", "DriverVersion"), "1.2.3");
  EXPECT_EQ(ReadDword(machine, "Driver\\0001\\", "Flags"), 5u);
  EXPECT_EQ(machine.SubkeyNames("Driver"), (std::vector<std::string>{"0000", "0001"}));
  EXPECT_EQ(Sorted(machine.ValueNames("Driver\\0001")), (std::vector<std::string>{"DriverVersion", "Flags"}));
  EXPECT_FALSE(machine.KeyExists("Driver\\0002"));
  // The machine tree and the user tree are separate, so nothing written by setup appears in
  // store().
  EXPECT_FALSE(store().KeyExists("Driver")) << "the user's store is another tree";
}

std::vector<BackendFactory> Backends() {
  // Each lambda builds a new backend per call, which SetUp relies on for isolation.
  std::vector<BackendFactory> backends = {{"Memory", [] { return std::make_unique<MemoryBackend>(); }}};
#ifdef _WIN32
  backends.push_back({"Win32", [] { return std::make_unique<Win32Backend>(); }});
#endif
  return backends;
}

// The name generator returns the factory's name, so results read as
// Stores/RegistryConformance.Test/Memory or .../Win32. That is why these names must be unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(Stores, RegistryConformance, testing::ValuesIn(Backends()),
                         [](const testing::TestParamInfo<BackendFactory>& info) { return info.param.name; });

}  // namespace
}  // namespace wlan
