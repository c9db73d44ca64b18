// The address book: section "Address Book" of "zlvo.ini", one key per screen name, "1" listed and
// "0" deleted (the key stays).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::community {

inline constexpr std::size_t kAddressNameChars = 8;
inline constexpr const char* kAddressBookSection = "Address Book";
inline constexpr const char* kAddressBookFileName = "zlvo.ini";

// True when `name` can be a key of the section: not empty, no control characters, no '=', and
// not starting with ';' or '[' (those would make it a value, a comment or a section header).
bool AddressNameStorable(std::string_view name);

// The address book in the profile file at `path` ("zlvo.ini" of the current directory by default).
class AddressBook {
public:
    explicit AddressBook(std::string path = kAddressBookFileName);

    // The keys whose value reads as a nonzero integer, in file order.
    std::vector<std::string> Names() const;
    // Writes "1" for `name` (cut to 8 characters). False when the name is not storable or the
    // file could not be written (the old file is then unchanged).
    bool Add(std::string_view name);
    // Writes "0" for `name`. False when the file could not be written.
    bool Remove(std::string_view name);

private:
    std::string m_path;
};

} // namespace zlvo::community
