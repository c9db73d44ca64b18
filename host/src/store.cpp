// The host's SQLite store: accounts with salted PBKDF2 password hashes, carrier accounts, faces,
// profiles, mail and forums.
#include "zlvhost/store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include "text_util.h"

namespace zlvhost {

namespace {

// Only new salts take this length. CheckHash reads the salt back with its stored length, so
// changing the number leaves existing rows checkable.
constexpr int kSaltBytes = 16;
// CheckHash compares this length with the stored hash's length, so rows written with another value
// here would stop matching.
constexpr int kHashBytes = 32;

// Names are matched without regard to case.
std::string Key(const std::string& s) { return Lower(s); }

// Raw random bytes, not text, so zero bytes may occur and the salt has to be stored as a blob. An
// empty string means the random generator failed.
std::string NewSalt() {
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) return {};
    return salt;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    // When the SQL does not compile, m_stmt stays null, so callers test Ok() before they bind or
    // step. Callers declare the statement after their lock, so it is finalized before the lock is
    // released.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    // Parameters count from 1, while the columns below count from 0. SQLITE_TRANSIENT makes SQLite
    // copy the bytes during the call, which lets callers pass temporaries such as Key(name).
    void Text(int i, const std::string& s) { sqlite3_bind_text(m_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
    void Blob(int i, const std::string& s) { sqlite3_bind_blob(m_stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
    void Int(int i, long long v) { sqlite3_bind_int64(m_stmt, i, v); }
    int Step() { return sqlite3_step(m_stmt); }
    // Uses the byte count, so zero bytes inside a salt or hash survive. A NULL and a zero-length
    // blob both come back as an empty string.
    std::string ColumnBlob(int i) {
        const void* p = sqlite3_column_blob(m_stmt, i);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))) : std::string();
    }
    // Reads up to the first zero byte, so binary values go through ColumnBlob instead. NULL
    // becomes an empty string.
    std::string ColumnText(int i) {
        const unsigned char* p = sqlite3_column_text(m_stmt, i);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    int ColumnInt(int i) { return sqlite3_column_int(m_stmt, i); }
    long long ColumnInt64(int i) { return sqlite3_column_int64(m_stmt, i); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

// PBKDF2 with HMAC-SHA256, giving kHashBytes raw bytes, or an empty string on failure. The result
// depends on the password, the salt and the iteration count together, which is why the tables keep
// the salt and the count beside the hash.
std::string HashPassword(const std::string& password, const std::string& salt, int iterations) {
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

namespace {
// A new salt and the password's hash with it; false when either cannot be made.
bool SaltAndHash(const std::string& password, int iterations, std::string& salt, std::string& hash) {
    salt = NewSalt();
    if (salt.empty()) return false;
    hash = HashPassword(password, salt, iterations);
    return !hash.empty();
}
} // namespace

Store::~Store() {
    if (m_db) sqlite3_close(m_db);
}

// Runs SQL that takes no parameters and drops any rows it returns. The caller holds m_mutex and
// has made sure that m_db is open.
bool Store::Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// May be called again to switch stores, as the old connection is closed first. On failure m_db is
// left null, and the other methods then return false, zero or an empty result.
bool Store::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(m_mutex);
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // The store holds password hashes and members' mail: readable by the host's user only. SQLite
    // gives its journal files the database file's mode.
    if (path != ":memory:" && path.rfind("file:", 0) != 0) {
        // Creating the file before SQLite does means it starts with mode 0600, and the fchmod
        // narrows a file that already existed. The descriptor is closed before SQLite opens the
        // path, because POSIX drops a process's record locks on a file when any of its descriptors
        // for it is closed. A failure here is not reported: sqlite3_open_v2 tries the path next
        // and sets the error.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    // A failed open usually still yields a handle, which carries the error message and must be
    // closed. The handle is null only when SQLite could not allocate it.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        error = "cannot open the store " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 5000 milliseconds for a lock held by another connection before a statement gives
    // up as busy.
    sqlite3_busy_timeout(m_db, 5000);
    // The chain stops at the first statement that fails, so sqlite3_errmsg below still describes
    // that one. IF NOT EXISTS leaves present tables as they are, so editing a column here does not
    // change an existing store. The forum rows use INSERT OR IGNORE: rows with ids 1 to 4 keep
    // their stored text, and a deleted one comes back at the next open.
    const bool ok = Exec("PRAGMA journal_mode=WAL;") &&
                    Exec("CREATE TABLE IF NOT EXISTS member ("
                         " name_key TEXT PRIMARY KEY, screen_name TEXT NOT NULL,"
                         " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
                         " face TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS carrier_account ("
                         " network_key TEXT NOT NULL, account TEXT NOT NULL,"
                         " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
                         " PRIMARY KEY (network_key, account));") &&
                    Exec("CREATE TABLE IF NOT EXISTS profile ("
                         " name_key TEXT PRIMARY KEY, text TEXT NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS mail ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT, owner_key TEXT NOT NULL, sender TEXT NOT NULL,"
                         " recipient TEXT NOT NULL, text TEXT NOT NULL, sent INTEGER NOT NULL,"
                         " is_read INTEGER NOT NULL DEFAULT 0);") &&
                    Exec("CREATE INDEX IF NOT EXISTS mail_owner ON mail (owner_key, id);") &&
                    Exec("CREATE TABLE IF NOT EXISTS survey_answer ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT, name_key TEXT NOT NULL, answers TEXT NOT NULL,"
                         " received INTEGER NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS feedback ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT, name_key TEXT NOT NULL, rating INTEGER NOT NULL,"
                         " liked TEXT NOT NULL, improve TEXT NOT NULL, comment TEXT NOT NULL, received INTEGER NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS forum ("
                         " id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, description TEXT NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS post ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT, forum INTEGER NOT NULL REFERENCES forum(id),"
                         " author TEXT NOT NULL, subject TEXT NOT NULL, text TEXT NOT NULL, posted INTEGER NOT NULL);") &&
                    Exec("CREATE TABLE IF NOT EXISTS setting ("
                         " name TEXT PRIMARY KEY, value TEXT NOT NULL);") &&
                    Exec("INSERT OR IGNORE INTO forum (id, name, description) VALUES"
                         " (1, 'Soap Opera Forum', 'Talk about the daytime dramas: who loves whom and who is back from the dead.'),"
                         " (2, 'Movie Forum', 'Reviews and recommendations of the films on TV this week.'),"
                         " (3, 'Sports Forum', 'The games, the teams and the calls the referees got wrong.'),"
                         " (4, 'Talk Show Forum', 'What the guests said and what you would have asked them.');");
    if (!ok) {
        // The message is copied into the string before the close, since it belongs to the
        // connection.
        error = std::string("cannot set up the store: ") + sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    return ok;
}

// False also when the store is not open or the query fails, so false alone does not prove that the
// name is free.
bool Store::HasMember(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "SELECT 1 FROM member WHERE name_key = ?1;");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    return st.Step() == SQLITE_ROW;
}

// The plain INSERT leaves duplicates to the primary key: with "Bob" stored, creating "BOB" gives
// the same name_key, the step fails and the result is false. No earlier HasMember call is needed
// for that.
bool Store::CreateMember(const std::string& screenName, const std::string& password) {
    std::string salt, hash;
    // Copied once so that the count used for the hash and the count stored in the row are the
    // same. Hashing happens before the lock is taken, because it is the slow part.
    const int iterations = m_iterations;
    if (!SaltAndHash(password, iterations, salt, hash)) return false;
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "INSERT INTO member (name_key, screen_name, salt, hash, iterations, created) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    // The spelling as typed is kept for display, while lookups go through the folded key.
    st.Text(2, screenName);
    st.Blob(3, salt);
    st.Blob(4, hash);
    st.Int(5, iterations);
    st.Int(6, static_cast<long long>(std::time(nullptr)));
    return st.Step() == SQLITE_DONE;
}

// Shared by the member and carrier checks. The table and condition become part of the SQL text, so
// they must be fixed strings from the code, as both callers pass. Values from outside go in k1 and
// k2, which are bound.
bool Store::CheckHash(const char* table, const char* where, const std::string& k1, const std::string& k2,
                      const std::string& password) {
    std::string salt, hash;
    int iterations = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_db) return false;
        const std::string sql = std::string("SELECT salt, hash, iterations FROM ") + table + " WHERE " + where + ";";
        Statement st(m_db, sql.c_str());
        if (!st.Ok()) return false;
        st.Text(1, k1);
        // An empty k2 means that the condition has no second parameter. If the condition does name
        // ?2, as for a carrier account with an empty account, it stays NULL, no row compares equal
        // and the check fails.
        if (!k2.empty()) st.Text(2, k2);
        if (st.Step() != SQLITE_ROW) return false;
        salt = st.ColumnBlob(0);
        hash = st.ColumnBlob(1);
        // The row's own count is used, not m_iterations, so hashes made under an earlier setting
        // still verify.
        iterations = st.ColumnInt(2);
    }
    // The hash is computed outside the lock so that sign-ons do not queue behind each other.
    const std::string computed = HashPassword(password, salt, iterations);
    // The sizes are compared first because CRYPTO_memcmp takes one length for both buffers. Its
    // running time does not depend on where the bytes differ, unlike an ordinary comparison.
    return !computed.empty() && computed.size() == hash.size() &&
           CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
}

bool Store::CheckMember(const std::string& screenName, const std::string& password) {
    return CheckHash("member", "name_key = ?1", Key(screenName), {}, password);
}

// Counts one failure for a name or an address. The caller holds m_failuresMutex, and now is in
// seconds.
void Store::Failed(std::map<std::string, Failures>& table, const std::string& key, std::int64_t now) {
    // A bounded table: entries whose delay is long over are forgotten first.
    if (table.size() > 100000)
        std::erase_if(table, [now](const auto& e) { return e.second.until + 3600 < now; });
    Failures& f = table[key];
    ++f.count;
    // The first two failures set no delay. The third gives 5 << 0 = 5 seconds, then 10, 20, 40, 80
    // and 160. From the ninth on, the shift stays at 6 and 5 << 6 = 320 is cut to 300. Limiting
    // the shift also keeps it valid however large the count grows.
    if (f.count >= 3) f.until = now + std::min<std::int64_t>(300, std::int64_t{5} << std::min(f.count - 3, 6));
}

// Runs in three steps: look for a running delay, check the password, record the outcome.
// m_failuresMutex is released during the middle step, so a slow hash does not hold up other
// sign-ons, and it is not held while m_mutex is taken.
Store::SignOnResult Store::SignOn(const std::string& screenName, const std::string& password, const std::string& address,
                                  std::int64_t now) {
    const std::string key = Key(screenName);
    SignOnResult result;
    {
        std::lock_guard lock(m_failuresMutex);
        // The later of the two delays counts. With 5 seconds left for the name and 40 for the
        // address, the caller waits 40. An attempt refused here is not counted as another failure,
        // so it does not lengthen the delay.
        std::int64_t until = 0;
        if (auto it = m_nameFailures.find(key); it != m_nameFailures.end()) until = it->second.until;
        if (auto it = m_addressFailures.find(address); it != m_addressFailures.end()) until = std::max(until, it->second.until);
        if (now < until) {
            result.kind = SignOnResult::Delayed;
            result.waitSeconds = static_cast<int>(until - now);
            return result;
        }
    }
    if (!HasMember(screenName)) return result; // no hash is computed for a name that does not exist
    const bool ok = CheckMember(screenName, password);
    std::lock_guard lock(m_failuresMutex);
    if (ok) {
        // Success clears the name's count only. The address keeps its own, so signing on to one
        // account does not reset the failures made from that address on others.
        m_nameFailures.erase(key);
        result.kind = SignOnResult::Accepted;
    } else {
        Failed(m_nameFailures, key, now);
        Failed(m_addressFailures, address, now);
        result.kind = SignOnResult::WrongPassword;
    }
    return result;
}

bool Store::SetFace(const std::string& screenName, const std::string& face) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "UPDATE member SET face = ?2 WHERE name_key = ?1;");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    st.Text(2, face);
    // An UPDATE that matches no row still finishes with SQLITE_DONE, so the change count is what
    // reveals an unknown member. It counts matched rows, so setting the same face again succeeds.
    // The count belongs to the connection and must be read under the lock.
    return st.Step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

// Empty both for an unknown member and for one whose face was not set, since the column defaults
// to an empty text.
std::string Store::Face(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return {};
    Statement st(m_db, "SELECT face FROM member WHERE name_key = ?1;");
    if (!st.Ok()) return {};
    st.Text(1, Key(screenName));
    return st.Step() == SQLITE_ROW ? st.ColumnText(0) : std::string();
}

// Turns any casing of a name into the spelling given at creation. SendMail relies on the empty
// result to detect an unknown recipient.
std::string Store::ScreenName(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return {};
    Statement st(m_db, "SELECT screen_name FROM member WHERE name_key = ?1;");
    if (!st.Ok()) return {};
    st.Text(1, Key(screenName));
    return st.Step() == SQLITE_ROW ? st.ColumnText(0) : std::string();
}

std::vector<std::string> Store::MemberNames(const std::string& prefix, int offset, int limit) {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    if (!m_db) return names;
    // A range on the key instead of LIKE: the prefix is data and never becomes a pattern.
    const std::string from = Key(prefix);
    // The upper bound is exclusive, and an empty ?2 switches it off. An empty prefix therefore
    // lists every member, subject to the limit and offset. Ordering by the key makes successive
    // offsets continue the same list.
    Statement st(m_db, "SELECT screen_name FROM member WHERE name_key >= ?1 AND (?2 = '' OR name_key < ?2) "
                       "ORDER BY name_key LIMIT ?3 OFFSET ?4;");
    if (!st.Ok()) return names;
    // The smallest key above everything that starts with the prefix is found by raising its last
    // byte: "bo" gives "bp", so "bob" is inside the range and "bp" is not. A byte of 0xFF cannot
    // be raised, so such bytes are dropped first.
    std::string to = from;
    while (!to.empty() && static_cast<unsigned char>(to.back()) == 0xFF) to.pop_back();
    if (!to.empty()) to.back() = static_cast<char>(to.back() + 1);
    st.Text(1, from);
    st.Text(2, to);
    st.Int(3, limit);
    st.Int(4, offset);
    while (st.Step() == SQLITE_ROW) names.push_back(st.ColumnText(0));
    return names;
}

// A missing setting and one stored as empty look the same to the caller. Setting names are matched
// exactly, without the case folding used for screen names.
std::string Store::Setting(const std::string& name) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return {};
    Statement st(m_db, "SELECT value FROM setting WHERE name = ?1;");
    if (!st.Ok()) return {};
    st.Text(1, name);
    return st.Step() == SQLITE_ROW ? st.ColumnText(0) : std::string();
}

bool Store::SetSetting(const std::string& name, const std::string& value) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    // The name is the primary key, so REPLACE overwrites the earlier value instead of failing.
    Statement st(m_db, "INSERT OR REPLACE INTO setting (name, value) VALUES (?1, ?2);");
    if (!st.Ok()) return false;
    st.Text(1, name);
    st.Text(2, value);
    return st.Step() == SQLITE_DONE;
}

// The "staff" setting is a comma-separated list, read again at each call, so a change takes effect
// at once. Names are compared without regard to case.
bool Store::IsStaff(const std::string& screenName) {
    const std::string key = Key(screenName);
    // An empty setting or a doubled comma yields an empty entry in the loop below, which an empty
    // name would otherwise match.
    if (key.empty()) return false;
    const std::string staff = Setting("staff");
    std::size_t from = 0;
    // For "Ann, Bob", 8 characters long, the first pass takes "Ann" and moves from to 4. The
    // second finds no comma, takes " Bob", trims it and moves from to 9, which ends the loop.
    // Starting exactly at the end is allowed, and substr then gives an empty entry.
    while (from <= staff.size()) {
        std::size_t comma = staff.find(',', from);
        if (comma == std::string::npos) comma = staff.size();
        std::string name = staff.substr(from, comma - from);
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (Key(name) == key) return true;
        from = comma + 1;
    }
    return false;
}

bool Store::SetProfile(const std::string& screenName, const std::string& profile) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    // Keeps one profile per key and replaces the older text. The member table is not consulted, so
    // a profile can be stored for a name that has no account.
    Statement st(m_db, "INSERT OR REPLACE INTO profile (name_key, text) VALUES (?1, ?2);");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    st.Text(2, profile);
    return st.Step() == SQLITE_DONE;
}

