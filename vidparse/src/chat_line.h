// Chat line handling shared by group chat and the talk show.
#pragma once

#include <cstdint>

namespace vp {

constexpr int kGroupChatPanels = 6; // data ids 1020 index 0..5
constexpr int kTalkShowPanels = 5;  // data ids 1070 index 0..4

// US r 'A': the panel of row r, clamped into the page's panels.
void SetChatPanel(std::uint8_t row, int panels);
// A chat-line field of text buffer A has ended: deliver it for its panel (id 1020 or 1070).
void EndChatLine(std::uint16_t lineId, int panels);

} // namespace vp
