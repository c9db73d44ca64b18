// The request path to the parser.
#include "ui/requests.h"

#include <optional>
#include <string>

#include "ui/command.h"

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

struct HeldRequest {
    std::uint16_t type;
    std::int16_t value;
    bool hasText;
    std::string text;
};
bool g_bHolding = false;
std::optional<HeldRequest> g_held;

// The parser still takes the disconnect (1013) and the tick (1039) while it holds.
bool PassesHold(std::uint16_t type) { return type == 1013 || type == 1039; }
} // namespace

int SendRequest(std::uint16_t type, std::int16_t value, const char* text) {
    if (Tap()) Tap()(type, value, text);
    if (g_bHolding && Sink() && !PassesHold(type)) {
        // The wait cursor says the request is under way; the parser's own busy and ready follow it.
        g_held = HeldRequest{type, value, text != nullptr, text ? std::string(text) : std::string()};
        SetBusyCursor(true);
        return 0;
    }
    return Sink() ? Sink()(type, value, text) : 0;
}

void SetRequestTap(RequestTap tap) { Tap() = std::move(tap); }

void SetRequestSink(RequestSink sink) { Sink() = std::move(sink); }

void SetParserHolding(bool holding) {
    g_bHolding = holding;
    if (holding || !g_held) return;
    const HeldRequest held = std::move(*g_held);
    g_held.reset();
    SetBusyCursor(false);
    // Straight to the parser: the tap saw the request when it was asked for.
    if (Sink()) Sink()(held.type, held.value, held.hasText ? held.text.c_str() : nullptr);
}

bool ParserHolding() { return g_bHolding; }

void ForgetHeldRequest() {
    g_bHolding = false;
    if (!g_held) return;
    g_held.reset();
    SetBusyCursor(false);
}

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