std::string Store::Profile(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return {};
    Statement st(m_db, "SELECT text FROM profile WHERE name_key = ?1;");
    if (!st.Ok()) return {};
    st.Text(1, Key(screenName));
    return st.Step() == SQLITE_ROW ? st.ColumnText(0) : std::string();
}

// Returns the new mail's id, or 0 when nothing was stored. The optional full flag is true only
// when the mailbox limit was the cause, so callers can tell that from an unknown recipient or a
// database error.
std::int64_t Store::SendMail(const std::string& from, const std::string& to, const std::string& text, std::int64_t sent,
                             const MailboxLimit& limit, bool* full) {
    if (full) *full = false;
    // ScreenName takes m_mutex itself, so this call has to come before the lock below.
    const std::string recipient = ScreenName(to);
    if (recipient.empty()) return 0;
    std::lock_guard lock(m_mutex);
    if (!m_db) return 0;
    if (limit.messages || limit.bytes) {
        // Counted under the same lock as the insert, so that senders at once cannot pass the limit.
        Statement usage(m_db, "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) FROM mail WHERE owner_key = ?1;");
        if (!usage.Ok()) return 0;
        usage.Text(1, Key(to));
        if (usage.Step() != SQLITE_ROW) return 0;
        const auto messages = static_cast<std::size_t>(usage.ColumnInt64(0));
        const auto bytes = static_cast<std::size_t>(usage.ColumnInt64(1));
        // A limit of 0 means that this measure is not limited. With a limit of 100 messages, 99
        // stored gives 100 and is accepted, while 100 stored gives 101 and is refused. Reaching a
        // limit exactly is allowed.
        if ((limit.messages && messages + 1 > limit.messages) || (limit.bytes && bytes + text.size() > limit.bytes)) {
            if (full) *full = true;
            return 0;
        }
    }
    Statement st(m_db, "INSERT INTO mail (owner_key, sender, recipient, text, sent) VALUES (?1, ?2, ?3, ?4, ?5);");
    if (!st.Ok()) return 0;
    st.Text(1, Key(to));
    st.Text(2, from);
    st.Text(3, recipient);
    st.Text(4, text);
    st.Int(5, sent);
    if (st.Step() != SQLITE_DONE) return 0;
    // The last row id belongs to the connection, so it must be read before the lock is released,
    // or another insert could replace it.
    return sqlite3_last_insert_rowid(m_db);
}

