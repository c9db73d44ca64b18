// The request sink of tests.
#include "testing/requests.h"

#include "ui/requests.h"
#include "ui/settings.h"

namespace zlvo::test {

// Records the requests that windows send: a RequestLog installs itself as the request sink when
// made and clears the sink when it goes, so two logs must not overlap.
void PrintTo(const Request& r, std::ostream* os) { *os << "{" << r.type << ", " << r.value << ", \"" << r.text << "\"}"; }

RequestLog::RequestLog(PassOn passOn) {
    SetRequestSink([this, passOn = std::move(passOn)](std::uint16_t type, std::int16_t value, const char* text) {
        // A std::string cannot be made from null, so a missing text is logged as empty.
        requests.push_back({type, value, text ? text : ""});
        if (passOn) return passOn(type, value, text); // a parser notes its own writes
        if (!dropped) NoteWriteToHost();
        return 1;
    });
}

RequestLog::~RequestLog() { SetRequestSink({}); }

std::vector<Request> RequestLog::Take() {
    std::vector<Request> r;
    r.swap(requests);
    return r;
}

} // namespace zlvo::test
