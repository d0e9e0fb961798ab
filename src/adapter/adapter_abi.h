/* The adapter-control library's C interface, as the program calls it. The stand-in library in sim/ is built
 * from this same header. The i686 layouts are the contract; they are checked where the header is compiled. */
#ifndef WLAN_ADAPTER_ABI_H
#define WLAN_ADAPTER_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
/* Only 32-bit Windows names a calling convention here: there every function-pointer type below
   carries __cdecl so calls match the library's exports, and on other targets the macro expands to
   nothing. */
#define WLAN_CDECL __cdecl
#else
#define WLAN_CDECL
#endif

#pragma pack(push, 1)

/* Passed by address as the first argument of every adapter call. */
typedef struct AdapterHandle {
  /* One-byte packing keeps every field at the offset the static_asserts at the end check: handle
     at 0, first_name at 4 and second_name at 4 + 260 = 264. */
  int32_t handle; /* -1 while no adapter is open */
  char first_name[260];
  char second_name[260];
  /* Eight bytes hold a five-byte key, so library_word1 starts at 524 + 8 = 532, not 529. */
  char instance_key[8]; /* four characters and a terminator, e.g. "0007" */
  int32_t library_word1;
  /* These four bytes sit at 536 between the two library words, which puts library_word2 at 540 and
     the end of the struct at 544. */
  int32_t unused;
  int32_t library_word2;
} AdapterHandle;

/* One entry of the list CreateAllNICAdapterList fills; entries are packed back to back. */
typedef struct NICAdapterEntry {
  /* Entries follow one another without padding, so entry n starts at byte n * 525, and a list of
     kMaxNICAdapters entries fills 100 * 525 = 52500 bytes. */
  char first_name[260];
  char second_name[260];
  /* The key takes five bytes here against eight in AdapterHandle, so the entry ends at 520 + 5 =
     525. */
  char instance_key[5];
} NICAdapterEntry;

#pragma pack(pop)

/* These are sizes in bytes of the shared structures and of buffers the caller hands to the
   library, plus kMaxNICAdapters, which is an entry count. Only the first two are tied to a type,
   by the checks at the end of the header. */
enum {
  /* 4 + 260 + 260 + 8 + 3 * 4 = 544. */
  kAdapterHandleSize = 544,
  kNICAdapterEntrySize = 525,
  kMaxNICAdapters = 100,
  kScanResultBufferSize = 12004,
  kSSIDQueryBufferSize = 50,
  /* This is the same 16 as kRateSetBytes in the adapter access code. */
  kSupportedRateBytes = 16,
  kSupportChannelBufferSize = 100,
  /* 16 filter entries of 7 bytes each: the same 16 * 7 = 112 bytes as the span ApplyMACFilterList
     takes. */
  kMacFilterListSize = 112
};

/* Object identifiers of the messages the program exchanges with ReadOid / WriteOid. */
#define WLAN_OID_VENDOR_COMMAND 0xFF129901u
/* The u suffix makes each identifier an unsigned constant, so values above 0x7FFFFFFF reach the
   uint32_t oid parameter of ReadOid and WriteOid without a signed conversion. */
#define WLAN_OID_ADD_KEY 0xFF12FF1Du
#define WLAN_OID_ADD_WEP 0xFF12FF13u
#define WLAN_OID_PMKID 0xFF12FF23u
#define WLAN_OID_ASSOCIATION_INFORMATION 0x0D01011Fu

/* Every export: X(return type, name, parameter list). Queries return the value or -1, setters 0 on success.
 */
