// What the station offers the simulated access point for EAP, made from the program's configuration record
// and the files it names, and what the access point answers. Pure: files come through a reader.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "security/dot1x_abi.h"

namespace wlan::dot1x {

// The password the export calls protect a private key with; the program puts the same in the TLS record.
inline constexpr std::string_view kExportPassword = "Torqa";

struct EapOffer {
  std::string method;          // as the record names it: "TLS", "PEAP"
  std::string identity;        // PEAP: the inner identity when the record has one
  std::string password;        // PEAP only
  std::string client_subject;  // TLS: name of the client certificate whose private key could be opened
  std::string ca_subject;      // name of the trusted root certificate, when its file could be read
  bool validate = true;        // the server's certificate must come from that root

  // "name=value" lines, the payload of WLAN_SIM_OID_EAP_CREDENTIALS.
  std::string Text() const;
};

// The whole file, or empty when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
std::optional<std::string> ReadSmallFile(const std::string& path);

EapOffer OfferFromConfig(const Dot1xConfig& config, const FileReader& read);

enum class EapStatus : uint32_t { kPending = 0, kSuccess = 1, kFailure = 2 };

struct EapVerdict {
  EapStatus status = EapStatus::kPending;
  std::vector<uint8_t> key_material;
  std::string reason;
};

// Payload of WLAN_SIM_OID_EAP_RESULT: status, key length, key, reason text. Empty when malformed.
std::optional<EapVerdict> ParseEapVerdict(std::span<const uint8_t> payload);

}  // namespace wlan::dot1x
