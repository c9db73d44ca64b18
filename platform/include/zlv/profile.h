// Profile files: 8-bit INI text with the lookup rules the client's settings rely on.
//
// Sections and keys match without regard to case. A missing key gives the caller's default. Reading
// into a buffer of n characters returns at most n - 1 characters and a terminating zero. Integer
// reads take the leading decimal number (sign allowed), else the default. Writes create the file,
// section or key as needed and keep every other line (comments, unknown lines, order) as it was;
// lines are written with CR LF, and LF alone is read as well. Every write replaces the file
// atomically: on failure the old file is untouched and the call returns false.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zlv/platform_export.h"

namespace zlv::profile {

// Private profile files, given by path.

// Copies the value of `key` in `section` (or `def` when the key or file is missing; a null `def`
// reads as empty) into `buf`, at most `size` - 1 characters plus a terminator. Surrounding blanks
// and one pair of enclosing double quotes are removed. Returns the number of characters copied.
// A `size` of 0 copies nothing and returns 0.
ZLV_PLATFORM_API std::size_t GetString(const std::string& path, const char* section, const char* key,
                                       const char* def, char* buf, std::size_t size);

// The value as a std::string (no length limit); `def` when missing.
ZLV_PLATFORM_API std::string GetString(const std::string& path, const char* section, const char* key,
                                       const std::string& def = {});

// The leading decimal number of the value (blanks, optional sign, digits); `def` when the key is
// missing or the value does not start with a number.
ZLV_PLATFORM_API int GetInt(const std::string& path, const char* section, const char* key, int def);

// Sets `key` in `section` to `value`, creating file, section and key as needed. A null `value`
// deletes the key; a null `key` deletes the whole section. Returns false when the file could not
// be written (the old file is then unchanged). An empty or null section name is refused.
ZLV_PLATFORM_API bool WriteString(const std::string& path, const char* section, const char* key,
                                  const char* value);

// Key names of a section in file order (empty when the section is missing).
ZLV_PLATFORM_API std::vector<std::string> GetKeys(const std::string& path, const char* section);

// Section names in file order.
ZLV_PLATFORM_API std::vector<std::string> GetSections(const std::string& path);

// The user profile: the file holding the "Zelvo Online" settings section, in the config directory.
ZLV_PLATFORM_API std::string UserProfilePath();
ZLV_PLATFORM_API std::size_t GetUserString(const char* section, const char* key, const char* def, char* buf,
                                           std::size_t size);
ZLV_PLATFORM_API std::string GetUserString(const char* section, const char* key, const std::string& def = {});
ZLV_PLATFORM_API int GetUserInt(const char* section, const char* key, int def);
ZLV_PLATFORM_API bool WriteUserString(const char* section, const char* key, const char* value);

} // namespace zlv::profile
