#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace wlan {
namespace {

HKEY RootHandle(Win32Root root) {
  return root == Win32Root::kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

class KeyHandle {
 public:
  KeyHandle() = default;
  KeyHandle(KeyHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  KeyHandle& operator=(KeyHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~KeyHandle() { Close(); }
  HKEY* out() { return &handle_; }
  HKEY get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void Close() {
    if (handle_) RegCloseKey(handle_);
    handle_ = nullptr;
  }
  HKEY handle_ = nullptr;
};

using Base = std::optional<std::vector<std::string>>;

bool HasNul(std::string_view s) {
  return s.find('\0') != std::string_view::npos;
}

std::optional<std::vector<std::string>> BaseParts(std::string_view base) {
  auto parts = ParseKeyPath(base);
  if (!parts) return std::nullopt;
  return std::vector<std::string>(parts->begin(), parts->end());
}

// Wine's A-functions refuse paths of more than about 260 characters; below this length (in bytes, so never
// more characters) a path is opened in one call.
constexpr size_t kOneCallPath = 200;

// Opens (or creates) the key, every name held to the registry's limits first: a short path in one call (each
// component opened and closed on its own was two system round trips, which a walk of the profile list pays
// for each profile), a long one a component at a time. With drop_last = 1 it opens the parent of the key.
KeyHandle Walk(HKEY root, const Base& base, std::string_view key, REGSAM access, bool create,
               size_t drop_last = 0) {
  if (!base) return {};
  auto parts = ParseKeyPath(key, base->size());
  if (!parts || base->size() + parts->size() < drop_last) return {};
  std::vector<std::string> names(*base);
  names.insert(names.end(), parts->begin(), parts->end());
  names.resize(names.size() - drop_last);

  KeyHandle current;
  if (names.empty()) {
    if (RegOpenKeyExA(root, nullptr, 0, access, current.out()) != ERROR_SUCCESS) return {};
    return current;
  }
  std::string path;
  for (const std::string& name : names) path.append(path.empty() ? "" : "\\").append(name);
  if (path.size() <= kOneCallPath) {
    LONG rc = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                       nullptr, current.out(), nullptr)
                     : RegOpenKeyExA(root, path.c_str(), 0, access, current.out());
    if (rc != ERROR_SUCCESS) return {};
    return current;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    REGSAM want = last ? access : create ? KEY_CREATE_SUB_KEY : KEY_ENUMERATE_SUB_KEYS;
    HKEY parent = current ? current.get() : root;
    KeyHandle next;
    LONG rc = create ? RegCreateKeyExA(parent, names[i].c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, want,
                                       nullptr, next.out(), nullptr)
                     : RegOpenKeyExA(parent, names[i].c_str(), 0, want, next.out());
    if (rc != ERROR_SUCCESS) return {};
    current = std::move(next);
  }
  return current;
}

// The value read into a first buffer that holds most values whole: one call where asking for the size first
// took two. A value that outgrows the buffer is asked again.
LONG QueryOpen(HKEY handle, const std::string& name, std::optional<RegValue>& out) {
  constexpr size_t kFirstRead = 256;
  RegValue value;
  value.data.resize(kFirstRead);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(value.data.size());
    LONG rc = RegQueryValueExA(handle, name.c_str(), nullptr, &type, value.data.data(), &size);
    if (rc == ERROR_MORE_DATA) {
      value.data.resize(std::max<size_t>(size, value.data.size() * 2));
      continue;
    }
    if (rc != ERROR_SUCCESS) return rc;
    value.type = type;
    value.data.resize(size);
    out = std::move(value);
    return rc;
  }
  return ERROR_MORE_DATA;
}

// Names of subkeys (values == false) or of values, in the order the registry enumerates them.
std::vector<std::string> Enumerate(HKEY root, const Base& base, std::string_view key, bool values) {
  std::vector<std::string> names;
  KeyHandle handle = Walk(root, base, key, KEY_READ, false);
  if (!handle) return names;
  DWORD max_subkey = 0;
  DWORD max_value = 0;
  RegQueryInfoKeyA(handle.get(), nullptr, nullptr, nullptr, nullptr, &max_subkey, nullptr, nullptr,
                   &max_value, nullptr, nullptr, nullptr);
  // The lengths are counted in UTF-16 units; a narrow name may need more bytes, hence the growth below.
  constexpr size_t kGiveUp = 1 << 20;
  std::vector<char> buffer(std::max<size_t>(values ? max_value : max_subkey, values ? 16383 : 255) + 1);
  for (DWORD index = 0;;) {
    DWORD length = static_cast<DWORD>(buffer.size());
    LONG rc =
        values
            ? RegEnumValueA(handle.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
            : RegEnumKeyExA(handle.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_MORE_DATA && buffer.size() < kGiveUp) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(buffer.data(), std::min<size_t>(length, buffer.size()));
    ++index;
  }
  return names;
}

}  // namespace

class OpenKeys {
 public:
  // Runs use on the key, kept from an earlier call or opened (with create, created) now, and gives back use's
  // result code; ERROR_FILE_NOT_FOUND when the key cannot be opened.
  template <typename Use>
  LONG With(HKEY root, const Base& base, std::string_view key, REGSAM access, bool create, Use use) {
    auto parts = ParseKeyPath(key);
    if (!parts) return ERROR_FILE_NOT_FOUND;
    std::string path;
    for (std::string_view part : *parts) path.append(part).push_back('\\');
    std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->access != access || !EqualsNoCase(entry->path, path)) continue;
      LONG rc = use(entry->handle.get());
      // Deleted behind our back (another program, or a key removed and made again): open it anew.
      if (rc == ERROR_KEY_DELETED) {
        entries_.erase(entry);
        break;
      }
      std::rotate(entry, entry + 1, entries_.end());
      return rc;
    }
    KeyHandle fresh = Walk(root, base, key, access, create);
    if (!fresh) return ERROR_FILE_NOT_FOUND;
    LONG rc = use(fresh.get());
    if (entries_.size() >= kKept) entries_.erase(entries_.begin());
    entries_.push_back(Entry{std::move(path), access, std::move(fresh)});
    return rc;
  }

