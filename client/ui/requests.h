// The request path from the client's windows to the parser: replaceable, empty until a session binds it.
#pragma once

#include <cstdint>
#include <functional>

namespace zlvo {

// One request to the parser (SENDDATA). Returns the parser's result, 0 when no session is bound.
int SendRequest(std::uint16_t type, std::int16_t value, const char* text);
using RequestSink = std::function<int(std::uint16_t type, std::int16_t value, const char* text)>;
void SetRequestSink(RequestSink sink);
// Sees every request before the sink (a call recorder); empty: none.
using RequestTap = std::function<void(std::uint16_t type, std::int16_t value, const char* text)>;
void SetRequestTap(RequestTap tap);

// After a record opened from a complete hit list the parser holds: it takes the host back to the
// list and refuses every request meanwhile (with a beep), though the client looks ready. While the
// parser says it holds, the last request asked for waits here (the disconnect and the tick still go
// through) and goes out when the hold ends; the end of a call forgets it.
void SetParserHolding(bool holding);
bool ParserHolding();
void ForgetHeldRequest();

// The parser drops a request while it waits for the host's reply, and says nothing: a pane that
// empties its input after sending learns from the writes to the host whether the request went out.
// The parser's send callback notes every write; SendRequestWritten is true when one happened
// during the request.
void NoteWriteToHost();
bool SendRequestWritten(std::uint16_t type, std::int16_t value, const char* text);

} // namespace zlvo