#define WLAN_ADAPTER_EXPORTS(X)                                                                     \
  X(int32_t, CreateAllNICAdapterList, (NICAdapterEntry * entries, int32_t capacity))                \
  X(int32_t, KvOpenAdapter, (AdapterHandle * h))                                                    \
  X(void, KvCloseAdapter, (AdapterHandle * h))                                                      \
  X(int32_t, QueryWL_IsWindows95, (void))                                                           \
  X(int32_t, QueryWL_IsWindows2000, (void))                                                         \
  X(int32_t, Query_FixWindisPnPBug, (void))                                                         \
  X(int32_t, KV_GetOSVersion, (void))                                                               \
  X(int32_t, QueryWL_ConnectState, (AdapterHandle * h))                                             \
  X(int32_t, QueryWL_NetworkType, (AdapterHandle * h))                                              \
  X(int32_t, QueryWL_Channel, (AdapterHandle * h))                                                  \
  X(int32_t, QueryWL_CurrentLinkSpeed, (AdapterHandle * h))                                         \
  X(int32_t, QueryWL_RSSI, (AdapterHandle * h))                                                     \
  X(int32_t, QueryWL_CommQuality, (AdapterHandle * h))                                              \
  X(int32_t, QueryWL_OperationMode_STA_AP, (AdapterHandle * h))                                     \
  X(int32_t, QueryWL_OperationRegionCode, (AdapterHandle * h))                                      \
  X(int32_t, QueryWL_PSMode, (AdapterHandle * h))                                                   \
  X(int32_t, QueryWL_FragmentationThreshold, (AdapterHandle * h))                                   \
  X(int32_t, QueryWL_RTS_CTS_Threshold, (AdapterHandle * h))                                        \
  X(int32_t, QueryWL_DriverVersion, (AdapterHandle * h))                                            \
  X(int32_t, QueryWL_SSID, (AdapterHandle * h, uint8_t * ssid))                                     \
  X(int32_t, QueryWL_BSSID, (AdapterHandle * h, uint8_t * bssid))                                   \
  X(int32_t, GetNICAdapterMAC, (AdapterHandle * h, uint8_t * mac))                                  \
  X(int32_t, QueryWL_SupportedRate, (AdapterHandle * h, uint8_t * rates))                           \
  X(int32_t, QueryWL_SupportChannel, (AdapterHandle * h, uint8_t * channels, int32_t * count))      \
  X(int32_t, GetTxRxFrameCount, (AdapterHandle * h, uint32_t * sent, uint32_t * received))          \
  X(int32_t, SetWL_NetworkType, (AdapterHandle * h, int32_t value))                                 \
  X(int32_t, SetWL_Channel, (AdapterHandle * h, int32_t value))                                     \
  X(int32_t, SetWL_AuthenticationMode, (AdapterHandle * h, int32_t value))                          \
  X(int32_t, SetWL_WEPStatus, (AdapterHandle * h, int32_t value))                                   \
  X(int32_t, SetWL_PSMode, (AdapterHandle * h, int32_t value))                                      \
  X(int32_t, SetWL_FragmentationThreshold, (AdapterHandle * h, int32_t value))                      \
  X(int32_t, SetWL_RTS_CTS_Threshold, (AdapterHandle * h, int32_t value))                           \
  X(int32_t, SetWL_PreambleMode, (AdapterHandle * h, int32_t value))                                \
  X(int32_t, SetWL_MultiDomainCapability, (AdapterHandle * h, int32_t value))                       \
  X(int32_t, SetWL_OperationRegionCode, (AdapterHandle * h, int32_t value))                         \
  X(int32_t, SetWL_KVWMMQosMode, (AdapterHandle * h, int32_t value))                                \
  X(int32_t, SetWLAP_TxPowerLevel, (AdapterHandle * h, int32_t value))                              \
  X(int32_t, SetWLAP_HideSSIDState, (AdapterHandle * h, int32_t value))                             \
  X(int32_t, SetWLAP_FilterMode, (AdapterHandle * h, int32_t value))                                \
  X(int32_t, SetWL_SSID, (AdapterHandle * h, const uint8_t* ssid, int32_t length))                  \
  X(int32_t, SetWL_DesiredRate, (AdapterHandle * h, const uint8_t* rates))                          \
  X(int32_t, SetWL_WriteKey,                                                                        \
    (AdapterHandle * h, int32_t index, int32_t length_class, int32_t transmit, const uint8_t* key)) \
  X(int32_t, SetWL_BSSID, (AdapterHandle * h, const uint8_t* bssid))                                \
  X(int32_t, SetWL_SupportChannel, (AdapterHandle * h, const uint8_t* channels, int32_t count))     \
  X(int32_t, SetWLAP_FilterList, (AdapterHandle * h, const uint8_t* list, int32_t length))          \
  X(int32_t, SetWL_RegionAndSupportChannel, (AdapterHandle * h, int32_t region))                    \
  X(int32_t, SetWL_KVRadioState, (AdapterHandle * h, int32_t on))                                   \
  X(int32_t, SetWL_KVUseKVXOidState, (AdapterHandle * h, int32_t mode))                             \
  X(int32_t, QueryWL_KVUseKVXOidState, (AdapterHandle * h))                                         \
  X(int32_t, QueryWL_CheckWZCStatus, (AdapterHandle * h))                                           \
  X(int32_t, SetWL_WZCStatus, (AdapterHandle * h, int32_t owner))                                   \
  X(int32_t, KVQueryWZCStatus, (void))                                                              \
  X(int32_t, KVStartWZCService, (void))                                                             \
  X(int32_t, KVStopWZCService, (void))                                                              \
  X(int32_t, WL_SiteSurveyStart, (AdapterHandle * h))                                               \
  X(int32_t, WL_RetrieveSiteSurveyData, (AdapterHandle * h, uint8_t * buffer, int32_t length))      \
  X(int32_t, ReadOid, (AdapterHandle * h, uint32_t oid, uint8_t * buffer, int32_t length))          \
  X(int32_t, WriteOid, (AdapterHandle * h, uint32_t oid, const uint8_t* buffer, int32_t length))

/* Expands each export into a pointer type: X(int32_t, KvOpenAdapter, (AdapterHandle * h)) becomes
   typedef int32_t (WLAN_CDECL* PFN_KvOpenAdapter)(AdapterHandle * h). The same list also builds
   the table in adapter_library.h and the binding in adapter_library.cpp, so a new export needs
   only one line in WLAN_ADAPTER_EXPORTS. */
#define WLAN_DECLARE_FUNCTION_TYPE(ret, name, params) typedef ret(WLAN_CDECL* PFN_##name) params;
WLAN_ADAPTER_EXPORTS(WLAN_DECLARE_FUNCTION_TYPE)

#ifdef __cplusplus
}

/* These checks sit inside the C++ block, so only a C++ compilation verifies the layout. A change
   to packing or field sizes stops the build here instead of misplacing the fields passed to the
   library. */
static_assert(sizeof(AdapterHandle) == kAdapterHandleSize, "AdapterHandle is 544 bytes");
/* The offsets skip unused, whose place at 536 follows from library_word1 at 532 and library_word2
   at 540. */
static_assert(offsetof(AdapterHandle, first_name) == 4 && offsetof(AdapterHandle, second_name) == 264 &&
                  offsetof(AdapterHandle, instance_key) == 524 &&
                  offsetof(AdapterHandle, library_word1) == 532 &&
                  offsetof(AdapterHandle, library_word2) == 540,
              "AdapterHandle layout");
/* 525 is odd, so the entry must get no alignment rounding; the one-byte packing is what prevents
   it. */
static_assert(sizeof(NICAdapterEntry) == kNICAdapterEntrySize, "adapter list entries are 525 bytes");
/* 520 = 260 + 260: the two names sit back to back from offset 0. */
static_assert(offsetof(NICAdapterEntry, instance_key) == 520, "NICAdapterEntry layout");
#endif

#endif
