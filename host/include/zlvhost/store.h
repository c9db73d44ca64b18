// The host's store in its data directory (SQLite): member accounts with salted password hashes,
// carrier accounts, the members' face texts and profiles, their mail, the forums with their posts,
// and the answers to the feedback form. Safe to use from many session threads.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace zlvhost {

// The most one mailbox may hold; 0 is no limit.
struct MailboxLimit {
    std::size_t messages = 0;
    std::size_t bytes = 0; // of the messages' texts
};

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

    // A member's sign-on from `address` at `now` (seconds). After three wrong passwords for a name,
    // every further try for that name waits a delay that doubles with each wrong one (5 s, 10 s ...
    // up to 5 minutes), and likewise for the address over all names; a try inside either delay is
    // refused before the password's hash is computed, as is an unknown name. Once the name's delay
    // is over its owner signs on from any address the address delay does not hold.
    struct SignOnResult {
        enum Kind { Accepted, WrongPassword, UnknownName, Delayed } kind = UnknownName;
        int waitSeconds = 0; // Delayed: how long until the next try is heard
    };
    SignOnResult SignOn(const std::string& screenName, const std::string& password, const std::string& address, std::int64_t now);
    bool SetFace(const std::string& screenName, const std::string& face);
    std::string Face(const std::string& screenName);

    // The member's name as it was chosen (any case given finds it); empty when unknown.
    std::string ScreenName(const std::string& screenName);
    // Members whose names start with `prefix` (without case), in name order, from `offset`.
    std::vector<std::string> MemberNames(const std::string& prefix, int offset, int limit);
    bool SetProfile(const std::string& screenName, const std::string& profile);
    std::string Profile(const std::string& screenName);

    struct Mail {
        std::int64_t id = 0;
        std::string from;
        std::string to;
        std::string text; // subject "~~" body, or the body alone; "~~" breaks lines
        std::int64_t sent = 0; // seconds since 1970
        bool read = false;
    };
    // Stores a message for the member `to`; its id, or 0 when the store fails, `to` is unknown or
    // the message would take `to`'s mailbox past `limit` (then `full` is set, when given).
    std::int64_t SendMail(const std::string& from, const std::string& to, const std::string& text, std::int64_t sent,
                          const MailboxLimit& limit = {}, bool* full = nullptr);
    // The member's mailbox, newest first.
    std::vector<Mail> Mailbox(const std::string& owner);
    // One message of the member's mailbox (messages of other mailboxes are not found).
    bool ReadMail(const std::string& owner, std::int64_t id, Mail& mail);
    bool MarkMailRead(const std::string& owner, std::int64_t id);
    bool DeleteMail(const std::string& owner, std::int64_t id);
    int UnreadMail(const std::string& owner);

    // Questionnaire answers uploaded by a member's client, kept as they arrived.
    bool AddSurveyAnswers(const std::string& screenName, const std::string& answers, std::int64_t received);
    std::vector<std::string> SurveyAnswers(const std::string& screenName);

    // A member's answers to Customer Service's feedback form, kept as they arrived.
    struct Feedback {
        int rating = 0; // 1 to 5
        std::string liked, improve, comment;
        std::int64_t received = 0; // seconds since 1970
    };
    bool AddFeedback(const std::string& screenName, const Feedback& feedback);
    std::vector<Feedback> FeedbackFrom(const std::string& screenName);

    struct Forum {
        std::int64_t id = 0;
        std::string name;
        std::string description;
        int posts = 0;
    };
    struct Post {
        std::int64_t id = 0;
        std::string author;
        std::string subject;
        std::string text;
        std::int64_t posted = 0;
    };
    std::vector<Forum> Forums();
    // Posts of a forum, oldest first.
    std::vector<Post> Posts(std::int64_t forum);
    std::int64_t AddPost(std::int64_t forum, const std::string& author, const std::string& subject,
                         const std::string& text, std::int64_t posted);

    // The host's own settings by name (the staff list, ...); empty when not set.
    std::string Setting(const std::string& name);
    bool SetSetting(const std::string& name, const std::string& value);
    // The members with the presenter role: the setting "staff", screen names joined by commas.
    bool IsStaff(const std::string& screenName);

    // Carrier accounts: (network, account) with a password, checked by the carrier login.
    bool SetCarrierAccount(const std::string& network, const std::string& account, const std::string& password);
    bool CheckCarrierAccount(const std::string& network, const std::string& account, const std::string& password);
    int CarrierAccountCount();

private:
    bool Exec(const char* sql);
    bool CheckHash(const char* table, const char* where, const std::string& k1, const std::string& k2,
                   const std::string& password);

    struct Failures {
        int count = 0;
        std::int64_t until = 0; // no try is heard before this second
    };
    static void Failed(std::map<std::string, Failures>& table, const std::string& key, std::int64_t now);

    std::mutex m_mutex;
    std::mutex m_failuresMutex;
    std::map<std::string, Failures> m_nameFailures;    // by name key
    std::map<std::string, Failures> m_addressFailures; // by caller address
    sqlite3* m_db = nullptr;
    int m_iterations = 100000;
};

// PBKDF2-HMAC-SHA256 of a password with a salt; 32 bytes.
std::string HashPassword(const std::string& password, const std::string& salt, int iterations);

} // namespace zlvhost
