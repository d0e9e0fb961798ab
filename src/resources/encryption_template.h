// The template of the Encryption page (dialog 131).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate EncryptionTemplate();

}  // namespace wlan