  // Closes the kept keys at and below key.
  void Forget(std::string_view key) {
    auto parts = ParseKeyPath(key);
    std::string path;
    if (parts) {
      for (std::string_view part : *parts) path.append(part).push_back('\\');
    }
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& entry) {
      return entry.path.size() >= path.size() &&
             EqualsNoCase(std::string_view(entry.path).substr(0, path.size()), path);
    });
  }

 private:
  // The main loop's keys, the worker's, and every profile's (at most 100): a walk of the profile list, made on
  // every activation of the status page, then reads only values instead of opening and closing each key.
  static constexpr size_t kKept = 128;
  struct Entry {
    std::string path;  // components each ended by a backslash
    REGSAM access;
    KeyHandle handle;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;  // the most recently used last
};

Win32SettingsStore::Win32SettingsStore(std::string_view base)
    : Win32SettingsStore(Win32Root::kCurrentUser, base) {}

Win32SettingsStore::Win32SettingsStore(Win32Root root, std::string_view base)
    : root_(root), base_(BaseParts(base)), open_(std::make_unique<OpenKeys>()) {}

Win32SettingsStore::~Win32SettingsStore() = default;

std::optional<RegValue> Win32SettingsStore::ReadValue(std::string_view key, std::string_view name) const {
  if (HasNul(name)) return std::nullopt;
  std::optional<RegValue> value;
  std::string value_name(name);
  open_->With(RootHandle(root_), base_, key, KEY_QUERY_VALUE, false,
              [&](HKEY handle) { return QueryOpen(handle, value_name, value); });
  return value;
}

bool Win32SettingsStore::KeyExists(std::string_view key) const {
  return static_cast<bool>(Walk(RootHandle(root_), base_, key, KEY_READ, false));
}

std::vector<std::string> Win32SettingsStore::SubkeyNames(std::string_view key) const {
  return Enumerate(RootHandle(root_), base_, key, false);
}

std::vector<std::string> Win32SettingsStore::ValueNames(std::string_view key) const {
  return Enumerate(RootHandle(root_), base_, key, true);
}

bool Win32SettingsStore::WriteValue(std::string_view key, std::string_view name, const RegValue& value) {
  if (HasNul(name) || value.data.size() > MAXDWORD) return false;
  static const BYTE kNoData = 0;
  const BYTE* data = value.data.empty() ? &kNoData : value.data.data();
  std::string value_name(name);
  return open_->With(RootHandle(root_), base_, key, KEY_SET_VALUE, true, [&](HKEY handle) {
    return RegSetValueExA(handle, value_name.c_str(), 0, value.type, data,
                          static_cast<DWORD>(value.data.size()));
  }) == ERROR_SUCCESS;
}

bool Win32SettingsStore::CreateKey(std::string_view key) {
  return static_cast<bool>(Walk(RootHandle(root_), base_, key, KEY_READ, true));
}

bool Win32SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  if (HasNul(name)) return false;
  KeyHandle handle = Walk(RootHandle(root_), base_, key, KEY_SET_VALUE, false);
  if (!handle) return false;
  LONG rc = RegDeleteValueA(handle.get(), std::string(name).c_str());
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool Win32SettingsStore::DeleteKey(std::string_view key) {
  if (!base_) return false;
  auto parts = ParseKeyPath(key, base_->size());
  // The store's own root is not its to delete.
  if (!parts || parts->empty()) return false;
  KeyHandle parent = Walk(RootHandle(root_), base_, key, KEY_READ, false, 1);
  if (!parent) return false;
  open_->Forget(key);
  return RegDeleteKeyA(parent.get(), std::string(parts->back()).c_str()) == ERROR_SUCCESS;
}

Win32MachineRegistry::Win32MachineRegistry(std::string_view base)
    : base_(BaseParts(base)), open_(std::make_unique<OpenKeys>()) {}

Win32MachineRegistry::~Win32MachineRegistry() = default;

std::optional<RegValue> Win32MachineRegistry::ReadValue(std::string_view key, std::string_view name) const {
  if (HasNul(name)) return std::nullopt;
  std::optional<RegValue> value;
  std::string value_name(name);
  open_->With(HKEY_LOCAL_MACHINE, base_, key, KEY_QUERY_VALUE, false,
              [&](HKEY handle) { return QueryOpen(handle, value_name, value); });
  return value;
}

bool Win32MachineRegistry::KeyExists(std::string_view key) const {
  return static_cast<bool>(Walk(HKEY_LOCAL_MACHINE, base_, key, KEY_READ, false));
}

std::vector<std::string> Win32MachineRegistry::SubkeyNames(std::string_view key) const {
  return Enumerate(HKEY_LOCAL_MACHINE, base_, key, false);
}

std::vector<std::string> Win32MachineRegistry::ValueNames(std::string_view key) const {
  return Enumerate(HKEY_LOCAL_MACHINE, base_, key, true);
}

}  // namespace wlan
