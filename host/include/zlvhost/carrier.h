// The carrier network's login dialogue for access numbers that need one: terminal type, account
// number, password and host name, prompted as the shipped login scripts (data/*.srp) expect. Lines
// typed ahead of their prompt are kept and answered in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zlvhost {

// The prompts, each ending in the text a login script waits for (five characters at most count).
inline constexpr std::string_view kCarrierTerminalPrompt = "TERMINAL TYPE: ";
inline constexpr std::string_view kCarrierAccountPrompt = "ACCOUNT: ";
inline constexpr std::string_view kCarrierPasswordPrompt = "PASSWORD: ";
inline constexpr std::string_view kCarrierHostPrompt = "HOST NAME: ";
inline constexpr std::string_view kCarrierConnected = "ZELVO CONNECTED";
inline constexpr std::string_view kCarrierRefused = "INVALID ACCOUNT";

class CarrierLogin final {
public:
    // Checks a carrier account of `network`.
    using AccountCheck = std::function<bool(const std::string& network, const std::string& account,
                                            const std::string& password)>;

    CarrierLogin(std::string network, std::string serviceHost, AccountCheck check);

    struct Output {
        std::string toClient;
        bool connected = false; // the call now reaches the service
        bool refused = false;   // the carrier drops the line
    };

    // Bytes from the client. The dialogue starts when the first carriage return arrives.
    Output Feed(std::string_view bytes);
    bool Finished() const { return m_state == State::Connected || m_state == State::Refused; }
    // The password prompt waits for its answer.
    bool AtPassword() const { return m_state == State::Password; }

private:
    enum class State { Attention, Terminal, Account, Password, Host, Connected, Refused };
    void LineDone(Output& out);
    void Prompt(std::string_view prompt, Output& out) const;

    std::string m_network;
    std::string m_serviceHost;
    AccountCheck m_check;
    State m_state = State::Attention;
    std::string m_line;
    std::string m_account;
    std::string m_password;
    int m_hostTries = 0;
};

} // namespace zlvhost
