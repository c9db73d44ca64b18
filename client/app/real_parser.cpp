// The page-stream parser's entry points as the connection services use them: start with the six
// client callbacks registered in order, requests, received bytes, close.
#include <cstdint>

#include "routing/callbacks.h"
#include "ui/page_trace.h"
#include "vidparse.h"

namespace zlvo {

void ParserInit() {
    INITVIDPARSE();
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(&routing::GUISENDSTRING));
    SETAPIFUNCTION(ApiShowMenuPage, reinterpret_cast<VidProc>(&routing::SHOWMENUPAGE));
    SETAPIFUNCTION(ApiShowPage, reinterpret_cast<VidProc>(&routing::SHOWPAGE));
    SETAPIFUNCTION(ApiShowDialog, reinterpret_cast<VidProc>(&routing::SHOWDIALOG));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(&routing::SETDATA));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(&routing::SETSTATUS));
}

int ParserSendData(std::uint16_t type, std::int16_t value, const char* text) { return SENDDATA(type, value, text); }

void ParserClose() { CLOSEVIDPARSE(); }

void ParserFeed(const std::uint8_t* data, int length) {
    trace::MarkBlockToParser();
    MINITELTOGUI(reinterpret_cast<const char*>(data), static_cast<std::uint16_t>(length));
}

} // namespace zlvo
