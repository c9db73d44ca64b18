// Page records: the frames collector, the frames and submenu blocks, the form block, their
// ownership, the home marker and the submenu command.
#include <cstdint>
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// The list the readers take their items from, and a scratch item for skipped fields.
struct ItemSource {
    // The reading position is not kept here. The functions that start a list zero g.nItemCursor
    // first, and the helpers below must then be called in the exact order of the items.
    const char* list;
    std::size_t cap;
};

void Item(const ItemSource& src, char* out, std::size_t size) { NextItem(src.list, src.cap, out, size); }

int NumberItem(const ItemSource& src) {
    char item[32];
    Item(src, item, sizeof item);
    return ParseInt(item);
}

// The item is consumed whether or not it matches, so a failed test cannot be followed by another
// test of the same item.
bool ItemIs(const ItemSource& src, const char* word) {
    char item[32];
    Item(src, item, sizeof item);
    return std::strcmp(item, word) == 0;
}

// The text is thrown away; the call is made only to move past the item.
void SkipItem(const ItemSource& src) {
    char item[1];
    Item(src, item, sizeof item);
}

// One entry as five items: slot, picture, label, description, command. A null entry is skipped.
void ReadEntry(const ItemSource& src, VidMenuEntry* e) {
    // The five items must still be consumed, or the next reader would start in the middle of this
    // entry.
    if (!e) {
        for (int i = 0; i < 5; ++i)
            SkipItem(src);
        return;
    }
    e->nSlot = static_cast<std::int16_t>(NumberItem(src));
    e->nPicture = static_cast<std::int16_t>(NumberItem(src));
    Item(src, e->szLabel, sizeof e->szLabel);
    Item(src, e->szDescription, sizeof e->szDescription);
    Item(src, e->szCommand, sizeof e->szCommand);
}

int Clamp(int n, int most) { return n < 0 ? 0 : (n > most ? most : n); }

// Entry count, title and entries; entries beyond the 16 a frame holds are read and dropped.
void ReadMenuBody(const ItemSource& src, VidMenuFrame* f, std::size_t titleSize) {
    // The announced count drives the loop and the clamped one is stored. With 20 announced,
    // nEntries is 16 and the last four entries are read into nothing, which leaves the position at
    // the next frame. A negative count stores 0 and reads no entries.
    int announced = NumberItem(src);
    if (f) {
        f->nEntries = static_cast<std::int16_t>(Clamp(announced, VID_MAX_ENTRIES));
        Item(src, f->szTitle, titleSize);
    } else {
        SkipItem(src);
    }
    for (int i = 0; i < announced; ++i)
        ReadEntry(src, f && i < VID_MAX_ENTRIES ? &f->aEntry[i] : nullptr);
}

void ReadFrame(const ItemSource& src, VidMenuFrame* f) {
    if (!ItemIs(src, "FRAME"))
        return;
    ReadMenuBody(src, f, sizeof f->szTitle);
}

void ReadSubmenu(const ItemSource& src, VidMenuFrame* f) {
    SkipItem(src); // the submenu's name
    ReadMenuBody(src, f, sizeof f->szTitle);
}

} // namespace

// Clearing each handle makes a repeated call harmless, and the zero count makes ShowSubmenu turn
// down every number.
void FreeSubmenus() {
    for (auto& h : g.ahSubmenu) {
        if (h)
            zlv::GlobalFree(h);
        h = 0;
    }
    g.nSubmenus = 0;
}

void FreeFrames() {
    if (g.hFrames)
        zlv::GlobalFree(g.hFrames);
    g.hFrames = 0;
}

// The old blocks go first, so a failure further down leaves neither frames nor submenus from an
// earlier record.
void ReadFrames() {
    Status(StatusBusy);
    // Zero starts the count that WatchdogTick advances.
    g.nReplyWait = 0;
    g.nItemCursor = 0;
    FreeFrames();
    FreeSubmenus();
    if (!rt.lpRecord)
        return;
    zlv::GlobalHandle h = zlv::GlobalAlloc(VID_FRAMES_BLOCK_SIZE);
    auto* fb = h ? static_cast<VidFramesBlock*>(zlv::GlobalLock(h)) : nullptr;
    if (!fb) {
        if (h)
            zlv::GlobalFree(h);
        return;
    }
    // The record's order is heading, "FRAMES" and count, title, value, "SUBMENUS" and count, main
    // entry, frames, submenus. A count is read only after its marker matched.
    const ItemSource src{rt.lpRecord, kRecordSize};
    Item(src, fb->szFramesHeading, sizeof fb->szFramesHeading);
    int frames = ItemIs(src, "FRAMES") ? NumberItem(src) : 0;
    Item(src, fb->szFramesTitle, sizeof fb->szFramesTitle);
    fb->nFramesValue = static_cast<std::int16_t>(NumberItem(src));
    int submenus = ItemIs(src, "SUBMENUS") ? NumberItem(src) : 0;
    ReadEntry(src, &fb->mainEntry);
    fb->nFrames = static_cast<std::int16_t>(Clamp(frames, VID_MAX_FRAMES));
    for (int i = 0; i < frames; ++i)
        ReadFrame(src, i < VID_MAX_FRAMES ? &fb->aFrame[i] : nullptr);
    // A submenu's index is its place in the record. If its block cannot be allocated the slot
    // stays 0 and later ones keep their numbers, so users must test the handle as well as the
    // count.
    g.nSubmenus = static_cast<std::int16_t>(Clamp(submenus, VID_MAX_SUBMENUS));
    for (int s = 0; s < submenus; ++s) {
        VidMenuFrame* f = nullptr;
        if (s < VID_MAX_SUBMENUS) {
            zlv::GlobalHandle hs = zlv::GlobalAlloc(VID_MENU_FRAME_SIZE);
            f = hs ? static_cast<VidMenuFrame*>(zlv::GlobalLock(hs)) : nullptr;
            if (f)
                g.ahSubmenu[s] = hs;
            else if (hs)
                zlv::GlobalFree(hs);
        }
        ReadSubmenu(src, f);
        if (f)
            zlv::GlobalUnlock(g.ahSubmenu[s]);
    }
    zlv::GlobalUnlock(h);
    // The handle is stored only once the block is filled and unlocked.
    g.hFrames = h;
}