std::vector<Store::Mail> Store::Mailbox(const std::string& owner) {
    std::lock_guard lock(m_mutex);
    std::vector<Mail> out;
    if (!m_db) return out;
    // Newest first, as ids grow with each insert. The mail_owner index covers both the owner
    // filter and this order.
    Statement st(m_db, "SELECT id, sender, recipient, text, sent, is_read FROM mail WHERE owner_key = ?1 ORDER BY id DESC;");
    if (!st.Ok()) return out;
    st.Text(1, Key(owner));
    while (st.Step() == SQLITE_ROW)
        out.push_back({st.ColumnInt64(0), st.ColumnText(1), st.ColumnText(2), st.ColumnText(3), st.ColumnInt64(4), st.ColumnInt(5) != 0});
    return out;
}

bool Store::ReadMail(const std::string& owner, std::int64_t id, Mail& mail) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    // The owner is part of the condition, so an id from another member's mailbox finds nothing.
    // Reading does not set is_read; that takes a separate MarkMailRead call.
    Statement st(m_db, "SELECT id, sender, recipient, text, sent, is_read FROM mail WHERE owner_key = ?1 AND id = ?2;");
    if (!st.Ok()) return false;
    st.Text(1, Key(owner));
    st.Int(2, id);
    if (st.Step() != SQLITE_ROW) return false;
    mail = {st.ColumnInt64(0), st.ColumnText(1), st.ColumnText(2), st.ColumnText(3), st.ColumnInt64(4), st.ColumnInt(5) != 0};
    return true;
}

