// The library's exports: lifecycle, callback registration, the default callbacks and the diagnostic.
#include <cstring>

#include "state.h"

namespace vp {

ParserState g;
Runtime rt;

namespace {

int DefaultSend(const char*, std::uint16_t) { return -1; }

// Frees the work blocks and every block the parser still holds.
void CloseNow() {
    CloseUploadFile();
    ReleaseBlocks();
    FreeSubmenus();
    FreeFrames();
}

// Counts entry points running, so that a CLOSEVIDPARSE from inside a callback waits until the
// outermost entry point returns (the decoder keeps using the blocks until then).
struct EntryGuard {
    EntryGuard() { ++rt.nDepth; }
    ~EntryGuard() {
        if (--rt.nDepth == 0 && rt.bClosePending) {
            rt.bClosePending = false;
            CloseNow();
        }
    }
    EntryGuard(const EntryGuard&) = delete;
    EntryGuard& operator=(const EntryGuard&) = delete;
};

bool AllocBlock(std::size_t bytes, zlv::GlobalHandle& h, char*& p) {
    h = zlv::GlobalAlloc(bytes);
    p = h ? static_cast<char*>(zlv::GlobalLock(h)) : nullptr;
    if (h && !p) {
        zlv::GlobalFree(h);
        h = 0;
    }
    return p != nullptr;
}

// Load-time state, set when the library is loaded.
struct Loader {
    Loader() {
        InitState();
        InstallDefaultCallbacks();
    }
} loader;

} // namespace

void InitState() {
    std::memset(&g, 0, sizeof g);
    g.nReplyWait = -1;
    g.nKeyMode = 1;
    g.bDirectRecord = 1;
    g.nExpectedLabels = 1;
    g.bPeerOnline = 1;
    rt.bStepsActive = true;
}

void InstallDefaultCallbacks() {
    rt.pfnSend = DefaultSend;
    rt.pfnShowMenuPage = ::SHOWMENUPAGE;
    rt.pfnShowPage = ::SHOWPAGE;
    rt.pfnShowDialog = ::SHOWDIALOG;
    rt.pfnSetData = ::SETDATA;
    rt.pfnSetStatus = ::SETSTATUS;
}

void ReleaseBlocks() {
    if (rt.hItemList) {
        zlv::GlobalUnlock(rt.hItemList);
        zlv::GlobalFree(rt.hItemList);
    }
    if (rt.hRecord) {
        zlv::GlobalUnlock(rt.hRecord);
        zlv::GlobalFree(rt.hRecord);
    }
    rt.hItemList = rt.hRecord = 0;
    rt.lpItemList = rt.lpRecord = nullptr;
}

} // namespace vp

using namespace vp;

