// Chat line handling: the header after the last SOH, "name: message" before it, panel clearing.
#include "chat_line.h"

#include <cstring>

#include "state.h"

namespace vp {

void SetChatPanel(std::uint8_t row, int panels) {
    // Four rows make one panel: 'A' to 'D' give 0, 'E' gives 1 and 'U' gives 20 / 4 = 5, which the
    // clamp below lowers to 4 when there are only five panels.
    int panel = (static_cast<int>(row) - 'A') / 4;
    if (panel < 0)
        panel = 0;
    if (panel > panels - 1)
        panel = panels - 1;
    g.col.nChatPanel = static_cast<std::int16_t>(panel);
}

void EndChatLine(std::uint16_t lineId, int panels) {
    std::size_t len = g.nBufLen;
    // Clamped again for this caller's panel count, because the stored panel may have been set with
    // another one.
    int panel = g.col.nChatPanel < 0 ? 0 : (g.col.nChatPanel > panels - 1 ? panels - 1 : g.col.nChatPanel);
    if (len >= 20) {
        const char* before = nullptr;
        const char* after = nullptr;
        SohTrim(before, after);
        if (panel > 4)
            panel = 4;
        g.col.nChatPanel = static_cast<std::int16_t>(panel);
        Data(DataChatHeader, static_cast<std::uint16_t>(panel), after);
        // The speaker's name up to the first CR, then the message nine characters after it.
        char line[kTextSize];
        std::size_t beforeLen = std::strlen(before);
        const char* cr = static_cast<const char*>(std::memchr(before, '\r', beforeLen));
        std::size_t nameLen = cr ? static_cast<std::size_t>(cr - before) : beforeLen;
        // With the CR at index 3 the message starts at index 12. Without a CR the whole text
        // counts as the name and the message is empty.
        std::size_t msgStart = cr ? nameLen + 9 : beforeLen;
        const char* message = msgStart < beforeLen ? before + msgStart : "";
        std::snprintf(line, sizeof line, "%.*s: %s", static_cast<int>(nameLen), before, message);
        Data(lineId, static_cast<std::uint16_t>(panel), line[0] == ' ' ? line + 1 : line);
        Ready();
    } else {
        Data(lineId, static_cast<std::uint16_t>(panel), " ");
        // The panel travels in the upper 16 bits of the pointer argument, so panel 2 is sent as
        // 131072. It is a number, not an address, and must not be dereferenced.
        auto value = static_cast<std::uint32_t>(panel) << 16;
        Data(DataClearPanel, 0, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value)));
    }
    g.nBufLen = 0;
}

} // namespace vp