bool Store::MarkMailRead(const std::string& owner, std::int64_t id) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "UPDATE mail SET is_read = 1 WHERE owner_key = ?1 AND id = ?2;");
    if (!st.Ok()) return false;
    st.Text(1, Key(owner));
    st.Int(2, id);
    // Marking mail that is already read still matches its row and returns true. False means no
    // such mail for this owner, or a database failure.
    return st.Step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

bool Store::DeleteMail(const std::string& owner, std::int64_t id) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "DELETE FROM mail WHERE owner_key = ?1 AND id = ?2;");
    if (!st.Ok()) return false;
    st.Text(1, Key(owner));
    st.Int(2, id);
    // Deleting the same mail a second time matches no row and returns false.
    return st.Step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

int Store::UnreadMail(const std::string& owner) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return 0;
    Statement st(m_db, "SELECT COUNT(*) FROM mail WHERE owner_key = ?1 AND is_read = 0;");
    if (!st.Ok()) return 0;
    st.Text(1, Key(owner));
    return st.Step() == SQLITE_ROW ? st.ColumnInt(0) : 0;
}

bool Store::AddSurveyAnswers(const std::string& screenName, const std::string& answers, std::int64_t received) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    // Each submission adds a row, so a member can have several, and SurveyAnswers returns them
    // oldest first.
    Statement st(m_db, "INSERT INTO survey_answer (name_key, answers, received) VALUES (?1, ?2, ?3);");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    st.Text(2, answers);
    st.Int(3, received);
    return st.Step() == SQLITE_DONE;
}

