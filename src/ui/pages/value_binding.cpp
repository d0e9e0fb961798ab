/*
 * Copies bound values between page members and either the live store or a profile record. Each
 * binding's shown conversion turns a stored value into the member, and Stored gives back the value
 * saved. Record loads and saves skip values with no integer field in ProfileSettings.
 */
#include "ui/pages/value_binding.h"

namespace wlan {

void LoadBindings(std::span<const ValueBinding> bindings, const ProfileStore& store) {
  for (const ValueBinding& binding : bindings) *binding.member = binding.shown(store.ReadLive(binding.value));
}

void LoadBindings(std::span<const ValueBinding> bindings, const ProfileSettings& record) {
  for (const ValueBinding& binding : bindings) {
    if (int32_t ProfileSettings::*field = Describe(binding.value).integer)
      *binding.member = binding.shown(record.*field);
  }
}

void SaveBindings(std::span<const ValueBinding> bindings, ProfileSettings& record) {
  for (const ValueBinding& binding : bindings) {
    if (int32_t ProfileSettings::*field = Describe(binding.value).integer) record.*field = binding.Stored();
  }
}

}  // namespace wlan
