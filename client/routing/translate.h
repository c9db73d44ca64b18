// The translation tables of the parser callbacks: every show-menu-page, show-page, show-dialog,
// set-status and set-data event becomes frame commands (or a local action), as pure data.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/command_ids.h"

namespace zlvo::routing {

// What one callback event does, in order.
struct FrameAction {
    enum class Kind : std::uint8_t {
        Send,            // send `command` to the frame (handled before the callback returns)
        Post,            // post `command` to the frame (a text is copied into the posted command)
        Beep,
        Busy,            // wait cursor, mouse captured
        Ready,           // arrow cursor, mouse released
        DebugTitle,      // debug output "title = %s\n"
        DebugData,       // debug output "lpStr = |%s|, nData = %d\n" ("Too Big" for 1023+ characters)
        DownloadBlocks,  // the index is the block count of the coming download
        SurveySent,      // the questionnaire is recorded as sent
        FaceFileDone,    // the client's face-file routine for the user
        OutboxEmptied,   // the upload is over: the mail reported sent leaves the outbox
        OutboxMailSent,  // the index is the outbox record whose text went out
    };
    enum class Param : std::uint8_t {
        Zero,        // value 0
        Text,        // the callback's text
        Index,       // the callback's index as the value
        Fixed,       // `value`
        Handle,      // the menu block handle as the value
        IndexText,   // value = index, text = the callback's text (frame message GridEntry)
        PointerValue // the 32-bit value that travels in the text pointer (data ids 1058, 1061)
    };
    Kind kind = Kind::Send;
    std::uint16_t command = 0;
    Param param = Param::Zero;
    std::intptr_t value = 0;

    bool operator==(const FrameAction&) const = default;
};
using FrameActions = std::vector<FrameAction>;

FrameActions TranslateMenuPage(std::uint16_t id);
FrameActions TranslatePage(std::uint16_t pageId);
FrameActions TranslateDialog(std::uint16_t dialogId);
FrameActions TranslateStatus(std::uint16_t code);
FrameActions TranslateData(std::uint16_t dataId, std::uint16_t index);

// The frame message of data id DataGridEntry (the grid's entries, WM_USER + 1).
constexpr std::uint16_t kGridEntryMessage = cmd::GridEntry;

} // namespace zlvo::routing