std::vector<std::string> Store::SurveyAnswers(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    if (!m_db) return out;
    Statement st(m_db, "SELECT answers FROM survey_answer WHERE name_key = ?1 ORDER BY id;");
    if (!st.Ok()) return out;
    st.Text(1, Key(screenName));
    while (st.Step() == SQLITE_ROW) out.push_back(st.ColumnText(0));
    return out;
}

bool Store::AddFeedback(const std::string& screenName, const Feedback& f) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Statement st(m_db, "INSERT INTO feedback (name_key, rating, liked, improve, comment, received)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    if (!st.Ok()) return false;
    st.Text(1, Key(screenName));
    st.Int(2, f.rating);
    st.Text(3, f.liked);
    st.Text(4, f.improve);
    st.Text(5, f.comment);
    st.Int(6, f.received);
    return st.Step() == SQLITE_DONE;
}

std::vector<Store::Feedback> Store::FeedbackFrom(const std::string& screenName) {
    std::lock_guard lock(m_mutex);
    std::vector<Feedback> out;
    if (!m_db) return out;
    Statement st(m_db, "SELECT rating, liked, improve, comment, received FROM feedback WHERE name_key = ?1 ORDER BY id;");
    if (!st.Ok()) return out;
    st.Text(1, Key(screenName));
    // The braces fill Feedback by position, so the SELECT list, the column numbers and the order
    // of the struct's fields have to change together.
    while (st.Step() == SQLITE_ROW)
        out.push_back({st.ColumnInt(0), st.ColumnText(1), st.ColumnText(2), st.ColumnText(3), st.ColumnInt64(4)});
    return out;
}

