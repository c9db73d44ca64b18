// The request sink of tests: every request the windows send to the parser, logged in order.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zlvo::test {

struct Request {
    int type;
    int value;
    std::string text;
    bool operator==(const Request&) const = default;
};
void PrintTo(const Request& r, std::ostream* os);

// While it lives, the windows' requests are logged here; each is passed on to `passOn` when that is
// set (the real parser in a whole call), else answered 1.
class RequestLog {
public:
    using PassOn = std::function<int(std::uint16_t type, std::int16_t value, const char* text)>;
    explicit RequestLog(PassOn passOn = {});
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;
    // The requests logged so far; the log starts again empty.
    std::vector<Request> Take();
    std::vector<Request> requests;
    // Without a parser behind the log: true makes requests count as dropped, as the parser drops
    // them while it waits for a reply (nothing is written to the host); false as written.
    bool dropped = false;
};

} // namespace zlvo::test
