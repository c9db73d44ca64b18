// The departments' content, made by code from small word pools and the day, so that every list has
// pages to browse and the texts change through the sample week.
#include "zlvhost/departments.h"

#include <algorithm>

#include "word_mixer.h"
#include "zlvhost/content.h"
#include "zlvhost/files.h"

namespace zlvhost {

namespace {

// Fixes the salt for this file, so callers pass just two numbers: a seed made from the day or week
// and the item's place, and a second number that tells one draw from the next. A changed salt or
// seed formula gives the departments that draw through it different texts for the same day.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) { return SaltedMix(a, b, 0x7F4A7C15u); }

// In the order of Weekday()'s results, 0 for Sunday to 6 for Saturday; kShortDays and the cases in
// DayChatEvent count the same way.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// --- Soaps ------------------------------------------------------------------------------------
struct Soap {
    const char* name;
    const char* town;
    const char* people[4];
};
const Soap kSoaps[] = {
    {"City Hospital", "Port Haven", {"Dr. Ellen Marsh", "Nurse Tom Reyes", "Dr. Victor Kane", "Lila Marsh"}},
    {"Harbor Lights", "Salt Cove", {"Jack Dunmore", "Grace Dunmore", "Rita Vale", "Captain Ames"}},
    {"The Golden Years", "Maple Falls", {"Irene Cole", "Walter Cole", "Betty Shaw", "Reverend Pike"}},
    {"Silver Creek", "Silver Creek", {"Brandon Hale", "Monica Hale", "Dex Carter", "Aunt June"}},
    {"Tomorrow's Promise", "Lakeview", {"Sophie Lane", "Adam Cross", "Dana Cross", "Judge Moreau"}},
    {"Restless Hearts", "Bay City", {"Carla Diaz", "Nick Ferro", "Elaine Ferro", "Ray Booker"}},
};
const char* const kSoapTwists[] = {
    "learns the truth about the night of the fire",
    "finds a letter that was never meant to be read",
    "is torn between an old flame and a new promise",
    "returns to town with a secret and a suitcase of cash",
    "makes a confession at the worst possible moment",
    "discovers who has been sending the anonymous gifts",
    "faces a choice that could split the family apart",
    "is rushed to the hospital after a mysterious fall",
};
const char* const kSoapEnds[] = {
    "The week ends with a wedding invitation nobody expected.",
    "Friday's cliffhanger leaves a door open and the lights off.",
    "By Friday, two people know the secret, and one of them is lying.",
    "A phone call on Friday changes everything again.",
};

// Gives two records for each soap, this week's and last week's, followed by the two lines that
// lead to the forum and the chat. The texts depend on the week number alone, so they stay the same
// for seven days in a row.
std::vector<DepartmentItem> SoapItems(std::int64_t day) {
    std::vector<DepartmentItem> items;
    // Whole weeks by integer division: days 700 to 706 all give week 100. The texts therefore turn
    // over when day reaches a multiple of 7, whatever weekday that is.
    const int week = static_cast<int>(day / 7);
    for (std::size_t s = 0; s < std::size(kSoaps); ++s) {
        const Soap& soap = kSoaps[s];
        for (int w = 0; w < 2; ++w) {
            // The seed leaves 13 places per week for the 6 soaps, so neighbouring weeks share no
            // seed. With week 100 and Silver Creek (s = 3), this week's seed is 1303 and last
            // week's is 1290. One week later 1303 is the seed for "last week", so the story just
            // read comes back under that heading. More than 13 soaps would make the seeds of
            // neighbouring weeks overlap.
            const auto h = [&](std::uint32_t k) { return Mix(static_cast<std::uint32_t>((week - w) * 13 + s), k); };
            DepartmentItem it;
            it.headline = std::string(soap.name) + (w == 0 ? ": this week" : ": last week");
            it.text = std::string(soap.name) + " - the week in " + soap.town + "\n\n" + Pick(soap.people, h(1)) + " " +
                      Pick(kSoapTwists, h(2)) + ". Meanwhile " + Pick(soap.people, h(3) + 1) + " " +
                      Pick(kSoapTwists, h(4) + 3) + ".\n\n" + Pick(kSoapEnds, h(5)) +
                      "\n\nWatch " + soap.name + " weekdays; the Soaps forum discusses every episode.";
            items.push_back(std::move(it));
        }
    }
    // These two have no text of their own: the third value names the place to go to, where the
    // records above leave it out.
    items.push_back({"Soaps forum: talk about your stories", "", "forum"});
    items.push_back({"Soaps chat: the Party room", "", "party"});
    return items;
}

// --- TV News ----------------------------------------------------------------------------------
// Each topic's list line, and the record's heading.
const char* const kNewsTopics[][2] = {
    {"Comedy renewed for two more seasons", "A long-running comedy is renewed for two more seasons"},
    {"The networks' fall schedules", "The networks announce their fall schedules"},
    {"A 24-hour weather channel", "A cable channel launches a 24-hour weather service"},
    {"Viewers pick the best theme song", "Viewers vote for the best theme song of the decade"},
    {"Game show host: 5,000 episodes", "A beloved game show host celebrates 5,000 episodes"},
    {"Ratings: a record season finale", "Ratings: the season finale draws its biggest audience"},
    {"A new late-night talk show", "A new late-night talk show starts next month"},
    {"Westerns back on weekends", "Classic westerns return to weekend afternoons"},
    {"Stereo sound on more stations", "Stereo sound comes to more local stations"},
    {"Award for a kids' science show", "A children's science show wins a national award"},
};

// A list line of at most `width` characters: a longer text is cut after a word, with "...".
std::string FitLine(std::string text, std::size_t width = 36) {
    if (text.size() <= width) return text;
    // Looks for the last space at or before index 33 for the default width, so that the text and
    // three dots stay within 36. A 40-character text with its last such space at index 30 becomes
    // 30 characters and the dots, 33 in all.
    std::size_t cut = text.rfind(' ', width - 3);
    // Without a space, or with one in the first half only (before index 18 of 36), cutting at a
    // word would lose too much, so the text is cut inside the word at width - 3.
    if (cut == std::string::npos || cut < width / 2) cut = width - 3;
    text.resize(cut);
    while (!text.empty() && (text.back() == ' ' || text.back() == ':' || text.back() == ',')) text.pop_back();
    return text + "...";
}

// Puts the day's news programmes from the listings first, then the made-up topics. With null
// listings the first part is left out and the ten topics still fill the list.
std::vector<DepartmentItem> NewsItems(std::int64_t day, const Listings* listings, int area) {
    std::vector<DepartmentItem> items;
    if (listings) {
        ListingQuery q;
        q.area = area;
        q.category = "News";
        // The query takes the day field of the calendar date, while the full day number goes to
        // Search as its own argument; the two must come from the same day.
        q.day = DateFromDays(day).day;
        // The clamp keeps the index inside Areas() for an area out of range. The same Area then
        // supplies the channel names and the record, so both speak of one region.
        const Area& a = Areas()[static_cast<std::size_t>(std::clamp(area, 0, kAreaCount - 1))];
        for (const ListingHit& hit : listings->Search(q, day, 16)) {
            const Programme& p = *hit.programme;
            DepartmentItem it;
            // The programme's channel is used directly as an index into this area's channels, so
            // the hits must belong to the same area. Titles can be long, hence FitLine; the topic
            // headlines below don't pass through it and must be written short enough, 36
            // characters at most, in kNewsTopics.
            it.headline = FitLine(a.channels[static_cast<std::size_t>(p.channel)].shortName + ": " + p.title);
            it.lines = ListingRecord(a, hit);
            items.push_back(std::move(it));
        }
    }
    for (std::size_t i = 0; i < std::size(kNewsTopics); ++i) {
        // Seeded with the place in the list and not with the topic, so a topic that moves up a
        // place the next day can get the other of the two follow-up sentences.
        const auto h = Mix(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(i));
        DepartmentItem it;
        // Rotates the ten topics by the day: on day 103 the list starts with topic 3 and ends with
        // topic 2, and the next day it starts with topic 4. Each topic shows once a day, in an
        // order that shifts by one. The day is expected to be zero or more.
        const auto& topic = kNewsTopics[(i + static_cast<std::size_t>(day)) % std::size(kNewsTopics)];
        it.headline = topic[0];
        it.text = std::string(topic[1]) + "\n\n" +
                  std::string(h % 2 ? "Industry insiders say the move has been planned for months. "
                                    : "The announcement came as a surprise to most viewers. ") +
                  "Zelvo Online members can talk it over in the forums and find the shows concerned in the "
                  "listings.";
        items.push_back(std::move(it));
    }
    return items;
}

// --- Grapevine --------------------------------------------------------------------------------
// Who, and what is said of them: the short forms make the list line, the long ones the record.
struct Star {
    const char* shortName;
    const char* name;
};
const Star kStars[] = {{"Sitcom star", "a sitcom star"},         {"Soap heart-throb", "a soap heart-throb"},
                       {"News anchor", "a news anchor"},         {"Game show host", "a game show host"},
                       {"Talk show guest", "a talk show guest"}, {"Cartoon voice", "a cartoon voice actor"},
                       {"Weatherman", "a weather presenter"},    {"Drama queen", "a drama queen"}};
// Both texts continue a Star's name, so the long one has to start with a verb: "a news anchor" and
// "has been taking secret singing lessons" make one sentence. The short one follows a colon on the
// list line.
struct Rumour {
    const char* shortText;
    const char* text;
};
const Rumour kRumours[] = {
    {"house-hunting", "was seen house-hunting by the lake"},
    {"writing a memoir", "is said to be writing a tell-all memoir"},
    {"turned down a part", "turned down a part in next season's biggest drama"},
    {"singing lessons", "has been taking secret singing lessons"},
    {"leaving the show?", "may be leaving the show before the finale"},
    {"a quiet dinner", "was spotted at a quiet dinner with a co-star"},
    {"a comeback special", "is rumoured to be planning a comeback special"},
    {"breakfast for all", "brought the whole crew breakfast on the last day of filming"},
};

// Pairs a star with a rumour fourteen times and closes with a line that leads to the forums. The
// star and the rumour are separate draws from pools of eight, which makes 64 pairs; nothing here
// keeps a pair from turning up twice in a day.
std::vector<DepartmentItem> GrapevineItems(std::int64_t day) {
    std::vector<DepartmentItem> items;
    for (int i = 0; i < 14; ++i) {
        // Seventeen places per day for fourteen items keep the days apart: day 100 uses seeds 1700
        // to 1713 and day 101 starts at 1717. Raising the number of items above 17 would repeat
        // some of today's lines tomorrow.
        const auto h = [&](std::uint32_t k) { return Mix(static_cast<std::uint32_t>(day * 17 + i), k); };
        const Star& who = Pick(kStars, h(1));
        const Rumour& what = Pick(kRumours, h(2));
        DepartmentItem it;
        it.headline = std::string(who.shortName) + ": " + what.shortText;
        std::string said = std::string(who.name) + " " + what.text;
        // Turns "a sitcom star ..." into "A sitcom star ...". The string holds at least the space
        // between its parts, so index 0 exists, and the cast to unsigned char is there because
        // std::toupper is undefined for negative char values.
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        it.text = "Heard on the Grapevine, " + std::string(kWeekdays[Weekday(day)]) + "\n\n" + said +
                  ", or so our sources say. Nobody at the studio would confirm it.\n\n"
                  "Heard something yourself? Tell the others in the forums.";
        items.push_back(std::move(it));
    }
    items.push_back({"Forums: share what you heard", "", "forum"});
    return items;
}

// --- Shopping ---------------------------------------------------------------------------------
struct Product {
    const char* name;
    const char* price;
    const char* about;
};
// Each item's picture is files::ShopPictures()[i], in this order.
const Product kProducts[] = {
    {"Zelvo Online mug", "$7.95", "A white stoneware mug with the Zelvo Online logo. Holds a whole primetime of coffee."},
    {"Universal remote control", "$24.95", "Runs your TV, VCR and cable box from one handset with glow-in-the-dark keys."},
    {"VHS tape five-pack", "$12.50", "Five blank 120-minute tapes for recording your favourite shows."},
    {"TV tray tables (pair)", "$34.00", "Two folding wooden trays for dinner in front of the set."},
    {"Couch potato cushion", "$14.95", "A soft cushion shaped like a potato. Machine washable."},
    {"Rabbit-ear antenna", "$9.95", "Sharper pictures on channels 2 to 13, with a fine-tuning dial."},
    {"Soap opera trivia book", "$11.95", "Five hundred questions about the daytime dramas."},
    {"Classic TV theme songs CD", "$15.95", "Twenty theme songs from the golden age of television."},
    {"Zelvo Online T-shirt", "$12.00", "A grey cotton T-shirt in sizes S to XL."},
    {"TV Guide binder", "$6.50", "Keeps a year of printed listings from your personal guide."},
    {"Screen cleaning kit", "$5.95", "A cloth and an anti-static spray for a clear picture."},
    {"Popcorn popper", "$19.95", "Hot-air popper for movie nights; no oil needed."},
};

// Each item's record, then its picture to download.
std::vector<DepartmentItem> ShopItems() {
    std::vector<DepartmentItem> items;
    const auto& pictures = files::ShopPictures();
    for (std::size_t i = 0; i < std::size(kProducts); ++i) {
        const Product& p = kProducts[i];
        DepartmentItem it;
        it.headline = std::string(p.name) + "  " + p.price;
        // The sentence about the picture is added under the same condition that adds the picture's
        // line below. The two conditions must stay alike, or the record promises a line that isn't
        // there.
        it.text = std::string(p.name) + "\n\nPrice: " + p.price + "\n\n" + p.about +
                  "\n\nTo order, call the Zelvo Online store at 1-800-555-0199 and give the name of the item." +
                  (i < pictures.size() ? "\n\nIts picture is the next line of the list." : "");
        items.push_back(std::move(it));
        // A product beyond the end of the pictures keeps its record and just gets no download
        // line.
        if (i >= pictures.size()) continue;
        DepartmentItem picture;
        picture.headline = "  Picture: " + std::string(p.name);
        // The item carries the file's name, not its contents, and has no text: this is what makes
        // it a download and not a record.
        picture.file = pictures[i].name;
        items.push_back(std::move(picture));
    }
    return items;
}

// --- Customer Service -------------------------------------------------------------------------
std::vector<DepartmentItem> ServiceItems() {
    return {
        {"The rules of Zelvo Online",
         "The rules of Zelvo Online\n\nBe kind to other members: no insults, threats or harassment in chat, "
         "mail or forums.\n\nKeep your password to yourself. Zelvo Online staff never ask for it.\n\n"
         "Do not post other people's private details, and nothing you have no right to share.\n\n"
         "Members who break the rules may lose their screen name.", ""},
        {"Your screen name and password",
         "Your account\n\nYour screen name is up to 8 letters or digits and is yours alone. Your password "
         "is also up to 8 letters or digits.\n\nAfter three wrong passwords the service hangs up: check "
         "the password in your Settings and call again.", ""},
        {"Your listing area",
         "Your listing area\n\nThe listings follow the area chosen in Preferences: New York, Philadelphia "
         "or Chicago. Change it there and the next search uses the new area.", ""},
        {"Calling: numbers and speeds",
         "Calling\n\nZelvo Online answers at 2400, 9600 and 19200 bits a second. If the line is busy, try "
         "another access number from the telephone book in Setup.", ""},
        {"Mail, chat and your picture",
         "Mail, chat and your picture\n\nYour member picture is shown in chat and with your mail. Compose "
         "your own with the face composer; until then the service gives you one of its own.", ""},
        {"Billing and hours",
         "Billing and hours\n\nThe demonstration service is free of charge and open around the clock.", ""},
        {"Support: 1-800-555-0142",
         "Member support\n\nCall 1-800-555-0142, Monday to Saturday, 8 AM to 10 PM Eastern time.\n\nHave "
         "your screen name ready; we never need your password.", ""},
        {"Send us your comments", "", "feedback"},
    };
}

// --- TV Crossword -----------------------------------------------------------------------------
std::vector<DepartmentItem> CrosswordItems() {
    std::vector<DepartmentItem> items;
    for (const char* name : {"newsroom.xwd", "soaps.xwd", "sports.xwd", "movies.xwd", "kids.xwd", "comedy.xwd"}) {
        const files::File* f = files::FindFile(name);
        // A name without a file is passed over, so the list offers no download that can't be
        // looked up.
        if (!f) continue;
        DepartmentItem it;
        // The list line without the file name the title starts with.
        std::string line = f->title.substr(std::min(f->title.size(), f->name.size()));
        // Drops the spaces left after the name. If nothing but spaces remains, find_first_not_of
        // gives npos and erase clears the whole line.
        line.erase(0, line.find_first_not_of(' '));
        // The prefix "TV crossword: " is 14 characters long and is cut because the department's
        // title says it already. A title "soaps.xwd  TV crossword: Soaps" ends up as "Download:
        // Soaps"; a title without the prefix is kept whole.
        it.headline = "Download: " + (line.rfind("TV crossword: ", 0) == 0 ? line.substr(14) : line);
        it.file = f->name;
        items.push_back(std::move(it));
    }
    items.push_back({"How to play the TV crossword",
                     "How to play the TV crossword\n\nChoose a puzzle of the list and press Receive: the puzzle "
                     "is saved in your clips folder.\n\nOpen Crosswords in the Accessories menu (or TV Crossword "
                     "Game on the sign-on panel) and choose the puzzle. You can play off line: the call need not "
                     "stay up.\n\nType a letter in a square; the arrow keys move, the space bar turns between "
                     "across and down. Your letters, the time and your score are kept in the puzzle file.", ""});
    items.push_back({"Clues you can ask about",
                     "Stuck on a clue?\n\nAsk the other players in the forums, or in the Party room of the "
                     "chat. Please do not give the whole answer away: a letter or two is enough.", ""});
    return items;
}

// --- Live Events ------------------------------------------------------------------------------
// The talk show every evening of the week and one event in a chat room each day, from today on.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// LiveEventItems joins these into sentences: who ends the list line, while about follows "Our
// guest: " in the record and "the talk show with " in the schedule, so it has to read well after
// both.
struct Guest {
    const char* who;   // on the list line
    const char* about; // in the record
};
const Guest kGuests[] = {
    {"the critic", "our television critic, with the week's best and worst"},
    {"a soap star", "a star of the daytime dramas, on twenty years of cliffhangers"},
    {"a game show host", "a game show host, on the questions nobody could answer"},
    {"a forecaster", "a weather presenter, on forecasting live on the air"},
    {"a sportscaster", "a sportscaster, on the season so far"},
    {"a cartoon voice", "the voice of a cartoon favourite, with a few of the voices"},
    {"a news anchor", "a news anchor, on thirty years of evening news"},
};

// Twelve-hour time, without the minutes on a full hour: 0 gives "12 AM", 720 gives "12 PM", 1260
// gives "9 PM" and 1265 gives "9:05 PM". Hours wrap at 24, so 1440 reads "12 AM" again.
std::string ClockText(int minuteOfDay) {
    const int h = minuteOfDay / 60 % 24, m = minuteOfDay % 60;
    std::string t = std::to_string(h % 12 == 0 ? 12 : h % 12);
    if (m != 0) t += (m < 10 ? ":0" : ":") + std::to_string(m);
    return t + (h < 12 ? " AM" : " PM");
}

// The first programme of `category` on `day` from 7 PM, for the chat event about it.
const Programme* EveningShow(const Listings* listings, int area, std::int64_t today, std::int64_t day,
                             std::string_view category, int& minute) {
    // On both null returns, no listings and no hit, minute is left as it was, so callers may read
    // it only after getting a programme.
    if (!listings) return nullptr;
    ListingQuery q;
    q.area = area;
    q.category = std::string(category);
    q.day = DateFromDays(day).day;
    q.from_min = 19 * 60;
    q.to_min = 23 * 60;
    // Asks for a single hit, since one show is enough for an event. The programme pointer is
    // returned after hits is gone, so it has to point to a programme that the listings keep, and
    // it is good for as long as they do.
    const auto hits = listings->Search(q, today, 1);
    if (hits.empty()) return nullptr;
    // Takes the time of day out of a start that may count past one day: 5580 is three full days
    // and 1260 minutes, so 9 PM.
    minute = static_cast<int>(hits.front().start_min % (24 * 60));
    return hits.front().programme;
}

// The minute counts from midnight and is used both for the printed time and to order the day's two
// events. The room is shown on the list line and is also the target the item leads to.
struct ChatEvent {
    const char* room;
    int minute;
    std::string what;  // on the list line
    std::string about; // in the schedule
};

// Picks the room by weekday: movies on Sunday and Thursday, sports on Monday and Saturday, fixed
// events on the other days. The movie and sports events take their time and title from the
// listings when a show is found between 7 and 11 PM, and otherwise fall back to a fixed hour and a
// general text, so there is an event every day even without listings.
ChatEvent DayChatEvent(const Listings* listings, int area, std::int64_t today, std::int64_t day) {
    int minute = 0;
    switch (Weekday(day)) {
    case 0:
    case 4:
        if (const Programme* p = EveningShow(listings, area, today, day, kMovieCategory, minute))
            return {"Movie Buffs", minute, "the movie", "Watch " + p->title + " together and talk it over as it runs."};
        return {"Movie Buffs", 21 * 60, "movie night", "Your favourite films of the season."};
    case 1:
    case 6:
        if (const Programme* p = EveningShow(listings, area, today, day, kSportsCategory, minute))
            return {"Sports Bar", minute, "game night", "Cheer along with " + p->title + "."};
        return {"Sports Bar", 20 * 60, "game night", "The week's games, play by play."};
    case 2: return {"Soap Talk", 14 * 60, "cliffhangers", "The week's cliffhangers in the daytime dramas."};
    case 3: return {"Lobby", 19 * 60, "welcome hour", "New members meet the old hands: ask anything about the service."};
    // Friday, the one weekday without a case of its own; as the default it also gives the function
    // a result on every path.
    default: return {"Party", 22 * 60, "Friday party", "Music talk, jokes and the weekend's plans, all night long."};
    }
}

// Builds the list and the weekly schedule in one pass, so both show the same times and guests. The
// result has sixteen items: the link to the talk show, the schedule and two events for each of
// seven days.
std::vector<DepartmentItem> LiveEventItems(std::int64_t today, const Listings* listings, int area) {
    std::vector<DepartmentItem> items;
    std::string schedule = "Live events this week\n\nTimes are your listing area's.";
    items.push_back({"Join the talk show now", "", "tlkshow"});
    for (std::int64_t day = today; day < today + 7; ++day) {
        const int wd = Weekday(day);
        const std::string when = kShortDays[wd];
        // With seven guests and seven days, each guest comes once in the list, and a given weekday
        // keeps its guest from week to week; another number of guests would make them wander. The
        // day must not be negative, as a negative remainder would turn into a huge index.
        const Guest& g = kGuests[static_cast<std::size_t>(day % static_cast<std::int64_t>(std::size(kGuests)))];
        // The talk show starts at 8 PM on Sundays and at 9 PM on the other days.
        const int showMinute = wd == 0 ? 20 * 60 : 21 * 60;
        DepartmentItem show;
        show.headline = when + " " + ClockText(showMinute) + " Talk show: " + g.who;
        show.text = std::string("The Zelvo Talk Show\n\n") + kWeekdays[wd] + " at " + ClockText(showMinute) +
                    (day == today ? " (tonight)" : "") + "\n\nOur guest: " + g.about + ".\n\nTo take part, open Live Events in the GoTo menu or press "
                    "the Talk Show button, type your question and press Send. The host puts the questions to the "
                    "guest in turn.";
        const ChatEvent chat = DayChatEvent(listings, area, today, day);
        DepartmentItem room;
        room.headline = when + " " + ClockText(chat.minute) + " " + chat.room + ": " + chat.what;
        room.room = chat.room;
        // The day's two events in the order of their times.
        if (chat.minute < showMinute) std::swap(show, room);
        items.push_back(std::move(show));
        items.push_back(std::move(room));
        schedule += std::string("\n\n") + kWeekdays[wd] + "\n" + ClockText(showMinute) + ": the talk show with " + g.about +
                    ".\n" + ClockText(chat.minute) + ", " + chat.room + " room: " + chat.about;
    }
    schedule += "\n\nChoose a chat event in the list to go to its room.";
    // Goes in last because the text is complete only after the loop, yet stands second in the
    // list. The link added before the loop guarantees that begin() + 1 is a valid place.
    items.insert(items.begin() + 1, DepartmentItem{"The week at a glance", schedule, ""});
    return items;
}

} // namespace

// Turns a text into wrapped lines with "~~" where a newline ended a paragraph. "A\n\nB" gives "A
// ~~", "~~" and "B": the mark joins the last line of a paragraph, and an empty paragraph is a mark
// on its own line. An empty text gives the single line "~~".
std::vector<std::string> MarkupRecordLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // The comparison includes the end of the text, so a text that is empty or ends in a newline
    // still gets its last, empty paragraph. The break below ends the loop once no newline is left.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view para = text.substr(pos, end - pos);
        if (para.empty()) {
            lines.emplace_back("~~");
        } else {
            // Wraps at 35 to leave room for the mark, which adds 3 characters and can bring a
            // paragraph's last line to 38. A paragraph that yields no lines gets no mark, as
            // back() needs a line to exist.
            auto wrapped = pages::WrapText(vtx::CleanField(para), 35);
            if (!wrapped.empty()) wrapped.back() += " ~~";
            for (auto& l : wrapped) lines.push_back(std::move(l));
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
    // Nothing follows the last paragraph, so its mark is taken off again. A last line that is just
    // "~~" is shorter than the three characters compared and stays.
    if (!lines.empty() && lines.back().size() >= 3 && lines.back().compare(lines.back().size() - 3, 3, " ~~") == 0)
        lines.back().resize(lines.back().size() - 3);
    return lines;
}

// These must match the comparisons in MakeDepartment letter for letter; a new department needs an
// entry in both. The list is built on the first call and lives on, so the reference stays valid
// for callers.
const std::vector<std::string>& DepartmentKeywords() {
    static const std::vector<std::string> words = {"soaps", "news", "grapevi", "zlv_shop", "zlv_csrv", "cross_wd", "events"};
    return words;
}

// Builds the whole department anew on each call. The day shapes soaps, news, grapevine and events,
// while listings and area matter to news and events alone, and listings may be null. For an
// unknown keyword the result carries just that keyword, with no title or items set, so a caller
// can tell by the empty title.
Department MakeDepartment(std::string_view keyword, std::int64_t day, const Listings* listings, int area) {
    Department d;
    d.keyword = std::string(keyword);
    if (keyword == "soaps") {
        d.title = "Soaps";
        d.description = "The week in the daytime dramas.";
        d.items = SoapItems(day);
    } else if (keyword == "news") {
        d.title = "TV News";
        d.description = "Today's news shows and news of television.";
        d.items = NewsItems(day, listings, area);
    } else if (keyword == "grapevi") {
        d.title = "Grapevine";
        d.description = "Gossip from the studios. Believe it or not.";
        d.items = GrapevineItems(day);
    } else if (keyword == "zlv_shop") {
        d.title = "Shopping";
        d.description = "The Zelvo store: goods for the TV fan.";
        d.items = ShopItems();
    } else if (keyword == "zlv_csrv") {
        d.title = "Customer Service";
        d.description = "Your account, the rules, and how to reach us.";
        d.items = ServiceItems();
    } else if (keyword == "cross_wd") {
        d.title = "TV Crossword";
        d.description = "This week's TV crosswords to download.";
        d.items = CrosswordItems();
    } else if (keyword == "events") {
        d.title = "Live Events";
        d.description = "Talk shows and chat events this week.";
        d.items = LiveEventItems(day, listings, area);
    }
    return d;
}

} // namespace zlvhost
