// The client's side of the parser callbacks and of the login-script callbacks: each call becomes
// frame commands by the translation tables, or a local action.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "routing/translate.h"

namespace zlvo::routing {

// What the callbacks need besides the frame window.
struct CallbackHooks {
    std::function<int(const char* bytes, std::uint16_t count)> sendToHost;  // serial link, one write
    std::function<void(const char* bytes, std::uint16_t count)> sendPaced;  // serial link, paced
    std::function<void()> surveySent;                                       // StatusSurveySent
    std::function<void()> faceFileDone;                                     // StatusAnswerSent
    // Not called: on StatusOutboxDone the callbacks remove the mail reported sent themselves
    // (RemoveSentOutboxMail), since emptying the whole outbox would drop refused mail.
    std::function<void()> outboxEmptied;
    std::function<void(int blocks)> downloadBlocks;                         // DataDownloadFile
    std::function<void(const char* line)> debugOutput;                      // DataTest, DataDebugValue
};

// The window the callbacks command (the frame). Held weakly.
void SetCallbackFrame(QObject* frame);
QObject* CallbackFrame();
void SetCallbackHooks(CallbackHooks hooks);
CallbackHooks& Hooks();

// Sees every frame command the callbacks send or post (a call recorder, a replay): its id, the
// number it carries (an index, a fixed value, a number passed as the text; 0 for none and for a
// handle) and its text.
using ParserCommandTap = std::function<void(int id, std::int64_t number, const char* text)>;
void SetParserCommandTap(ParserCommandTap tap);

// Runs translated actions against the frame with the callback's arguments.
void RunFrameActions(const FrameActions& actions, const char* text, std::uint16_t index, std::uint32_t handle);

// A copy of a global memory block (0 for an unknown or empty handle, or when memory runs out).
std::uint32_t CopyGlobalBlock(std::uint32_t handle);

// The six parser callbacks (slots 1000, 1003, 1005, 1006, 1007, 1008).
int GUISENDSTRING(const char* bytes, std::uint16_t count);
void SHOWMENUPAGE(std::uint16_t id, std::uint32_t handle);
void SHOWPAGE(std::uint16_t pageId);
void SHOWDIALOG(std::uint16_t dialogId);
int SETDATA(std::uint16_t dataId, std::uint16_t index, const char* text);
int SETSTATUS(std::uint16_t code);

// The five login-script callbacks (ids 2000 beep, 2001 status, 2003 send, 2004 connected,
// 2002 network error).
void BEEPSPEAKER();
void SHOWSTATUSMESSAGE(const char* text);
void SENDSTRING(const char* data, std::uint16_t length);
void MADECONNECTION(const char* text);
void NETWORKERROR();

} // namespace zlvo::routing
