// The request path to the parser.
#include "ui/requests.h"

namespace zlvo {

namespace {
RequestSink& Sink() {
    static RequestSink sink;
    return sink;
}
RequestTap& Tap() {
    static RequestTap tap;
    return tap;
}
} // namespace

int SendRequest(std::uint16_t type, std::int16_t value, const char* text) {
    if (Tap()) Tap()(type, value, text);
    return Sink() ? Sink()(type, value, text) : 0;
}

void SetRequestTap(RequestTap tap) { Tap() = std::move(tap); }

void SetRequestSink(RequestSink sink) { Sink() = std::move(sink); }

namespace {
std::uint64_t g_nWritesToHost = 0;
}
void NoteWriteToHost() { ++g_nWritesToHost; }
bool SendRequestWritten(std::uint16_t type, std::int16_t value, const char* text) {
    const std::uint64_t before = g_nWritesToHost;
    SendRequest(type, value, text);
    return g_nWritesToHost != before;
}

} // namespace zlvo
