// The access-number phone book ZLVO.FBK: carrier networks and their access numbers by speed, and
// the long-distance rule that turns a book number into the number dialled.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "notice.h"

namespace zlvo::setup {

inline constexpr const char* kPhoneBookFileName = "ZLVO.FBK";
inline constexpr int kMaxNetworks = 8;

struct AccessNumber {
    int nKey = 0;             // network index * 10 + speed index
    std::string szState;      // up to 2
    std::string szCity;       // up to 25
    std::string szBookNumber; // up to 25; area code in characters 2-4, local part from character 6
};

struct PhoneBook {
    std::vector<std::string> networks; // up to 8 names of up to 10 characters
    std::vector<AccessNumber> numbers;
};

// Loads `path`. A missing file fails with its notice; lines that cannot be read (a missing
// separator, a key that is not a number, a number with characters a modem would not dial) are
// skipped and reported once, as are networks beyond the eighth.
std::optional<PhoneBook> LoadPhoneBook(const std::string& path, Notices& notices);
// The same on the text of the file.
PhoneBook ParsePhoneBook(const std::string& text, Notices& notices);

// Speed names: the Settings dialog's ("2400", "9600", "14.4K") and the book's ("2400 bps", ...).
const char* SpeedName(int speed);
const char* BookSpeedName(int speed);

// The entries of a network at a speed, in file order.
std::vector<AccessNumber> NumbersFor(const PhoneBook& book, int network, int speed);

// The list line of an entry: "state\tcity\tnumber\tspeed name".
std::string BookLine(const AccessNumber& entry, int speed);
// The number of a list line: the text between its second and third tab.
std::string NumberOfLine(const std::string& line);

// Whether a book number lies outside the local area code (first three characters of `areaCode`
// against the number's second to fourth). Only meaningful when `areaCode` is not empty.
bool IsLongDistance(const std::string& areaCode, const std::string& number);
// The number to store: "1" and the whole number when long distance, else the local part (from
// the sixth character on).
std::string NumberToDial(const std::string& number, bool longDistance);

} // namespace zlvo::setup
