// Horoscope texts of the day and the service menus sent in the frames record.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "word_mixer.h"
#include "zlvhost/content.h"

namespace zlvhost {

namespace {

// One row of the sign table. A row's index is the sign number that HoroscopeSign returns and
// HoroscopeText takes, so moving a row changes what a number means to the client.
struct SignInfo {
    const char* name;
    const char* dates;
    const char* nature;
};

// In the order the client numbers them (1037..1049).
const SignInfo kSigns[] = {
    {"Aquarius", "January 20 - February 18", "Independent and inventive, you see the world a little ahead of everyone else."},
    {"Aries", "March 21 - April 19", "Bold and quick to act, you are happiest when you lead the way."},
    {"Cancer", "June 21 - July 22", "Caring and loyal, you keep your home and your friends close."},
    {"Capricorn", "December 22 - January 19", "Patient and ambitious, you climb steadily toward your goals."},
    {"Gemini", "May 21 - June 20", "Curious and talkative, you are never short of ideas or friends."},
    {"Leo", "July 23 - August 22", "Warm and generous, you light up every room you enter."},
    {"Birthday", "born on this day", "The year ahead brings new friends, fresh starts and a few surprises."},
    {"Libra", "September 23 - October 22", "Fair and charming, you bring balance wherever you go."},
    {"Pisces", "February 19 - March 20", "Gentle and imaginative, you feel what others only think."},
    {"Scorpio", "October 23 - November 21", "Intense and determined, you never give up on what matters."},
    {"Sagittarius", "November 22 - December 21", "Adventurous and honest, you are always ready for the road."},
    {"Taurus", "April 20 - May 20", "Steady and practical, you enjoy the good things in life."},
    {"Virgo", "August 23 - September 22", "Careful and helpful, you notice the details others miss."},
};

// HoroscopeText draws from this table three times for one text, so each sentence has to read well
// next to any other and in any order.
const char* const kToday[] = {
    "A conversation you have been putting off goes better than you expect.",
    "Someone from your past gets in touch with welcome news.",
    "Take the long way home: a small detour brings a pleasant surprise.",
    "Your patience is tested in the morning, but the evening is yours.",
    "A good day to finish what you started last week.",
    "Trust your first impression of a new acquaintance.",
    "Money matters look brighter after a careful look at the numbers.",
    "An invitation arrives that is worth accepting.",
    "You are at your best when you listen more than you speak today.",
    "A change of plans turns out to be a blessing.",
    "Your sense of humor gets you through a tense moment.",
    "Spend some time outdoors; fresh air clears your head.",
    "A small act of kindness comes back to you twice over.",
    "Do not sign anything important before reading it twice.",
    "An old hobby is worth picking up again.",
};
const char* const kLove[] = {
    "Romance favors the brave: say what you feel.",
    "A quiet evening at home strengthens an important bond.",
    "Someone admires you from a distance.",
    "Plan something special for the one you love.",
    "Single? A friend of a friend may catch your eye.",
};
const char* const kWork[] = {
    "A colleague needs your help; offering it pays off.",
    "Your ideas get the attention they deserve.",
    "Keep your desk tidy and your schedule tidier.",
    "A deadline looks tight, but you have the skills to meet it.",
    "Avoid office gossip and keep your own counsel.",
};
// These complete the phrase "settle in with ", which is why they start in lower case with an
// article and carry no full stop; HoroscopeText adds that.
const char* const kWatch[] = {
    "a classic movie", "a nature documentary", "a good mystery", "a comedy with friends",
    "the late news", "a sports match", "a musical", "an old western",
};

// Turns a pair of numbers into a well spread 32-bit value. The arithmetic is unsigned, so overflow
// simply wraps and the same pair gives the same result on every run and machine. Multiplication
// and addition bind tighter than ^, so the two products are formed before they are combined.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x632BE59Bu) * 0x85EBCA77u;
    // Each shift folds high bits into the low ones. Without them the low bits of the result would
    // depend only on the low bits of the inputs, and small steps in the day would show as a
    // pattern.
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Shortens the menu tables below. The arguments are passed on in the order of the entry's own
// fields, so a change in the field order of pages::MenuEntry has to be followed here.
pages::MenuEntry E(int slot, int picture, const char* label, const char* description, const char* command) {
    return {slot, picture, label, description, command};
}

} // namespace

// The list is built from kSigns on the first call and kept for the life of the process, so the
// returned reference stays valid. Its order is that of the table, which lets HoroscopeSign use a
// position in it as the sign number.
const std::vector<std::string>& HoroscopeSigns() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& s : kSigns) v.emplace_back(s.name);
        return v;
    }();
    return names;
}

// Finds a sign by name without regard to case or spaces: " Leo " and "L E O" both give 5. The
// whole name must match, so "Sag" gives -1, and so does an empty name.
int HoroscopeSign(std::string_view name) {
    std::string n;
    for (char c : name)
        if (c != ' ') n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (std::size_t i = 0; i < HoroscopeSigns().size(); ++i) {
        std::string s = HoroscopeSigns()[i];
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == n) return static_cast<int>(i);
    }
    return -1;
}

