// The client's side of the parser and login-script callbacks.
#include "routing/callbacks.h"

#include <QPointer>
#include <cstdio>
#include <cstring>
#include <string>

#include "routing/local_actions.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/page_trace.h"
#include "ui/requests.h"
#include "zlv/global_memory.h"
#include "vidparse.h"

namespace zlvo::routing {

namespace {
QPointer<QObject>& Frame() {
    static QPointer<QObject> frame;
    return frame;
}
} // namespace

void SetCallbackFrame(QObject* frame) { Frame() = frame; }
QObject* CallbackFrame() { return Frame().data(); }
CallbackHooks& Hooks() {
    static CallbackHooks hooks;
    return hooks;
}
void SetCallbackHooks(CallbackHooks hooks) { Hooks() = std::move(hooks); }

namespace {
ParserCommandTap& CommandTap() {
    static ParserCommandTap tap;
    return tap;
}
} // namespace
void SetParserCommandTap(ParserCommandTap tap) { CommandTap() = std::move(tap); }

namespace {
void Debug(const std::string& line) {
    if (Hooks().debugOutput)
        Hooks().debugOutput(line.c_str());
    else
        std::fputs(line.c_str(), stderr);
}
} // namespace

void RunFrameActions(const FrameActions& actions, const char* text, std::uint16_t index, std::uint32_t handle) {
    using K = FrameAction::Kind;
    using P = FrameAction::Param;
    QObject* frame = Frame().data();
    for (const FrameAction& a : actions) {
        std::intptr_t value = 0;
        const char* argText = nullptr;
        switch (a.param) {
        case P::Zero: break;
        case P::Text: argText = text; break;
        case P::Index: value = index; break;
        case P::Fixed: value = a.value; break;
        case P::Handle: value = static_cast<std::intptr_t>(handle); break;
        case P::IndexText: value = index; argText = text; break;
        case P::PointerValue:
            value = static_cast<std::intptr_t>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text)));
            break;
        }
        if ((a.kind == K::Send || a.kind == K::Post) && CommandTap()) {
            // A handle differs from run to run; a pointer value is a number passed as the text.
            CommandTap()(a.command, a.param == P::Handle ? 0 : static_cast<std::int64_t>(value), argText);
        }
        switch (a.kind) {
        case K::Send: SendCommandText(frame, a.command, argText, value); break;
        case K::Post: PostCommandText(frame, a.command, argText, value); break; // the text is copied
        case K::Beep: Beep(); break;
        case K::Busy: SetBusyCursor(true); break;
        case K::Ready: SetBusyCursor(false); trace::MarkPageComplete(); break;
        case K::DebugTitle: Debug(std::string("title = ") + (text ? text : "") + "\n"); break;
        case K::DebugData: {
            const bool tooBig = text && std::strlen(text) >= 1023;
            Debug(std::string("lpStr = |") + (tooBig ? "Too Big" : (text ? text : "")) +
                  "|, nData = " + std::to_string(index) + "\n");
            break;
        }
        case K::DownloadBlocks: if (Hooks().downloadBlocks) Hooks().downloadBlocks(index); break;
        case K::SurveySent: if (Hooks().surveySent) Hooks().surveySent(); break;
        case K::FaceFileDone: if (Hooks().faceFileDone) Hooks().faceFileDone(); break;
        case K::OutboxEmptied:
            // Only the mail the parser reported sent goes; refused mail stays for the user.
            RemoveSentOutboxMail();
            break;
        case K::OutboxMailSent: NoteOutboxMailSent(index); break;
        }
    }
}

int GUISENDSTRING(const char* bytes, std::uint16_t count) {
    zlvo::NoteWriteToHost();
    if (!Hooks().sendToHost) return -1;
    return Hooks().sendToHost(bytes, count);
}

void SHOWMENUPAGE(std::uint16_t id, std::uint32_t handle) {
    // A submenu block stays the parser's and may be gone when the posted command runs: the posted
    // command carries a copy, which the frame frees. The frames block (MenuFrames) is the client's anyway.
    if (id == MenuSubmenu) {
        handle = CopyGlobalBlock(handle);
        if (handle == 0) return;
    }
    RunFrameActions(TranslateMenuPage(id), nullptr, 0, handle);
}

std::uint32_t CopyGlobalBlock(std::uint32_t handle) {
    const std::size_t size = zlv::GlobalSize(handle);
    if (size == 0) return 0;
    const void* source = zlv::GlobalLock(handle);
    if (!source) return 0;
    const zlv::GlobalHandle copy = zlv::GlobalAlloc(size);
    if (void* target = zlv::GlobalLock(copy)) {
        std::memcpy(target, source, size);
        zlv::GlobalUnlock(copy);
    }
    zlv::GlobalUnlock(handle);
    return copy;
}
void SHOWPAGE(std::uint16_t pageId) {
    trace::MarkPageShown(pageId);
    RunFrameActions(TranslatePage(pageId), nullptr, 0, 0);
}
void SHOWDIALOG(std::uint16_t dialogId) { RunFrameActions(TranslateDialog(dialogId), nullptr, 0, 0); }
int SETDATA(std::uint16_t dataId, std::uint16_t index, const char* text) {
    RunFrameActions(TranslateData(dataId, index), text, index, 0);
    return 0;
}
int SETSTATUS(std::uint16_t code) {
    // A new outbox upload counts its records from the first again.
    if (code == StatusOutboxStart) ForgetOutboxMailSent();
    // The parser's hold begins; its end (or a reset of the decoder) sends a request that waited.
    if (code == StatusHold) SetParserHolding(true);
    if (code == StatusResetBegin) SetParserHolding(false);
    RunFrameActions(TranslateStatus(code), nullptr, 0, 0);
    return 0;
}

void BEEPSPEAKER() { Beep(); }
void SHOWSTATUSMESSAGE(const char* text) { SendCommandText(Frame().data(), cmd::ScriptStatus, text); }
void SENDSTRING(const char* data, std::uint16_t length) {
    if (Hooks().sendPaced) Hooks().sendPaced(data, length);
}
void MADECONNECTION(const char*) { SendCommand(Frame().data(), cmd::ScriptFinished); }
void NETWORKERROR() { PostCommand(Frame().data(), cmd::NetworkError); }

} // namespace zlvo::routing