extern "C" {

VIDPARSE_API int INITVIDPARSE(void) {
    // A session left half-way must not leak into this one: close its upload file, free the blocks
    // it still held and start from the load-time state.
    CloseUploadFile();
    FreeSubmenus();
    FreeFrames();
    InitState();
    InstallDefaultCallbacks();
    rt.bClosePending = false;
    if (rt.lpItemList && rt.lpRecord) {
        std::memset(rt.lpItemList, 0, VID_LIST_BLOCK_SIZE);
        std::memset(rt.lpRecord, 0, VID_RECORD_BLOCK_SIZE);
        return 0;
    }
    ReleaseBlocks();
    if (!AllocBlock(VID_LIST_BLOCK_SIZE, rt.hItemList, rt.lpItemList) ||
        !AllocBlock(VID_RECORD_BLOCK_SIZE, rt.hRecord, rt.lpRecord))
        ReleaseBlocks(); // the library then decodes nothing until a later INITVIDPARSE succeeds
    return 0;
}

VIDPARSE_API int SETAPIFUNCTION(std::uint16_t id, VidProc proc) {
    switch (id) {
    case ApiSendString:
        rt.pfnSend = proc ? reinterpret_cast<VidSendProc>(proc) : nullptr;
        break;
    case ApiShowMenuPage:
        rt.pfnShowMenuPage = proc ? reinterpret_cast<VidShowMenuPageProc>(proc) : ::SHOWMENUPAGE;
        break;
    case ApiShowPage:
        rt.pfnShowPage = proc ? reinterpret_cast<VidShowPageProc>(proc) : ::SHOWPAGE;
        break;
    case ApiShowDialog:
        rt.pfnShowDialog = proc ? reinterpret_cast<VidShowDialogProc>(proc) : ::SHOWDIALOG;
        break;
    case ApiSetData:
        rt.pfnSetData = proc ? reinterpret_cast<VidSetDataProc>(proc) : ::SETDATA;
        break;
    case ApiSetStatus:
        rt.pfnSetStatus = proc ? reinterpret_cast<VidSetStatusProc>(proc) : ::SETSTATUS;
        break;
    default:
        break;
    }
    if (!rt.pfnSend)
        rt.pfnSend = DefaultSend;
    return 0;
}

VIDPARSE_API int MINITELTOGUI(const char* bytes, std::uint16_t count) {
    if (!bytes)
        return 0;
    EntryGuard guard;
    FeedBytes(reinterpret_cast<const std::uint8_t*>(bytes), count);
    return 0;
}

VIDPARSE_API int SENDDATA(std::uint16_t type, std::int16_t value, const char* text) {
    if (rt.bClosePending)
        return 0;
    EntryGuard guard;
    rt.bStepsActive = true;
    return SendData(type, value, text);
}

VIDPARSE_API int INITSESSION(void) {
    EntryGuard guard;
    g.nKeyMode = 1;
    g.nPageReady = 0;
    ResetDecoder();
    return 0;
}

VIDPARSE_API void RESETPARSERSTATE(void) {}

VIDPARSE_API int FORCECALLTO(std::uint16_t id) {
    EntryGuard guard;
    switch (id) {
    case ApiSendString:
        SendBytes("Send String test", 16);
        break;
    case ApiShowMenuPage: {
        // Four test entries and an end entry whose id is -1, in the entry layout of the menus.
        constexpr int kEntries = 5;
        zlv::GlobalHandle h = zlv::GlobalAlloc(kEntries * sizeof(VidMenuEntry));
        auto* e = h ? static_cast<VidMenuEntry*>(zlv::GlobalLock(h)) : nullptr;
        if (!e) {
            if (h)
                zlv::GlobalFree(h);
            break;
        }
        for (int i = 0; i < 4; ++i) {
            e[i].nPicture = static_cast<std::int16_t>(1000 + i);
            e[i].nSlot = static_cast<std::int16_t>(i);
            std::snprintf(e[i].szCommand, sizeof e[i].szCommand, "return%d", i + 1);
            std::snprintf(e[i].szLabel, sizeof e[i].szLabel, "Test text field %d", i + 1);
        }
        e[4].nPicture = -1;
        zlv::GlobalUnlock(h);
        Menu(MenuTest, h);
        zlv::GlobalFree(h);
        break;
    }
    case ApiShowPage:
        Page(PageTest);
        break;
    case ApiShowDialog:
        Ready();
        Dialog(DialogTest);
        break;
    case ApiSetData:
        Data(DataTest, 1000, "This is a SetData Test");
        break;
    case ApiSetStatus:
        Status(StatusTest);
        break;
    default:
        break;
    }
    return 0;
}

VIDPARSE_API int CLOSEVIDPARSE(void) {
    if (rt.nDepth > 0)
        rt.bClosePending = true;
    else
        CloseNow();
    return 0;
}

VIDPARSE_API int WEP(std::int16_t) { return 1; }

VIDPARSE_API void SHOWMENUPAGE(std::uint16_t, std::uint32_t) {}
VIDPARSE_API void SHOWPAGE(std::uint16_t) {}
VIDPARSE_API void SHOWDIALOG(std::uint16_t) {}
VIDPARSE_API int SETSTATUS(std::uint16_t) { return 0; }
VIDPARSE_API int SETDATA(std::uint16_t, std::uint16_t, const char*) { return 0; }

} // extern "C"
