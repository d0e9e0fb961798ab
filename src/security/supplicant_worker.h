// The one background thread: 802.1X authentication and WPA/WPA2 key negotiation through the 802.1X library
// while the live settings ask for them, starting over whenever the link is lost.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adapter/adapter_access.h"
#include "security/dot1x_library.h"

namespace wlan {

// From the configuration file (FallbackPassphrase, PrivateKeyPassword).
struct WorkerSettings {
  // Used when the stored passphrase is not 8 to 63 characters long.
  std::string fallback_passphrase = "90817263";
  // The password of the exported private-key file, handed to EAP-TLS.
  std::string private_key_password = "Torqa";
};

struct WorkerHooks {
  // Makes the program's folder the current one: the certificate export writes its files there.
  std::function<void()> enter_program_directory;
  // A plain message box with an OK button, shown from the worker thread.
  std::function<void(const std::string&)> show_message;
  // A file the certificate export wrote into the program's folder: made readable by the user alone, and
  // removed once the library has read it.
  std::function<void(const std::string&)> restrict_file;
  std::function<void(const std::string&)> remove_file;
};

// The exported private key of the personal certificate, which exists only around the call that reads it.
inline constexpr char kPrivateKeyFile[] = "Kavrin_key.pem";

inline constexpr char kExportKeyMessage[] =
    "Can not Export Private Key!! Please make the private key of this certifacate EXPORTABLE!";
inline constexpr int kLinkWaits = 50;
inline constexpr uint32_t kLinkWaitMs = 100;
inline constexpr int kEapRunCalls = 402;
// The shortest time one step of the 802.1X library (an EAP run call, a key negotiation step) takes: a step
// that comes back sooner is waited out (to within the clock's step), so that no state of the worker's loop
// retries much faster than ten times a second, whatever the library or the adapter answer.
inline constexpr uint32_t kMinStepMs = 100;
inline constexpr size_t kPmkCacheEntries = 16;
inline constexpr size_t kAssociationInfoSize = 1000;
// Room the read-element callback may fill: id, length, a body of up to 255 bytes and a zero byte.
inline constexpr size_t kElementOutSize = 258;

class SupplicantWorker : public SupplicantControl {
 public:
  SupplicantWorker(AdapterAccess& access, const Dot1xLibrary* dot1x, WorkerHooks hooks,
                   WorkerSettings settings = {});
  ~SupplicantWorker() override;
  SupplicantWorker(const SupplicantWorker&) = delete;
  SupplicantWorker& operator=(const SupplicantWorker&) = delete;

  void StartSupplicantWorker() override;
  void StopSupplicantWorker() override;
  bool Running() const { return running_.load(); }

  // The key context callbacks: the library calls them on the worker thread.
  void InstallKey(const uint8_t* rsc, const uint8_t* key, int32_t length, int32_t index, int32_t kind);
  int32_t ReadElement(int32_t element_id, uint8_t* out);

 private:
  enum class Run { kDynamicWep, kWpaEap, kWpaPsk, kWpa2Eap, kWpa2Psk };
  struct LiveValues {
    std::string ssid;
    int authentication_mode = -1;
    int protocol = -1;
    std::string cert_subject, cert_issuer, username, password, passphrase;
    int validate_server_certificate = -1;
  };
  using Bssid = std::array<uint8_t, 6>;
  using KeyMaterial = std::array<uint8_t, kEapKeyMaterialSize>;

  void ThreadProc();
  void RunLoop(Run run, const LiveValues& live, bool tls, const std::string& passphrase, int format,
               const std::array<uint8_t, 32>& psk);
  void Rejoin();
  bool Associated();
  // Sleeps what is left of kMinStepMs since started, unless that is less than the clock's step.
  void PaceStep(uint64_t started);
  bool PrepareCertificates(const LiveValues& live, bool tls);
  void DiscardPrivateKey();
  void FillConfig(Dot1xConfig& config, const LiveValues& live, bool tls) const;
  void DetectCiphers(Dot1xKeyContext& context, bool rsn);
  void PmkCacheStep(const Bssid& bssid, KeyMaterial& key);

  AdapterAccess& a_;
  const Dot1xLibrary* dot1x_;
  WorkerHooks hooks_;
  WorkerSettings settings_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  bool zero_config_stopped_ = false;
  // State of the current run, touched by the worker thread only.
  bool dynamic_wep_ = false;
  bool private_key_exported_ = false;
  std::vector<std::pair<Bssid, KeyMaterial>> pmk_cache_;
};

}  // namespace wlan