// Builds the text from the sign and the day alone, with nothing stored between calls, so members
// who ask for the same sign on the same day get the same seeds. A sign outside the table, such as
// the -1 of HoroscopeSign, gives an empty string.
std::string HoroscopeText(int sign, std::int64_t day) {
    if (sign < 0 || sign >= static_cast<int>(sizeof kSigns / sizeof kSigns[0])) return {};
    const SignInfo& s = kSigns[sign];
    // Sign numbers stay below 31, so two signs, or the same sign on neighbouring days, do not
    // share a seed: day 2 with sign 5 gives 67, day 3 with sign 0 gives 93. The argument k
    // separates the draws within one text; a new line should take a k not yet used, or it will
    // move in step with another.
    const auto h = [&](std::uint32_t k) { return Mix(static_cast<std::uint32_t>(day * 31 + sign), k); };
    std::string t;
    t += s.name;
    t += " (";
    t += s.dates;
    t += ")\n\n";
    t += s.nature;
    // The birthday text opens over the sign chooser: it says where the signs are.
    if (std::string_view(s.name) == "Birthday")
        t += "\n\nYour sign: press Cancel below, then choose it among the twelve signs on the Horoscopes page.";
    t += "\n\nToday: ";
    t += Pick(kToday, h(1));
    t += " ";
    t += Pick(kToday, h(2) + 7);
    t += " ";
    t += Pick(kToday, h(3) + 3);
    t += "\n\nLove: ";
    t += Pick(kLove, h(4));
    t += "\n\nWork: ";
    t += Pick(kWork, h(5));
    t += "\n\nTonight on TV: settle in with ";
    t += Pick(kWatch, h(6));
    // The remainder lies in 0..48, so the numbers run from 1 to 49: a hash of 97 leaves 48 and
    // prints 49, 98 leaves 0 and prints 1. The three are drawn independently and may be equal.
    t += ".\n\nLucky numbers: " + std::to_string(h(7) % 49 + 1) + ", " + std::to_string(h(8) % 49 + 1) + ", " +
         std::to_string(h(9) % 49 + 1);
    return t;
}

// Builds a fresh menu on each call from fixed texts. The cover goes into the frames list, the four
// departments into the named submenus.
pages::FramesMenu ServiceMenu() {
    pages::FramesMenu m;
    m.heading = "Welcome to Zelvo Online, the television service";
    m.title = "Zelvo Online";
    m.value = 1;
    m.main = E(0, 1, "Zelvo Online", "Television listings, chat, mail and more", "zlv_lst");
    // The cover page: four featured entries (slots 0..3).
    pages::MenuFrame cover;
    cover.title = "Cover Page";
    cover.entries = {
        E(0, 187, "Tonight", "What is on tonight in your area", "zlv_lst"),
        E(1, 60, "Horoscopes", "Your stars for today", "horo1"),
        E(2, 40, "Chat", "Talk with other members", "chat"),
        E(3, 70, "Crossword", "The TV crossword puzzle", "cross_wd"),
    };
    // The cover is the single element of frames; the departments are reached through submenus
    // instead.
    m.frames.push_back(cover);
    // Departments 1..4: rows in slots 0..11, featured entries in slots 12..15.
    pages::MenuFrame listings{"Listings", {
        E(0, 187, "Tonight's Primetime", "Tonight's shows in your area", "zlv_lst"),
        E(1, 2, "Extended Listings", "Two weeks of listings by date and time", "zlv_lst"),
        E(2, 3, "Custom Listings", "Search by title, word, category, date or network", "zlv_lst"),
        E(3, 4, "Movies", "Movies on TV this week", "mov_lst"),
        E(4, 5, "Sports", "Sports on TV this week", "spo_lst"),
        E(5, 6, "Kids", "Children's programmes", "chi_lst"),
        E(6, 7, "My Guide", "Your personal viewing guide", "zlv_ptv"),
        E(7, 9, "My Grid", "Your channels, half hour by half hour", "zlv_gtv"),
        E(12, 187, "Primetime", "Tonight's primetime", "zlv_lst"),
        E(13, 4, "Movies", "This week's movies", "mov_lst"),
    }};
    // Slots are given explicitly, so a department may leave gaps: here the rows stop at 4 and the
    // featured entry still sits at 12.
    pages::MenuFrame departments{"Departments", {
        E(0, 10, "Soaps", "Daytime drama news and recaps", "soaps"),
        E(1, 11, "TV News", "News from the world of television", "news"),
        E(2, 12, "Grapevine", "Gossip and rumours", "grapevi"),
        E(3, 13, "Shopping", "The Zelvo store", "zlv_shop"),
        E(4, 14, "Customer Service", "Help with your account", "zlv_csrv"),
        E(12, 10, "Soaps", "Catch up on your stories", "soaps"),
    }};
    pages::MenuFrame chatmail{"Chat & Mail", {
        E(0, 40, "Chat Rooms", "Talk with other members", "chat"),
        E(1, 41, "Mail", "Your online mail", "mail"),
        E(2, 42, "Forums", "Message boards", "forum"),
        E(3, 43, "Talk Show", "The live talk show", "tlkshow"),
        E(4, 44, "Party", "The party room", "party"),
        E(5, 112, "Live Events", "The week's shows and chat events", "events"),
        E(12, 40, "Chat", "Join a chat room", "chat"),
    }};
    pages::MenuFrame fun{"Fun & Games", {
        E(0, 60, "Horoscopes", "Your stars for today", "horo1"),
        E(1, 70, "TV Crossword", "The TV crossword puzzle", "cross_wd"),
        E(2, 71, "Trivia", "Test your TV knowledge", "trivia"),
        E(3, 73, "Downloads", "Photos, sounds and records to download", "files"),
        E(12, 60, "Horoscopes", "Read your horoscope", "horo1"),
    }};
    // The first string of each pair is the submenu's key and is separate from the title shown, as
    // with "fungames" and "Fun & Games". The order is that of departments 1 to 4.
    m.submenus = {{"listings", listings}, {"departments", departments}, {"chatmail", chatmail}, {"fungames", fun}};
    return m;
}

} // namespace zlvhost
