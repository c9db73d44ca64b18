// The host's store in its data directory (SQLite): member accounts with salted password hashes,
// carrier accounts, and the members' face texts. Safe to use from many session threads.
#pragma once

#include <mutex>
#include <string>

struct sqlite3;

namespace zlvhost {

class Store final {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating when missing) the database file; ":memory:" for a private in-memory store.
    bool Open(const std::string& path, std::string& error);
    // Hash work factor for new passwords (PBKDF2-HMAC-SHA256 iterations); stored with each hash.
    void SetIterations(int iterations) { m_iterations = iterations < 1000 ? 1000 : iterations; }

    bool HasMember(const std::string& screenName);
    // False when the name is taken (names compare without case) or the store fails.
    bool CreateMember(const std::string& screenName, const std::string& password);
    bool CheckMember(const std::string& screenName, const std::string& password);
    bool SetFace(const std::string& screenName, const std::string& face);
    std::string Face(const std::string& screenName);

    // Carrier accounts: (network, account) with a password, checked by the carrier login.
    bool SetCarrierAccount(const std::string& network, const std::string& account, const std::string& password);
    bool CheckCarrierAccount(const std::string& network, const std::string& account, const std::string& password);
    int CarrierAccountCount();

private:
    bool Exec(const char* sql);
    bool CheckHash(const char* table, const char* where, const std::string& k1, const std::string& k2,
                   const std::string& password);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    int m_iterations = 100000;
};

// PBKDF2-HMAC-SHA256 of a password with a salt; 32 bytes.
std::string HashPassword(const std::string& password, const std::string& salt, int iterations);

} // namespace zlvhost
