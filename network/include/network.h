/* The carrier login-script library: runs one ".srp" script against a carrier network's prompts.
 *
 * The library holds one script run at a time in static state. It never touches the port: it sends
 * and reports through five callbacks the client registers. The client drives it with a one-second
 * tick (ONESECONDCLICK) and every received byte (NETWORKPARSE) until the made-connection callback
 * fires. Single-threaded: call everything from one thread.
 *
 * Script file: one instruction per line, five fields separated by white space:
 *   send  delay  expect  status  timeout-text
 * send: text to send (backslash + three characters = the byte of that decimal value; a whole field
 *       "NET_ID" or "NET_PW" sends the account number or password); delay: ticks after the previous
 *       line (-1 ends the script); expect: "NULL" or the text (at most five characters) to wait for;
 *       status: shown when the wait is matched; timeout-text: shown if the 45-tick time-out fires
 *       while this wait is awaited. Missing fields are empty; an empty expect field waits for nothing.
 *
 * The account password is only ever handed to the send-string callback; it is never shown through
 * the status callback.
 */
#ifndef NETWORK_NETWORK_H
#define NETWORK_NETWORK_H

#include <stdint.h>

#if defined(NETWORK_BUILDING)
#define NETWORK_API __attribute__((visibility("default")))
#else
#define NETWORK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Callback ids for SETNETWORKFUNCTION and NETWORKFORCECALLTO. */
#define NETWORK_CB_BEEP 2000        /* NetworkBeepProc */
#define NETWORK_CB_STATUS 2001      /* NetworkTextProc: show a status text */
#define NETWORK_CB_ERROR 2002       /* NetworkBeepProc: the network did not answer as expected */
#define NETWORK_CB_SEND 2003        /* NetworkSendProc: send these bytes (paced) */
#define NETWORK_CB_CONNECTED 2004   /* NetworkTextProc: the carrier connection to the host is made */

/* The generic procedure type SETNETWORKFUNCTION takes; cast the typed procedure to it. */
typedef void (*NetworkProc)(void);
typedef void (*NetworkBeepProc)(void);
/* The text is valid only during the call. */
typedef void (*NetworkTextProc)(const char* text);
/* The bytes are valid only during the call; `length` excludes any terminator. */
typedef void (*NetworkSendProc)(const char* data, uint16_t length);

/* Installs no-op callbacks and empties the account number and password. Returns 0. */
NETWORK_API int16_t INITNETWORKSCRIPT(void);
/* Stores `proc` for callback id 2000..2004 (a null proc restores the no-op); other ids are ignored.
 * Returns 0. */
NETWORK_API int16_t SETNETWORKFUNCTION(uint16_t id, NetworkProc proc);
/* Copy the account number / password (at most 127 characters; longer texts are cut) and clear any
 * trace of the previous value. A null text empties it. Return 0. */
NETWORK_API int16_t SETNETWORKID(const char* text);
NETWORK_API int16_t SETNETWORKPASSWORD(const char* text);
/* Opens the script file (closing any earlier one) and starts a run: the first line is read on the
 * second tick after this call. A file that cannot be opened runs as an empty script: nothing is
 * sent, the run never completes and the time-out still fires. Returns 0. */
NETWORK_API int16_t STARTSCRIPTFILE(const char* fileName);
/* One tick of the run: time-out clock (45th tick: beep, the awaited line's time-out text, and the
 * network-error callback when at least four waits were matched), then the lines due on this tick. */
NETWORK_API void ONESECONDCLICK(void);
/* Offers `count` received bytes. Returns 0 unless they completed the script; then the number of bytes
 * consumed, up to and including the byte that completed the final match (the caller hands the rest
 * to the page-stream parser). Bytes before the first tick of a run, or after CLOSENETWORKSCRIPT, are
 * ignored. */
NETWORK_API int16_t NETWORKPARSE(const char* data, int16_t count);
/* Stops the run: time-out off, further data ignored, file closed. Returns 0. */
NETWORK_API int16_t CLOSENETWORKSCRIPT(void);
/* Diagnostic: fires one callback with fixed test data. Returns 0. */
NETWORK_API int16_t NETWORKFORCECALLTO(uint16_t id);
/* The library's exit procedure. Returns 1. */
NETWORK_API int16_t WEP(int16_t exitType);

#ifdef __cplusplus
}
#endif

#endif /* NETWORK_NETWORK_H */
