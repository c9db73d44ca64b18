// The address book section of the client's private profile file.
#include "community/address_book_file.h"

#include "zlv/profile.h"

namespace zlvo::community {

// Keeps the address book as keys of one profile section, where a nonzero value lists a name and
// "0" hides it. Nothing is cached: Names, Add and Remove go to the file at m_path on each call.
// Add and Remove share this check, so neither writes a key it refuses.
bool AddressNameStorable(std::string_view name) {
    if (name.empty() || name.front() == ';' || name.front() == '[') return false;
    bool visible = false;
    for (char c : name) {
        // Without the cast, accented Latin-1 letters could be negative as char and fail as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '=') return false;
        if (c != ' ') visible = true;
    }
    return visible;
}

AddressBook::AddressBook(std::string path) : m_path(std::move(path)) {}

std::vector<std::string> AddressBook::Names() const {
    std::vector<std::string> names;
    for (const std::string& key : zlv::profile::GetKeys(m_path, kAddressBookSection))
        if (zlv::profile::GetInt(m_path, kAddressBookSection, key.c_str(), 0) != 0) names.push_back(key);
    return names;
}

bool AddressBook::Add(std::string_view name) {
    // The cut comes before the check: "Smithson=x" becomes "Smithson" and passes.
    const std::string key(name.substr(0, kAddressNameChars));
    if (!AddressNameStorable(key)) return false;
    return zlv::profile::WriteString(m_path, kAddressBookSection, key.c_str(), "1");
}

bool AddressBook::Remove(std::string_view name) {
    const std::string key(name.substr(0, kAddressNameChars));
    if (!AddressNameStorable(key)) return false;
    return zlv::profile::WriteString(m_path, kAddressBookSection, key.c_str(), "0");
}

} // namespace zlvo::community