std::vector<Store::Forum> Store::Forums() {
    std::lock_guard lock(m_mutex);
    std::vector<Forum> out;
    if (!m_db) return out;
    // The posts are counted in a subquery so that a forum without posts is still listed, with a
    // count of 0; a plain join would drop it.
    Statement st(m_db, "SELECT f.id, f.name, f.description, (SELECT COUNT(*) FROM post p WHERE p.forum = f.id) "
                       "FROM forum f ORDER BY f.id;");
    if (!st.Ok()) return out;
    while (st.Step() == SQLITE_ROW) out.push_back({st.ColumnInt64(0), st.ColumnText(1), st.ColumnText(2), st.ColumnInt(3)});
    return out;
}

std::vector<Store::Post> Store::Posts(std::int64_t forum) {
    std::lock_guard lock(m_mutex);
    std::vector<Post> out;
    if (!m_db) return out;
    Statement st(m_db, "SELECT id, author, subject, text, posted FROM post WHERE forum = ?1 ORDER BY id;");
    if (!st.Ok()) return out;
    st.Int(1, forum);
    while (st.Step() == SQLITE_ROW)
        out.push_back({st.ColumnInt64(0), st.ColumnText(1), st.ColumnText(2), st.ColumnText(3), st.ColumnInt64(4)});
    return out;
}

