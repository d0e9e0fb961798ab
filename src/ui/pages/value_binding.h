// One stored number as a page edits it: the member its control exchanges and the value's two forms. A page
// lists its bindings once; loading from the live record or from a record, and saving into a record, are loops
// over that list.
#pragma once

#include <span>

#include "store/profile_settings.h"
#include "store/profile_store.h"
#include "store/value_schema.h"

namespace wlan {

struct ValueBinding {
  IntegerValue value;
  int* member;
  // The stored value as the control shows it (a list position, a repaired number), and back.
  int (*shown)(int stored);
  int (*stored)(int shown);

  int Stored() const { return stored(*member); }
};

// A number as the range takes it: what a binding of a plain number shows and stores.
template <const ValueRange& range>
int RepairedBy(int value) {
  return range.Repaired(value);
}

// From the live record of the operating mode.
void LoadBindings(std::span<const ValueBinding> bindings, const ProfileStore& store);
// From a record; a value profiles do not keep leaves its member as it is.
void LoadBindings(std::span<const ValueBinding> bindings, const ProfileSettings& record);
// Into a record, the values profiles keep.
void SaveBindings(std::span<const ValueBinding> bindings, ProfileSettings& record);

}  // namespace wlan
