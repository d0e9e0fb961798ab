/*
 * Runs one shared contract over every secret box through a parameterised suite: Protect gives the
 * marker followed by base64, Unprotect and RevealStored give the text back, and any altered, cut,
 * malformed or foreign value is refused by Unprotect and revealed as empty text. Each test gets a
 * fresh temporary folder and a box built from it, so the portable box always starts with no key
 * file. Further suites pin the portable box's payload layout, key file lifetime, refusal to create
 * or overwrite keys, file permissions and concurrent first use. They also cover the Windows box's
 * idle release of its system library and how the default key path follows XDG_CONFIG_HOME and
 * HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base64.h"
#include "platform/portable/gcrypt_secret_box.h"
#include "platform/secret_box.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include <gcrypt.h>

#include "platform/gcrypt_init.h"
#include "platform/win32/secret_box_win32.h"
#endif

namespace wlan {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the failed stream yields no characters.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The base64 payload after the marker, decoded.
std::vector<uint8_t> Payload(const std::string& stored) {
  // Drops as many characters as the marker has without checking that they are the marker, so
  // callers pass only values that Protect produced.
  auto bytes = Base64Decode(std::string_view(stored).substr(kProtectedMarker.size()));
  // A failed decode is recorded against the test, but an empty payload is still returned so the
  // calling test can go on.
  EXPECT_TRUE(bytes.has_value()) << stored;
  return bytes.value_or(std::vector<uint8_t>());
}

// Inverse of Payload: wraps raw bytes back into a stored value, so a tampered payload stays
// well-formed base64 and only its bytes differ.
std::string Marked(std::span<const uint8_t> payload) {
  return std::string(kProtectedMarker) + Base64Encode(payload);
}

// Tests that hold for every box: the portable one everywhere, DPAPI in the Windows build.
struct BoxKind {
  std::string name;
  // Receives the test's temporary folder; the portable box keeps its key file there, while the
  // DPAPI box ignores it.
  std::function<std::unique_ptr<SecretBox>(const fs::path& folder)> make;
};

// Lets gtest print the parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const BoxKind& kind, std::ostream* out) {
  *out << kind.name;
}

std::vector<BoxKind> AllBoxKinds() {
  std::vector<BoxKind> kinds = {
      {"Gcrypt",
       [](const fs::path& folder) { return std::make_unique<GcryptSecretBox>(folder / "secret.key"); }},
  };
#ifdef _WIN32
  kinds.push_back({"Dpapi", [](const fs::path&) { return std::make_unique<DpapiSecretBox>(); }});
#endif
  return kinds;
}

class SecretBoxTest : public testing::TestWithParam<BoxKind> {
 protected:
  // On failure it records the failure and returns empty text, so the later checks still run and
  // fail visibly.
  std::string Protected(std::string_view plain) {
    auto stored = box_->Protect(plain);
    EXPECT_TRUE(stored.has_value());
    return stored.value_or(std::string());
  }

  // A tampered value must neither open nor be revealed as anything but the empty text.
  void ExpectRejected(const std::string& stored, const std::string& what) {
    // Both paths are checked, because RevealStored must not fall back to handing out a rejected
    // marked value as plain text.
    EXPECT_EQ(box_->Unprotect(stored), std::nullopt) << what << ": " << stored;
    EXPECT_EQ(RevealStored(*box_, stored), "") << what << ": " << stored;
  }

  test::TempDir dir_;
  // Declared after dir_, so it is initialised after dir_ and the folder already exists when make
  // receives its path.
  std::unique_ptr<SecretBox> box_ = GetParam().make(dir_.path());
};

TEST_P(SecretBoxTest, RoundTrips) {
  std::string passphrase_63;
  // Gives characters from '!' to '~' only: i=0 gives '!' (33), i=1 gives '(' (33+7=40), and the
  // modulo 94 keeps every value below 127.
  for (int i = 0; i < 63; ++i) passphrase_63 += static_cast<char>('!' + (i * 7) % 94);
  // Passing the length keeps the embedded NUL bytes, which the C-string constructor would stop at.
  std::string binary("\0\x01\x7F\x80\xFF\r\n=\0@sbx1:", 13);
  std::string text_2047;
  // Cycles through the printable range from ' ' (32) to '~' (126).
  for (int i = 0; i < 2047; ++i) text_2047 += static_cast<char>(' ' + i % 95);
  struct Case {
    const char* name;
    std::string plain;
  };
  const Case cases[] = {
      {"empty text", ""},
      {"63-character passphrase", passphrase_63},
      {"bytes outside printable ASCII", binary},
      {"2047 characters", text_2047},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stored = Protected(c.plain);
    EXPECT_TRUE(IsProtected(stored));
    EXPECT_EQ(box_->Unprotect(stored), c.plain);
    EXPECT_EQ(RevealStored(*box_, stored), c.plain);
  }
}

// A stored value must stay printable text, so the payload may hold nothing but the base64 alphabet
// and its padding.
TEST_P(SecretBoxTest, ProtectedFormIsTheMarkerThenBase64) {
  auto stored = Protected("correct horse battery staple");
  // ASSERT rather than EXPECT, because the substr below assumes the marker is present.
  ASSERT_TRUE(stored.starts_with(kProtectedMarker));
  auto payload = std::string_view(stored).substr(kProtectedMarker.size());
  EXPECT_EQ(payload.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string_view::npos)
      << "a registry text value must stay printable";
  EXPECT_TRUE(Base64Decode(payload).has_value());
}

// Equal secrets must not give equal stored values, so every Protect call has to bring in fresh
// randomness.
TEST_P(SecretBoxTest, ProtectingTheSameTextTwiceGivesDifferentValues) {
  auto first = Protected("same text");
  auto second = Protected("same text");
  EXPECT_NE(first, second);
  EXPECT_EQ(box_->Unprotect(first), "same text");
  EXPECT_EQ(box_->Unprotect(second), "same text");
}

// Flips the lowest and the highest bit of each byte. For the portable box's 45-byte payload that
// gives 90 cases, each re-encoded as valid base64.
TEST_P(SecretBoxTest, EveryChangedPayloadByteIsRejected) {
  auto stored = Protected("secret passphrase");
  auto payload = Payload(stored);
  for (size_t i = 0; i < payload.size(); ++i) {
    for (uint8_t flip : {0x01, 0x80}) {
      auto changed = payload;
      changed[i] ^= flip;
      ExpectRejected(Marked(changed), "byte " + std::to_string(i) + " xor " + std::to_string(flip));
    }
  }
}

// Works on the text rather than the bytes. 'Z' becomes 'a' and '/' wraps to 'A'. A neighbour
// differs only in its lowest bit, which can fall in bits that the last group leaves unused, so
// rejecting it requires strict decoding.
TEST_P(SecretBoxTest, EveryChangedPayloadCharacterIsRejected) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  auto stored = Protected("secret passphrase");
  for (size_t i = kProtectedMarker.size(); i < stored.size(); ++i) {
    auto changed = stored;
    auto at = alphabet.find(stored[i]);
    // A padding '=' becomes a digit, a digit its neighbour in the alphabet.
    changed[i] = at == std::string::npos ? 'A' : alphabet[(at + 1) % alphabet.size()];
    ExpectRejected(changed, "character " + std::to_string(i));
  }
}

TEST_P(SecretBoxTest, TruncatedValuesAreRejected) {
  auto stored = Protected("secret passphrase");
  for (size_t length = 0; length < stored.size(); ++length) {
    auto cut = stored.substr(0, length);
    // Cuts shorter than the marker are plain values.
    if (!IsProtected(cut)) continue;  // a cut marker is a plain value, covered below
    ExpectRejected(cut, "text cut to " + std::to_string(length));
  }
  // Cuts the decoded bytes instead and re-encodes them, so each value is well-formed base64 that
  // is simply too short. Length 0 gives the marker alone.
  auto payload = Payload(stored);
  for (size_t length = 0; length < payload.size(); ++length) {
    ExpectRejected(Marked(std::span(payload).first(length)), "payload cut to " + std::to_string(length));
  }
}

// Each case is built from a real stored value, so only the named defect makes it invalid.
TEST_P(SecretBoxTest, MalformedValuesAreRejected) {
  auto stored = Protected("secret passphrase");
  auto payload = stored.substr(kProtectedMarker.size());
  std::string marker(kProtectedMarker);
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"marker alone", marker},
      {"not base64", marker + "!!!!"},
      {"space inside", marker + payload.substr(0, 8) + " " + payload.substr(8)},
      {"line break after", marker + payload + "\r\n"},
      {"one character more", marker + payload + "A"},
      {"one group more", marker + payload + "AAAA"},
      {"payload doubled", stored + payload},
      {"marker twice", marker + stored},
      {"short random payload", marker + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
  };
  for (const auto& c : cases) ExpectRejected(c.stored, c.name);
}

// Near-misses of a marked value (another case, a missing character, a leading blank), an embedded
// NUL and long text must all count as plain.
TEST_P(SecretBoxTest, PlainValuesComeBackUnchanged) {
  const std::string plain_values[] = {
      "",
      "plain passphrase",
      "@sbx1",
      "@SBX1:QUJD",
      " @sbx1:QUJD",
      std::string("a\0b", 3),
      std::string(2047, 'k'),
  };
  for (const auto& plain : plain_values) {
    EXPECT_FALSE(IsProtected(plain)) << plain;
    EXPECT_EQ(RevealStored(*box_, plain), plain);
    // RevealStored passes plain values through, but Unprotect accepts only marked ones.
    EXPECT_EQ(box_->Unprotect(plain), std::nullopt) << "only a marked value can be unprotected: " << plain;
  }
}

// Names each instance after BoxKind::name, giving test names such as RoundTrips/Gcrypt.
INSTANTIATE_TEST_SUITE_P(Boxes, SecretBoxTest, testing::ValuesIn(AllBoxKinds()),
                         [](const testing::TestParamInfo<BoxKind>& info) { return info.param.name; });

#ifdef _WIN32
// Values stored by earlier builds end in the SHA-256 of the DPAPI blob before them: they must still open.
TEST(DpapiSecretBoxTest, PayloadEndsInTheSha256OfTheBlob) {
  DpapiSecretBox box;
  auto stored = box.Protect("12345678");
  ASSERT_TRUE(stored.has_value());
  std::vector<uint8_t> payload = Payload(*stored);
  // At least one byte must come before the 32-byte digest, which also keeps the size - 32 below
  // from wrapping around.
  ASSERT_GT(payload.size(), 32u);
  // Initialises gcrypt before gcry_md_hash_buffer is used, because the Windows build does not
  // otherwise load it here.
  EnsureGcrypt();
  std::vector<uint8_t> digest(32);
  gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), payload.data(), payload.size() - 32);
  // Hashes every byte except the last 32 and compares the result with those last 32 bytes.
  EXPECT_EQ(std::vector<uint8_t>(payload.end() - 32, payload.end()), digest);
}

// The idle program holds no protection library: the box lets go of it once unused for the idle time, counted
// from the last look that saw a use, and takes it again for the next use.
TEST(DpapiSecretBoxTest, LetsGoOfTheSystemLibraryWhenIdleAndTakesItAgain) {
  DpapiSecretBox box;
  EXPECT_FALSE(box.Holding());
  box.ReleaseIdle(0);
  auto stored = box.Protect("12345678");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(box.Holding());
  constexpr uint64_t kStart = 5000;
  // Record the use: the idle count starts at 5000.
  box.ReleaseIdle(kStart);  // sees the use
  // One millisecond short of the idle time, so the library must still be held.
  box.ReleaseIdle(kStart + kSecretIdleReleaseMs - 1);
  EXPECT_TRUE(box.Holding());
  EXPECT_EQ(box.Unprotect(*stored), "12345678");
  // This look sees the Unprotect call above, so the count restarts at kStart +
  // kSecretIdleReleaseMs instead of releasing.
  box.ReleaseIdle(kStart + kSecretIdleReleaseMs);  // sees that use: the idle time starts again
  EXPECT_TRUE(box.Holding());
  box.ReleaseIdle(kStart + 2 * kSecretIdleReleaseMs - 1);
  EXPECT_TRUE(box.Holding());
  // Exactly one idle time after the look that last saw a use, so the library is released here. A
  // release therefore happens once the elapsed time reaches the idle time, not only after it is
  // exceeded.
  box.ReleaseIdle(kStart + 2 * kSecretIdleReleaseMs);
  EXPECT_FALSE(box.Holding());
  // The next use takes the library again without failing.
  EXPECT_EQ(box.Unprotect(*stored), "12345678");
  EXPECT_TRUE(box.Holding());
  EXPECT_EQ(box.Unprotect(*box.Protect("")), "");
}
#endif

// The portable box and its key file.
class GcryptSecretBoxTest : public testing::Test {
 protected:
  test::TempDir dir_;
  // Only a path: no test in this suite creates the file beforehand.
  fs::path key_file_ = dir_.path() / "secret.key";
};

TEST_F(GcryptSecretBoxTest, PayloadIsNonceCiphertextAndTag) {
  GcryptSecretBox box(key_file_);
  auto stored = box.Protect("12345");
  ASSERT_TRUE(stored.has_value());
  // 12 bytes of nonce, then ciphertext as long as the 5-character text, then a 16-byte tag: 33
  // bytes in all.
  EXPECT_EQ(Payload(*stored).size(), 12u + 5u + 16u);
}

TEST_F(GcryptSecretBoxTest, KeyLastsAcrossBoxes) {
  auto stored = GcryptSecretBox(key_file_).Protect("kept");
  ASSERT_TRUE(stored.has_value());
  // The first box wrote a 32-byte key, and the second box must read that key rather than make a
  // new one.
  EXPECT_EQ(ReadFile(key_file_).size(), 32u);
  EXPECT_EQ(GcryptSecretBox(key_file_).Unprotect(*stored), "kept");
}

TEST_F(GcryptSecretBoxTest, ValueFromAnotherKeyIsForeign) {
  GcryptSecretBox ours(key_file_);
  GcryptSecretBox theirs(dir_.path() / "other.key");
  auto their_value = theirs.Protect("their secret");
  ASSERT_TRUE(their_value.has_value());
  // Makes sure our own key exists, so the refusal below comes from a wrong key and not from a
  // missing one.
  ASSERT_TRUE(ours.Protect("our secret").has_value());
  EXPECT_EQ(ours.Unprotect(*their_value), std::nullopt);
  EXPECT_EQ(RevealStored(ours, *their_value), "");
}

TEST_F(GcryptSecretBoxTest, UnprotectNeverCreatesAKey) {
  auto foreign = GcryptSecretBox(dir_.path() / "other.key").Protect("their secret");
  ASSERT_TRUE(foreign.has_value());
  GcryptSecretBox box(dir_.path() / "sub" / "secret.key");
  EXPECT_EQ(box.Unprotect(*foreign), std::nullopt);
  EXPECT_EQ(RevealStored(box, *foreign), "");
  // The folder of the missing key must not be created either, since Unprotect may only read a key.
  EXPECT_FALSE(fs::exists(dir_.path() / "sub"));
}

TEST_F(GcryptSecretBoxTest, BrokenKeyFileIsNeverReplaced) {
  auto made_before = GcryptSecretBox(key_file_).Protect("secret");
  ASSERT_TRUE(made_before.has_value());
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte short", std::string(31, 'k')},
      {"one byte long", std::string(33, 'k')},
      {"twice the size", std::string(64, 'k')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the key made above before each box is built.
    dir_.Write("secret.key", c.contents);
    GcryptSecretBox box(key_file_);
    EXPECT_EQ(box.Protect("new secret"), std::nullopt);
    EXPECT_EQ(box.Unprotect(*made_before), std::nullopt);
    EXPECT_EQ(RevealStored(box, *made_before), "");
    // The broken contents are left exactly as they were.
    EXPECT_EQ(ReadFile(key_file_), c.contents);
  }
}

TEST_F(GcryptSecretBoxTest, KeyPathThatIsAFolderFails) {
  fs::create_directory(key_file_);
  GcryptSecretBox box(key_file_);
  EXPECT_EQ(box.Protect("secret"), std::nullopt);
  // The folder is neither removed nor replaced.
  EXPECT_TRUE(fs::is_directory(key_file_));
}

TEST_F(GcryptSecretBoxTest, NoKeyPathMeansNoProtection) {
  // An empty path, as DefaultSecretKeyPath returns when neither variable is set.
  GcryptSecretBox box{fs::path()};
  EXPECT_EQ(box.Protect("secret"), std::nullopt);
}

#ifndef _WIN32
TEST_F(GcryptSecretBoxTest, KeyFileAndNewFoldersArePrivate) {
  auto key_file = dir_.path() / "config" / "wlanutility" / "secret.key";
  // Gives the existing folder group bits, so the test can tell new folders, which must be
  // owner-only, from old ones.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_TRUE(GcryptSecretBox(key_file).Protect("secret").has_value());
  EXPECT_EQ(fs::status(key_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(key_file.parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir_.path() / "config").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir_.path()).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
      << "a folder that existed before is left as it was";
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(key_file.parent_path())) left.push_back(entry.path());
  // The key's folder must hold nothing but the key file.
  EXPECT_EQ(left, std::vector<fs::path>{key_file}) << "no temporary file is left behind";
}
#endif

TEST_F(GcryptSecretBoxTest, ConcurrentFirstUseAgreesOnOneKey) {
  // Both boxes find no key and race to create it; each value must open with whatever key won.
  constexpr int kBoxes = 4;
  // The vector is sized before any thread starts, so each thread writes its own slot without
  // reallocation.
  std::vector<std::optional<std::string>> values(kBoxes);
  std::vector<std::thread> threads;
  for (int i = 0; i < kBoxes; ++i) {
    threads.emplace_back(
        [&, i] { values[i] = GcryptSecretBox(key_file_).Protect("secret " + std::to_string(i)); });
  }
  // Uses a fresh box, so every value must open with the key file that ended up on disk.
  for (auto& thread : threads) thread.join();
  GcryptSecretBox box(key_file_);
  for (int i = 0; i < kBoxes; ++i) {
    ASSERT_TRUE(values[i].has_value()) << i;
    EXPECT_EQ(box.Unprotect(*values[i]), "secret " + std::to_string(i));
  }
}

// Environment variables changed for one test and put back afterwards.
class ScopedEnv {
 public:
  // Restores in reverse order, so if a name was set twice, the original value saved first is the
  // one put back last.
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Put(it->first, it->second);
  }
  void Set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    // An unset variable is saved as nullopt, so restoring it removes it again instead of setting
    // it empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Put(name, value);
  }

 private:
  static void Put(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // On Windows, _putenv_s with an empty value removes the variable.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
#endif
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultSecretKeyPathTest, FollowsTheXdgRules) {
  test::TempDir dir;  // only for absolute paths on either system
  const fs::path home = dir.path() / "home";
  const fs::path xdg = dir.path() / "xdg";
  const fs::path tail = fs::path("wlanutility") / "secret.key";
  struct Case {
    const char* name;
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    fs::path expected;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME wins", xdg.string(), home.string(), xdg / tail},
      {"relative XDG_CONFIG_HOME is ignored", "relative/config", home.string(), home / ".config" / tail},
      {"HOME alone", std::nullopt, home.string(), home / ".config" / tail},
      {"neither", std::nullopt, std::nullopt, fs::path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scoped to one case, so both variables are restored before the next case sets them.
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", c.xdg_config_home);
    env.Set("HOME", c.home);
    // The last case's empty path is the one that GcryptSecretBox treats as no protection.
    EXPECT_EQ(DefaultSecretKeyPath(), c.expected);
  }
}

}  // namespace
}  // namespace wlan
