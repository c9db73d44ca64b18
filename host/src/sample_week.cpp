// The generated sample week of TV listings for the three areas, written as an XMLTV document.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zlvhost/content.h"

namespace zlvhost {

namespace {

// A small deterministic mixer, so the same week always comes out the same.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Three products are XORed, then shifted and multiplied so that high bits reach the low ones,
    // which the later % and & tests depend on. The arithmetic is unsigned and wraps by definition.
    // The offsets on b and c keep day 0 or slot 0 from contributing nothing.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// One entry of a pool. For films the category holds the genre, since Programme writes "Movie"
// ahead of it.
struct Show {
    const char* title;
    const char* category;
    const char* description;
};

// Pool sizes are part of the result: Pick takes the hash modulo the entry count, so adding,
// removing or reordering entries changes the generated week. This pool fills the broadcast slots
// at 6:00, 12:00, 17:00, 18:00 and 23:00.
const Show kNews[] = {
    {"Eyewitness News", "News", "Local and national news, weather and sports."},
    {"News at Noon", "News", "The midday headlines and the five-day forecast."},
    {"Evening News", "News", "The day's top stories from around the nation."},
    {"Late News", "News", "Tonight's headlines, sports scores and weather."},
};
// Used for the 8:00 broadcast slot, weekends included.
const Show kMorning[] = {
    {"Good Morning Today", "Talk", "News, weather, cooking and guests to start the day."},
    {"Sunrise Magazine", "Talk", "Interviews and features for early risers."},
};
// Fills the broadcast slots at 9:00, 9:30 and 18:30, on weekends too.
const Show kGames[] = {
    {"Spin for Cash", "Game", "Contestants spin the big wheel for prizes."},
    {"Name That Price", "Game", "Shoppers guess the prices of everyday goods."},
    {"Word Ladder", "Game", "Two teams climb a ladder of clues."},
    {"Double Dare Quiz", "Game", "Trivia with a twist of physical stunts."},
};
// Weekday talk at 10:00, 14:30 and 16:00, and the 23:35 slot on all days, which reaches this pool
// through the final else in Day.
const Show kTalk[] = {
    {"The Marla Show", "Discussion", "Guests talk about family feuds and reunions."},
    {"Afternoon Talk", "Discussion", "Celebrity guests and a studio audience."},
    {"Town Hall", "Discussion", "Viewers call in on the issue of the week."},
};
// Weekdays at 11:00, 12:30 and 13:30; sports take these slots on weekends.
const Show kSoaps[] = {
    {"Harbor Lights", "Drama", "A secret from the past threatens the Vance family."},
    {"Days of Our Town", "Drama", "Julia makes a choice that changes everything."},
    {"The Restless Hearts", "Drama", "A wedding is interrupted by a stranger."},
    {"General Clinic", "Drama", "The hospital board faces a scandal."},
};
// Broadcast half hours at 19:00 and 19:30, each picked with its own hash.
const Show kSitcoms[] = {
    {"Roommates", "Comedy", "Four friends share one small apartment."},
    {"Family Matters Most", "Comedy", "Dad tries to fix the plumbing himself."},
    {"The Diner", "Comedy", "A new cook shakes up the late shift."},
    {"Cab Company", "Comedy", "The drivers stage a talent contest."},
    {"Home Run Harry", "Comedy", "A retired ballplayer coaches his son's team."},
    {"Office Hours", "Comedy", "The boss announces a surprise inspection."},
};
// Fills the broadcast hour at 20:00.
const Show kDramas[] = {
    {"Precinct Twelve", "Drama", "Detectives track a jewel thief through the subway."},
    {"City Hospital", "Drama", "A blizzard fills the emergency room."},
    {"The Law Firm", "Drama", "A young lawyer takes an impossible case."},
    {"Starship Horizon", "Science Fiction", "The crew meets a race of living crystals."},
    {"Mystery Lane", "Mystery", "A writer solves a murder at a country inn."},
    {"The Frontier", "Western", "A marshal keeps the peace in a railroad town."},
};
// Shared by the broadcast film at 21:00 and the film channels.
const Show kMovies[] = {
    {"The Long Journey", "Adventure", "Two brothers cross the desert to find their father."},
    {"Midnight Express Train", "Thriller", "A passenger witnesses a crime nobody believes."},
    {"Laughing Matters", "Comedy", "A stand-up comic inherits a funeral home."},
    {"The Sea Captain", "Adventure", "A captain and his crew brave a hurricane."},
    {"Love in Paris", "Comedy-Drama", "An American chef finds romance abroad."},
    {"Galaxy Patrol", "Science Fiction", "Space rangers defend a distant colony."},
    {"The Quiet Town", "Mystery", "A sheriff uncovers a town's buried secret."},
    {"Song of the West", "Western", "A singing cowboy clears his name."},
    {"Broadway Dreams", "Musical", "A chorus girl gets her big break."},
    {"The Haunted Manor", "Fantasy", "A family moves into a house with a ghost."},
    {"Deadline", "Thriller", "A reporter races to expose a conspiracy."},
    {"Island of Giants", "Fantasy", "Explorers find a lost world."},
};
// Shared by the sports channel and the weekend daytime of the broadcast channels.
const Show kSports[] = {
    {"SportsCenter", "Sports", "Highlights, scores and news from the world of sports."},
    {"College Basketball", "Sports", "A conference match-up live from the arena."},
    {"NHL Hockey", "Sports", "Regular season action on the ice."},
    {"Pro Football Preview", "Sports", "Analysis of this weekend's games."},
    {"Tennis Classics", "Sports", "A memorable final replayed in full."},
    {"Golf Tour", "Sports", "The third round of the desert classic."},
};
// Shared by the children's channels and the broadcast half hour at 15:30 on weekdays.
const Show kKids[] = {
    {"Captain Comet", "Children", "Cartoon: the captain saves the moon base."},
    {"Puppet Town", "Children", "Songs and stories with the puppets of Puppet Town."},
    {"Dino Pals", "Children", "Cartoon: the dinosaurs build a tree house."},
    {"Science Kids", "Children", "Experiments you can try at home."},
    {"The Magic Crayon", "Children", "Cartoon: a crayon that draws real things."},
};
// For the news channel; the broadcast channels draw their news from kNews.
const Show kNewsCable[] = {
    {"World Report", "News", "International news from correspondents worldwide."},
    {"Money Line", "News", "Business news and the markets."},
    {"Headline News", "News", "The latest headlines every half hour."},
    {"Crossfire Debate", "Discussion", "Two sides of the political issue of the day."},
    {"Larry Live", "Discussion", "Interviews with newsmakers and call-in questions."},
};
// Programme writes these names into the XML without Escape, so they must hold no markup
// characters.
const char* const kActors[] = {"Jane Carter", "Tom Hale", "Maria Lopez", "Sam Brooks", "Lena Fox", "Victor Grant",
                               "Alice Moore", "Ray Dunn", "Nora Price", "Paul Kent", "Ruth Ellis", "Carl Reyes"};

// N is deduced from the array, so the index stays in range whatever the pool's size: a hash of 14
// in a pool of 4 picks entry 2. The result refers to the pool itself, not to a copy.
template <std::size_t N>
const Show& Pick(const Show (&pool)[N], std::uint32_t h) { return pool[h % N]; }

// Serves element text and double-quoted attribute values alike; an apostrophe can stay as it is in
// both. Other bytes, including parts of multi-byte characters, pass unchanged.
void Escape(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
}

// Takes minutes counted from day 0 of DateFromDays and gives an XMLTV time, YYYYMMDDhhmmss,
// without a zone. It expects no negative value, as the division truncates toward zero. A programme
// that starts at minute 1415 and lasts 25 minutes stops at 1440, which comes out as 000000 on the
// next day.
std::string Stamp(std::int64_t minutes) {
    const std::int64_t days = minutes / 1440;
    const int m = static_cast<int>(minutes - days * 1440);
    const Date d = DateFromDays(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d00", d.year, d.month, d.day, m / 60, m % 60);
    return buf;
}

// Chooses the schedule that Day builds. A new kind needs its own case there, as the switch has no
// default.
enum class Kind { Broadcast, Movies, News, Sports, Kids };

struct Slot {
    int start_min; // minute of day
    int length_min;
};

// start is in minutes from day 0, length in minutes. h is the slot's hash; it settles the credits
// and the year, so these come out the same on each run, like the show.
void Programme(std::string& out, const std::string& channelId, std::int64_t start, int length, const Show& show,
               std::uint32_t h, bool movie) {
    // The elements are written in the order the XMLTV DTD asks for: title, desc, credits, date,
    // category.
    out += "  <programme start=\"" + Stamp(start) + "\" stop=\"" + Stamp(start + length) + "\" channel=\"";
    Escape(out, channelId);
    out += "\">\n    <title>";
    Escape(out, show.title);
    out += "</title>\n    <desc>";
    Escape(out, show.description);
    out += "</desc>\n";
    // Films carry credits in every case, other shows when the two low bits of h are zero, about
    // one in four. Such shows have an even h and so get two actors; films get two or three.
    if (movie || (h & 3) == 0) {
        out += "    <credits>\n";
        for (int k = 0; k < 2 + static_cast<int>(h % 2); ++k) {
            out += "      <actor>";
            // Each actor comes from a different shift of h. With h = 200 the first is (200 >> 4) %
            // 12 = 0, Jane Carter, and the second (200 >> 7) % 12 = 1, Tom Hale.
            out += kActors[(h >> (4 + 3 * k)) % (sizeof kActors / sizeof kActors[0])];
            out += "</actor>\n";
        }
        out += "    </credits>\n";
    }
    // Years run from 1950 to 1994; h = 200 gives 200 % 45 = 20, so 1970.
    if (movie) out += "    <date>" + std::to_string(1950 + static_cast<int>(h % 45)) + "</date>\n";
    out += "    <category>";
    out += movie ? "Movie" : show.category;
    out += "</category>\n";
    if (movie) {
        out += "    <category>";
        out += show.category;
        out += "</category>\n";
    }
    out += "  </programme>\n";
}

void Day(std::string& out, const std::string& id, Kind kind, std::int64_t day, std::uint32_t seed) {
    const std::int64_t base = day * 1440;
    // Depends on seed, day and slot alone, so calling h(i) twice below yields one value for both
    // the show and its credits.
    auto h = [&](int slot) { return Mix(seed, static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(slot)); };
    switch (kind) {
    case Kind::Broadcast: {
        const bool weekend = Weekday(day) == 0 || Weekday(day) == 6;
        // Start and length in minutes of the day. The slots join without gaps from 6:00 to
        // midnight: 1380 + 35 = 1415 and 1415 + 25 = 1440. The position i feeds the hash, so
        // inserting a slot changes the picks of those after it.
        const Slot slots[] = {{360, 120}, {480, 60}, {540, 30}, {570, 30}, {600, 60}, {660, 60}, {720, 30},
                              {750, 60}, {810, 60}, {870, 60}, {930, 30}, {960, 60}, {1020, 60}, {1080, 30},
                              {1110, 30}, {1140, 30}, {1170, 30}, {1200, 60}, {1260, 120}, {1380, 35}, {1415, 25}};
        for (int i = 0; i < static_cast<int>(sizeof slots / sizeof slots[0]); ++i) {
            const auto [start, len] = slots[i];
            const std::uint32_t x = h(i);
            // The tests match exact start times and their order matters. News, morning and game
            // slots are tested before the weekend, so the noon news stays on those days while the
            // rest of 10:00 to 17:00 turns to sports. Changing a start in the table means changing
            // it here as well, or the slot can end in the final talk branch.
            const Show* s = nullptr;
            bool movie = false;
            if (start == 360 || start == 720 || start == 1020 || start == 1080 || start == 1380) s = &Pick(kNews, x + static_cast<std::uint32_t>(start));
            else if (start == 480) s = &Pick(kMorning, x);
            else if (start == 540 || start == 570 || start == 1110) s = &Pick(kGames, x);
            else if (weekend && start >= 600 && start < 1020) s = &Pick(kSports, x);
            else if (start == 600 || start == 870 || start == 960) s = &Pick(kTalk, x);
            else if (start == 660 || start == 750 || start == 810) s = &Pick(kSoaps, x + static_cast<std::uint32_t>(start));
            else if (start == 930) s = &Pick(kKids, x);
            else if (start == 1140 || start == 1170) s = &Pick(kSitcoms, x);
            else if (start == 1200) s = &Pick(kDramas, x);
            else if (start == 1260) { s = &Pick(kMovies, x); movie = true; }
            else s = &Pick(kTalk, x);
            Programme(out, id, base + start, len, *s, x, movie);
        }
        break;
    }
    case Kind::Movies:
        // Nine two-hour films from 6:00 to midnight.
        for (int i = 0, start = 360; start < 1440; ++i, start += 120) Programme(out, id, base + start, 120, Pick(kMovies, h(i)), h(i), true);
        break;
    case Kind::News:
        for (int i = 0, start = 360; start < 1440; ++i, start += 60) Programme(out, id, base + start, 60, Pick(kNewsCable, h(i) + static_cast<std::uint32_t>(i)), h(i), false);
        break;
    case Kind::Sports:
        for (int i = 0, start = 360; start < 1440; ++i, start += 120) Programme(out, id, base + start, 120, Pick(kSports, h(i)), h(i), false);
        break;
    case Kind::Kids:
        // Thirty half hours; the loop stops at 1260, so these channels end at 21:00.
        for (int i = 0, start = 360; start < 1260; ++i, start += 30) Programme(out, id, base + start, 30, Pick(kKids, h(i) + static_cast<std::uint32_t>(i)), h(i), false);
        break;
    }
}

} // namespace

// firstDay is a day number as DateFromDays counts them; the week is that day and the six after it.
std::string SampleWeekXmltv(std::int64_t firstDay) {
    struct Ch {
        std::string id;
        std::string name;
        Kind kind;
    };
    std::vector<Ch> channels;
    for (int a = 0; a < kAreaCount; ++a) {
        // Channels 0 to 4 are read below, so each area must list at least five. The area's tag in
        // the id keeps a short name used in two areas apart.
        const Area& area = Areas()[static_cast<std::size_t>(a)];
        // The first five broadcast channels of each area have their own programmes.
        for (int r = 0; r < 5; ++r)
            channels.push_back({area.channels[static_cast<std::size_t>(r)].shortName + "." + area.tag + ".zelvo",
                                area.channels[static_cast<std::size_t>(r)].shortName, Kind::Broadcast});
    }
    // Cable channels carry the same programmes in every area.
    channels.push_back({"HBO.zelvo", "HBO", Kind::Movies});
    channels.push_back({"AMC.zelvo", "AMC", Kind::Movies});
    channels.push_back({"CNN.zelvo", "CNN", Kind::News});
    channels.push_back({"ESPN.zelvo", "ESPN", Kind::Sports});
    channels.push_back({"NICK.zelvo", "NICK", Kind::Kids});
    channels.push_back({"DIS.zelvo", "DIS", Kind::Kids});

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- A sample week of TV listings for the three listing areas, generated by zlvhost. -->\n"
                      "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
                      "<tv generator-info-name=\"zlvhost sample week\">\n";
    // Channels are declared before the programmes that refer to them. Both places pass the id
    // through Escape, so the two spellings match.
    for (const auto& c : channels) {
        out += "  <channel id=\"";
        Escape(out, c.id);
        out += "\"><display-name>";
        Escape(out, c.name);
        out += "</display-name></channel>\n";
    }
    // A channel's position gives its seed: channel 0 gets 13, channel 1 gets 7919 + 13 = 7932. Two
    // channels of one kind therefore differ, and reordering the list changes their weeks.
    for (std::size_t c = 0; c < channels.size(); ++c)
        for (std::int64_t d = firstDay; d < firstDay + 7; ++d)
            Day(out, channels[c].id, channels[c].kind, d, static_cast<std::uint32_t>(c * 7919 + 13));
    out += "</tv>\n";
    return out;
}

} // namespace zlvhost
