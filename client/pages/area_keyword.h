// Service keywords that depend on the user's listing area, and the sending of a page's service
// commands through the request encoder.
#pragma once

namespace zlvo::pages {

// For "zlv_lst", "spo_lst", "chi_lst", "mov_lst", "zlv_ptv", "zlv_gtv", "tshowup", "mostar" and
// "zlv_tpt": sends request 1007 with code 1017 and the keyword followed by the setting
// "MyListingArea" in decimal (at most 7 characters), and returns true. Other keywords: false,
// nothing sent.
bool SendAreaKeyword(const char* keyword);
// A page's service command: SendAreaKeyword, else request 1007 with code 1017 and the text. An
// empty command sends nothing.
void SendServiceCommand(const char* command);

} // namespace zlvo::pages
