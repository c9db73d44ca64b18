// Reading the client's requests: texts ended by one of the nine function keys in either encoding,
// and long texts that arrive in pieces, each acknowledged with three DEL bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zlvhost {

// Function keys by the numbers the client uses for them.
enum Key : int {
    kKeySend = 272,
    kKeyBack = 273,
    kKeyRepeat = 274,
    kKeyGuide = 275,
    kKeyCancel = 276,
    kKeyIndex = 277,
    kKeyCorrection = 278,
    kKeyNext = 279,
    kKeyConnectEnd = 280,
};

struct Request {
    std::string text; // printable characters typed before the key (pieces joined)
    int key = kKeySend;
    bool overflow = false; // the text passed kMaxText and was cut
};

class RequestReader final {
public:
    static constexpr std::size_t kMaxText = 4096;

    struct Result {
        std::vector<Request> requests;
        std::string acknowledgements; // DEL DEL DEL for every piece received
        std::size_t garbage = 0;      // bytes that were neither text nor part of a key
    };

    // Feeds the bytes received from the client; a key split across calls is completed later.
    Result Feed(std::string_view bytes);

private:
    void Finish(int key, Result& out);
    void Append(char c);

    enum class State { Text, AfterDc3, AfterEsc, EscKey, EscFour };
    State m_state = State::Text;
    int m_pendingKey = 0;
    std::string m_text;
    std::string m_pieces;
    bool m_overflow = false;
};

} // namespace zlvhost
