// The version information page: the adapter driver's version, the utility's version, the adapter's MAC
// address and the maker's links.
#pragma once

#include <cstdint>
#include <string>

#include "resources/resource_ids.h"
#include "resources/version_template.h"
#include "ui/pages/program_page.h"

namespace wlan {

// The driver version text of a packed version: "a.b.c.d" from the bytes most significant first, of the third
// only its low four bits (as the product always showed it); the library's -1 gives unknown_text.
std::string DriverVersionText(uint32_t packed, const std::string& unknown_text);

class CAbout : public CProgramPage {
 public:
  explicit CAbout(AppContext& context);

  bool OnInitDialog() override;
  bool OnSetActive() override;

  const std::string& DriverVersion() const { return driver_version_; }

 private:
  // Reads the driver version and the MAC address from the adapter and shows them.
  void ReadAdapterValues();
  void OpenLink(int id);

  std::string utility_version_;
  std::string driver_version_;
  // The last read found no adapter: the next activation reads again.
  bool read_failed_ = false;
  // The dialog has just read them: its first activation does not read again.
  bool just_read_ = false;
};

}  // namespace wlan
