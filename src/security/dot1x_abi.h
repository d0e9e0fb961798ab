/* The 802.1X library's C interface, as the program calls it. The stand-in library in sim/ is built from this
 * same header. The i686 layouts are the contract; on a 64-bit build the two callback slots of the key context
 * widen, since both sides are built from this header. */
#ifndef WLAN_DOT1X_ABI_H
#define WLAN_DOT1X_ABI_H

#include <stddef.h>
#include <stdint.h>

#include "adapter/adapter_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kCertRows = 250,
  kCertRowSize = 1024,
  kCertIssuerOffset = 512,
  kCertTextSize = 256,
  kSubjectAltNameSize = 100,
  kEapKeyMaterialSize = 128,
  kPmkSize = 32,
  kPmkidSize = 16,
  kDot1xConfigSize = 5316
};

/* Cipher codes of the key context. */
enum { kCipherNone = 1, kCipherWep40 = 2, kCipherWep104 = 4, kCipherTkip = 8, kCipherCcmp = 16 };
/* Kinds of key handed to the install-key callback. */
enum { kKeyKindPairwise = 0, kKeyKindGroup = 1 };

/* Called by the library on the thread that runs the handshakes. rsc is 8 bytes or null. */
typedef void(WLAN_CDECL* Dot1xInstallKeyFn)(const uint8_t* rsc, const uint8_t* key, int32_t length,
                                            int32_t index, int32_t kind);
/* Copies the association request's element of the given id (id, length, body, then a zero byte). */
typedef int32_t(WLAN_CDECL* Dot1xReadElementFn)(int32_t element_id, uint8_t* out);

#pragma pack(push, 1)

/* The configuration record of one EAP authentication; texts zero-ended, every other byte zero. */
typedef struct Dot1xConfig {
  char identity[256];           /* 0x000 */
  char password[255];           /* 0x100 */
  char ca_file[512];            /* 0x1FF */
  char client_cert_file[512];   /* 0x3FF */
  char reserved_file1[512];     /* 0x5FF */
  char reserved_file2[512];     /* 0x7FF */
  char private_key_file[512];   /* 0x9FF */
  char eap_type[100];           /* 0xBFF */
  char method[37];              /* 0xC63 */
  uint32_t fragment_size;       /* 0xC88 */
  char random_file[1536];       /* 0xC8C */
  char inner_method[50];        /* 0x128C */
  char inner_identity[517];     /* 0x12BE */
  uint8_t validate_server_cert; /* 0x14C3 */
} Dot1xConfig;

/* What the library needs to run the key handshakes and install their keys. */
typedef struct Dot1xKeyContext {
  uint8_t own_mac[6];              /* 0x000 */
  uint8_t pmk[32];                 /* 0x006 */
  uint8_t eap_key_material[128];   /* 0x026 */
  uint8_t fixed_value[16];         /* 0x0A6 */
  uint8_t reserved1[226];          /* 0x0B6 */
  uint32_t zero;                   /* 0x198 */
  uint8_t reserved2[12];           /* 0x19C */
  uint32_t pairwise_cipher;        /* 0x1A8 */
  uint32_t group_cipher;           /* 0x1AC */
  uint8_t reserved3[4];            /* 0x1B0 */
  Dot1xInstallKeyFn install_key;   /* 0x1B4 */
  Dot1xReadElementFn read_element; /* 0x1B8 */
} Dot1xKeyContext;

#pragma pack(pop)

#define WLAN_DOT1X_EXPORTS(X)                                                                             \
  X(int32_t, getMyCertList, (uint8_t * rows))                                                             \
  X(int32_t, getROOTCertList, (uint8_t * rows))                                                           \
  X(int32_t, getMyCertSubjectAltName, (const char* subject, const char* issuer, char* out))               \
  X(int32_t, genMyCertFile, (const uint16_t* subject, const uint16_t* issuer))                            \
  X(int32_t, genROOTCertFile, (const uint16_t* subject, const uint16_t* issuer))                          \
  X(int32_t, genMySSLFile, (void))                                                                        \
  X(int32_t, genROOTSSLFile, (void))                                                                      \
  X(int32_t, do_eapol_init,                                                                               \
    (AdapterHandle * h, int32_t reserved, const uint8_t* own_mac, const uint8_t* bssid,                   \
     Dot1xConfig* config))                                                                                \
  X(int32_t, do_eapol_run, (void))                                                                        \
  X(int32_t, do_eapol_halt, (void))                                                                       \
  X(int32_t, Get_EAP_Derived_Key, (uint8_t * out))                                                        \
  X(int32_t, Get_PSK_Key_32byte,                                                                          \
    (const char* passphrase, const uint8_t* ssid, int32_t ssid_length, int32_t iterations, uint8_t* out,  \
     int32_t out_length))                                                                                 \
  X(int32_t, Get_PMKID, (const uint8_t* pmk, const uint8_t* bssid, const uint8_t* own_mac, uint8_t* out)) \
  X(int32_t, do_key_negotiation_init, (AdapterHandle * h, Dot1xKeyContext * context))                     \
  X(int32_t, do_key_negotiation_run, (Dot1xKeyContext * context))                                         \
  X(int32_t, do_eapol_start, (const uint8_t* bssid, const uint8_t* own_mac))                              \
  X(int32_t, Shutdown_Dot1x_Module, (void))

WLAN_DOT1X_EXPORTS(WLAN_DECLARE_FUNCTION_TYPE)

#ifdef __cplusplus
}

static_assert(sizeof(Dot1xConfig) == kDot1xConfigSize, "the configuration record is 5316 bytes");
static_assert(offsetof(Dot1xConfig, password) == 0x100 && offsetof(Dot1xConfig, ca_file) == 0x1FF &&
                  offsetof(Dot1xConfig, client_cert_file) == 0x3FF &&
                  offsetof(Dot1xConfig, private_key_file) == 0x9FF &&
                  offsetof(Dot1xConfig, eap_type) == 0xBFF && offsetof(Dot1xConfig, method) == 0xC63 &&
                  offsetof(Dot1xConfig, fragment_size) == 0xC88 &&
                  offsetof(Dot1xConfig, random_file) == 0xC8C &&
                  offsetof(Dot1xConfig, inner_method) == 0x128C &&
                  offsetof(Dot1xConfig, inner_identity) == 0x12BE &&
                  offsetof(Dot1xConfig, validate_server_cert) == 0x14C3,
              "Dot1xConfig layout");
static_assert(offsetof(Dot1xKeyContext, pmk) == 0x006 &&
                  offsetof(Dot1xKeyContext, eap_key_material) == 0x026 &&
                  offsetof(Dot1xKeyContext, fixed_value) == 0x0A6 &&
                  offsetof(Dot1xKeyContext, zero) == 0x198 &&
                  offsetof(Dot1xKeyContext, pairwise_cipher) == 0x1A8 &&
                  offsetof(Dot1xKeyContext, group_cipher) == 0x1AC &&
                  offsetof(Dot1xKeyContext, install_key) == 0x1B4 &&
                  offsetof(Dot1xKeyContext, read_element) == 0x1B4 + sizeof(Dot1xInstallKeyFn),
              "Dot1xKeyContext layout");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(Dot1xKeyContext) == 444 && offsetof(Dot1xKeyContext, read_element) == 0x1B8,
              "the i686 key context is 444 bytes");
#endif
#endif

#endif
