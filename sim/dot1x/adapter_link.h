// The adapter stand-in, linked directly so that this library talks to the very instance the program loaded:
// its private identifiers carry EAPOL frames, the EAP decision and the certificate stores, and its clock
// paces every wait here.
#pragma once

#ifdef _WIN32
#define WLAN_SIM_EXPORT __declspec(dllimport)
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim_control.h"

extern "C" {
#define WLAN_DECLARE_IMPORT(ret, name, params) WLAN_SIM_EXPORT ret WLAN_CDECL name params;
WLAN_ADAPTER_EXPORTS(WLAN_DECLARE_IMPORT)
#undef WLAN_DECLARE_IMPORT
}

namespace wlan::dot1x {

// ReadOid of a length-prefixed payload into out. The result of ReadOid (0 with a payload, 1 for nothing yet
// where the identifier knows that, -1 on failure); a payload larger than the first buffer is read again into
// one of the size it asked for, up to max_size, only where retry allows it (reading may consume).
int32_t ReadPayload(AdapterHandle* h, uint32_t oid, std::vector<uint8_t>& out, size_t first_size,
                    size_t max_size, bool retry);
int32_t WritePayload(AdapterHandle* h, uint32_t oid, std::span<const uint8_t> payload);

}  // namespace wlan::dot1x
