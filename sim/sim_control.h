/* Control interface of the stand-in libraries: what tests, the automation driver and scripts use to set up
 * and change the simulated radio environment while the program runs. Not part of the program's interface. */
#ifndef WLAN_SIM_CONTROL_H
#define WLAN_SIM_CONTROL_H

#include <stdint.h>

#include "adapter/adapter_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 802.1X stand-in links the adapter stand-in and defines this as an import first. */
#ifndef WLAN_SIM_EXPORT
#ifdef _WIN32
#define WLAN_SIM_EXPORT __declspec(dllexport)
#else
#define WLAN_SIM_EXPORT __attribute__((visibility("default")))
#endif
#endif

/* The time source of both stand-ins. Without one they use real time. */
typedef struct WlanSimClock {
  void* context;
  uint64_t(WLAN_CDECL* now_ms)(void* context);
  void(WLAN_CDECL* sleep_ms)(void* context, uint32_t ms);
} WlanSimClock;

/* Private identifiers between the two stand-ins (the 802.1X stand-in talks to the simulated access point
 * through ReadOid / WriteOid of the adapter stand-in). Buffers start with a little-endian 32-bit payload
 * length; a read into a buffer too small for the payload writes only that length and returns -1.
 * docs/scenario.md has them all. */
#define WLAN_SIM_OID_EAPOL_FROM_AP \
  0xFF12FE01u /* ReadOid: next EAPOL frame the access point sent; 1 when none */
#define WLAN_SIM_OID_EAPOL_TO_AP 0xFF12FE02u     /* WriteOid: an EAPOL frame for the access point */
#define WLAN_SIM_OID_EAP_CREDENTIALS 0xFF12FE03u /* WriteOid: the EAP method and credentials offered */
#define WLAN_SIM_OID_EAP_RESULT 0xFF12FE04u      /* ReadOid: EAP outcome and the key material */
#define WLAN_SIM_OID_CERTIFICATES 0xFF12FE05u    /* ReadOid: the scenario's certificate stores */

/* EAPOL frames travel without an Ethernet header: version, packet type, body length, body.
 * EAP_CREDENTIALS is text, one "name=value" a line: method (TLS or PEAP), identity, password, client-subject,
 * validate (1 to check the server certificate) and ca-subject (the subject of the root trusted for it).
 * EAP_RESULT is a 32-bit status (WLAN_SIM_EAP_*), a 32-bit key length, the key (the MSK: 64 bytes on success,
 * its first 32 the PMK) and a zero-ended reason text; the read returns 1 while the server has not decided
 * yet. CERTIFICATES is text, one certificate a line: "my" or "root", exportable "1" or "0", subject, issuer
 * and alternative name, separated by tabs; each name's pieces separated by '|'. It needs no adapter handle.
 */
enum { WLAN_SIM_EAP_PENDING = 0, WLAN_SIM_EAP_SUCCESS = 1, WLAN_SIM_EAP_FAILURE = 2 };

/* Replaces the whole simulated world with the scenario text; 0 on success, else -1 with a message in error.
 */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_LoadScenario(const char* text, char* error, int32_t error_size);
/* One change of the running world ("unplug", "plug", "rssi SSID DBM", "fail CALL [N]", ...); 0 on success,
 * else -1 with a message in reply. */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_Command(const char* command, char* reply, int32_t reply_size);
WLAN_SIM_EXPORT void WLAN_CDECL DudivoSim_SetClock(const WlanSimClock* clock);
WLAN_SIM_EXPORT uint64_t WLAN_CDECL DudivoSim_NowMs(void);
WLAN_SIM_EXPORT void WLAN_CDECL DudivoSim_SleepMs(uint32_t ms);
/* The calls made since the last clear, one name per line; returns the length the whole log needs. */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_CallLog(char* out, int32_t out_size);
/* The same calls with their arguments after the name, separated by blanks: numbers in decimal, an SSID as a
 * quoted text, byte buffers in hex, an OID in 0x hex and its length; a vendor command's bytes in hex. Keys
 * and the payloads of other OIDs (which may carry key material) appear only as their length. */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_CallLogWithArgs(char* out, int32_t out_size);
WLAN_SIM_EXPORT void WLAN_CDECL DudivoSim_ClearCallLog(void);
/* Whether calls are logged at all (not at first: the program itself never reads the log, and a log kept for
 * days would be the stand-in's memory, not the program's). A harness that reads the log turns it on first. */
WLAN_SIM_EXPORT void WLAN_CDECL DudivoSim_KeepCallLog(int32_t keep);
/* The driver keys that discovery reads, as REGEDIT4 text for HKEY_LOCAL_MACHINE; returns the length needed.
 */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_DriverKeysReg(char* out, int32_t out_size);
/* For the 802.1X stand-in, before each of its exports: waits as a `slow` fault says, then returns 1 when a
 * `fail` fault makes the call fail (*value set to the fault's value when it names one, else left alone), else
 * 0. */
WLAN_SIM_EXPORT int32_t WLAN_CDECL DudivoSim_OtherCall(const char* name, int32_t* value);

#ifdef __cplusplus
}
#endif

#endif