void CollectFrames(std::uint8_t& c) {
    auto& state = g.col.nFramesState;
    // State 2 is tested before the start sequence, so the 'A' that opens the record is not
    // collected as part of it. A US ends the record and is not stored, because the test stops
    // before CollectR.
    if (state == 2) {
        if (c == US || CollectR(c, kRecordLimit)) {
            TerminateR();
            g.nBufLen = 0;
            state = 0;
            ReadFrames();
            if (g.szAutoKeyword[0]) {
                Status(StatusSessionUp);
                SendText(g.szAutoKeyword);
                SendKey(KeySend);
            } else {
                Ready();
                Dialog(g.bNewUser ? DialogNewUser : DialogPassword);
            }
        }
        return;
    }
    // The record opens with US 'J' 'A', of which the first two are looked up in the history. State
    // 1 has to be set elsewhere; this function never enters it.
    if (state == 1 && c == 'A' && H(1) == 'J' && H(2) == US) {
        state = 2;
        g.nBufLen = 0;
    }
}

void ReadFormBlock(const char* list, std::size_t cap) {
    g.nItemCursor = 0;
    zlv::GlobalHandle h = zlv::GlobalAlloc(VID_MENU_FRAME_SIZE);
    auto* f = h ? static_cast<VidMenuFrame*>(zlv::GlobalLock(h)) : nullptr;
    if (!f) {
        if (h)
            zlv::GlobalFree(h);
        return;
    }
    f->nSelected = 0;
    const ItemSource src{list, cap};
    if (!ItemIs(src, "BSEARCH")) {
        zlv::GlobalFree(h);
        return;
    }
    int announced = NumberItem(src);
    f->nEntries = static_cast<std::int16_t>(Clamp(announced, VID_MAX_ENTRIES));
    // Title and form text share the szTitle area. The same expression limits the first and places
    // the second, so the title cannot run into the text.
    Item(src, f->szTitle, VID_FORM_TEXT_OFFSET - 4);
    Item(src, f->szTitle + (VID_FORM_TEXT_OFFSET - 4), VID_FORM_TEXT_SIZE);
    for (int i = 0; i < announced; ++i)
        ReadEntry(src, i < VID_MAX_ENTRIES ? &f->aEntry[i] : nullptr);
    zlv::GlobalUnlock(h);
    // The text argument carries the block's handle, not a string. The block is freed as soon as
    // the call returns, so the client must finish with it inside the callback.
    Data(DataFormBlock, 0, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(h)));
    zlv::GlobalFree(h);
}

void ShowSubmenu(const char* command) {
    // "submenu" nn x d: block nn, department d. Anything else, or a block not held, is ignored.
    const char* p = command + 7;
    // The caller must have matched the seven letters of "submenu". The tests run left to right and
    // stop at a terminator, so a short command is not read past its end. "submenu03x2" selects
    // block 3, department 2; the third character may be anything.
    if (!(p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9' && p[2] && p[3] >= '1' && p[3] <= '4'))
        return;
    int n = (p[0] - '0') * 10 + (p[1] - '0');
    if (n >= g.nSubmenus || !g.ahSubmenu[n])
        return;
    zlv::GlobalHandle h = g.ahSubmenu[n];
    Status(StatusBusy);
    if (auto* f = static_cast<VidMenuFrame*>(zlv::GlobalLock(h))) {
        f->nSelected = static_cast<std::int16_t>(p[3] - '0');
        zlv::GlobalUnlock(h);
    }
    // Unlike the frames block, a submenu block stays owned here and can be shown again with
    // another department in nSelected.
    Menu(MenuSubmenu, h);
    Status(StatusReady);
}

// Only the first marker can show the cover page and hand over the frames. Later ones, or a first
// one while nSurveyState or nOutboxState is -1, go to the uploads, and the decoder is reset only
// if UploadOnHome declines.
void HomeMarker() {
    ++g.nHomeCount;
    if (g.nHomeCount == 1 && g.nSurveyState != -1 && g.nOutboxState != -1) {
        Status(StatusCoverPage);
        zlv::GlobalHandle h = g.hFrames;
        // Cleared before the client is called, so that FreeFrames cannot free a block the client
        // already owns.
        g.hFrames = 0; // the client owns the block from now on
        if (h)
            Menu(MenuFrames, h);
        Ready();
        RunQueuedUploads(0);
        return;
    }
    if (UploadOnHome())
        return;
    ResetDecoder();
}

} // namespace vp
