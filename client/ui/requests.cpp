// The request path to the parser.
#include "ui/requests.h"

namespace zlvo {

namespace {
RequestSink& Sink() {
    static RequestSink sink;
    return sink;
}
} // namespace

int SendRequest(std::uint16_t type, std::int16_t value, const char* text) { return Sink() ? Sink()(type, value, text) : 0; }

void SetRequestSink(RequestSink sink) { Sink() = std::move(sink); }

} // namespace zlvo