std::int64_t Store::AddPost(std::int64_t forum, const std::string& author, const std::string& subject,
                            const std::string& text, std::int64_t posted) {
    std::lock_guard lock(m_mutex);
    if (!m_db) return 0;
    // Selecting the id from forum makes the insert depend on the forum's existence: an unknown id
    // selects no row and inserts nothing. The step still ends with SQLITE_DONE then, so the change
    // count below tells the two cases apart.
    Statement st(m_db, "INSERT INTO post (forum, author, subject, text, posted) SELECT id, ?2, ?3, ?4, ?5 FROM forum WHERE id = ?1;");
    if (!st.Ok()) return 0;
    st.Int(1, forum);
    st.Text(2, author);
    st.Text(3, subject);
    st.Text(4, text);
    st.Int(5, posted);
    if (st.Step() != SQLITE_DONE || sqlite3_changes(m_db) != 1) return 0;
    return sqlite3_last_insert_rowid(m_db);
}

bool Store::SetCarrierAccount(const std::string& network, const std::string& account, const std::string& password) {
    std::string salt, hash;
    const int iterations = m_iterations;
    if (!SaltAndHash(password, iterations, salt, hash)) return false;
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    // Setting an existing account again replaces its row with a fresh salt and hash, which is how
    // a password is changed. The network is folded to lower case, but the account is stored and
    // matched exactly as given.
    Statement st(m_db, "INSERT OR REPLACE INTO carrier_account (network_key, account, salt, hash, iterations) "
                       "VALUES (?1, ?2, ?3, ?4, ?5);");
    if (!st.Ok()) return false;
    st.Text(1, Key(network));
    st.Text(2, account);
    st.Blob(3, salt);
    st.Blob(4, hash);
    st.Int(5, iterations);
    return st.Step() == SQLITE_DONE;
}

bool Store::CheckCarrierAccount(const std::string& network, const std::string& account, const std::string& password) {
    return CheckHash("carrier_account", "network_key = ?1 AND account = ?2", Key(network), account, password);
}

// Zero also when the store is not open or the query fails.
int Store::CarrierAccountCount() {
    std::lock_guard lock(m_mutex);
    if (!m_db) return 0;
    Statement st(m_db, "SELECT COUNT(*) FROM carrier_account;");
    return st.Ok() && st.Step() == SQLITE_ROW ? st.ColumnInt(0) : 0;
}

} // namespace zlvhost
