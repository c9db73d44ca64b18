// Tests of ZLVO.FBK loading, the shipped phone book, and the long-distance rule.
#include <gtest/gtest.h>

#include "phone_book.h"
#include "temp_dir.h"

namespace zlvo::setup {
namespace {

using testing::TempDir;

// Writes the text under the real file name, because the notices quote that name. Notices go into
// the caller's list, so a test can check them together with the book.
std::optional<PhoneBook> LoadText(const std::string& text, Notices& notices) {
    TempDir dir;
    dir.Write("ZLVO.FBK", text);
    return LoadPhoneBook(dir.File("ZLVO.FBK"), notices);
}

TEST(PhoneBook, ShippedBookHasTheDemoServiceAndTheCarrierAtEverySpeed) {
    Notices notices;
    const auto book = LoadPhoneBook(SETUP_DATA_DIR "/ZLVO.FBK", notices);
    ASSERT_TRUE(book);
    EXPECT_TRUE(notices.empty()) << notices.front().text;
    // At least two networks are needed before the loop below asks for network 1.
    ASSERT_GE(book->networks.size(), 2u);
    EXPECT_EQ(book->networks[0], "Direct");
    // A network without numbers at some speed would leave the telephone book dialog empty for that
    // choice, so all six pairs of two networks and three speeds are tried.
    for (int network = 0; network < 2; ++network)
        for (int speed = 0; speed < 3; ++speed) EXPECT_FALSE(NumbersFor(*book, network, speed).empty()) << network << speed;
}

TEST(PhoneBook, MissingFileIsReported) {
    TempDir dir;
    Notices notices;
    // Unlike a missing MODEM.DAT, a missing phone book is an error: nothing is built in its place
    // and no book is returned.
    EXPECT_FALSE(LoadPhoneBook(dir.File("ZLVO.FBK"), notices));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "ZLVO.FBK missing.");
    EXPECT_EQ(notices[0].caption, "Error");
}

TEST(PhoneBook, FieldsAreSplitCutAndStripped) {
    Notices notices;
    // A number line reads "state/city>number/key". The words after the leading 2 in the count line
    // are ignored, and blanks around the fields are stripped.
    const auto book = LoadText("2 networks\n  Direct  \nAVeryLongNetworkName\n1\n"
                               "NYC / A city name longer than twenty-five >  (212)555-0100 / 12 \n",
                               notices);
    ASSERT_TRUE(book);
    EXPECT_TRUE(notices.empty());
    // Network names are cut to ten characters: "AVeryLongNetworkName" becomes "AVeryLongN".
    EXPECT_EQ(book->networks, (std::vector<std::string>{"Direct", "AVeryLongN"}));
    ASSERT_EQ(book->numbers.size(), 1u);
    const AccessNumber& n = book->numbers[0];
    // The state is cut to two characters and the city, below, to twenty-five, without the line
    // being refused.
    EXPECT_EQ(n.szState, "NY");
    EXPECT_EQ(n.szCity, "A city name longer than t");
    EXPECT_EQ(n.szBookNumber, "(212)555-0100");
    EXPECT_EQ(n.nKey, 12);
}

TEST(PhoneBook, BookAnnouncingMoreNumbersThanItHoldsLoadsThoseItHolds) {
    Notices notices;
    // Five numbers are announced and two follow; the end of the file simply ends the list, with no
    // notice.
    const auto book = LoadText("1\nDirect\n5\nNY/New York>(212)555-0100/0\nNY/New York>(212)555-0101/1\n", notices);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->numbers.size(), 2u);
    EXPECT_TRUE(notices.empty());
}

TEST(PhoneBook, UnreadableLinesAreSkippedAndReportedOnce) {
    Notices notices;
    // Four of the six lines are unreadable, and the good ones come after them, so reading must go
    // on past a bad line.
    const auto book = LoadText("1\nDirect\n6\n"
                               "NY New York (212)555-0100 0\n"      // no separators
                               "NY/New York>(212)555-0101/x\n"      // key not a number
                               "NY/New York>555-0102;ATH0/0\n"      // would end the dial command
                               "NY/New York (212)555-0103/0\n"      // no ">"
                               "NY/New York>(212)555-0104/0\n"
                               "PA/Philadelphia>(215)555-0105/1\n",
                               notices);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->numbers.size(), 2u);
    // The first number kept is the fifth line of the list: skipped lines leave no empty entries
    // behind.
    EXPECT_EQ(book->numbers[0].szBookNumber, "(212)555-0104");
    // One notice carries the count, so a badly damaged book does not bring up a message for each
    // line.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "4 lines of ZLVO.FBK could not be read and were skipped.");
}

TEST(PhoneBook, NetworksBeyondTheEighthAreDroppedAndTheRestStillReads) {
    // All ten names must be read even though eight are kept; otherwise "Net8" would be taken for
    // the count of numbers.
    std::string text = "10\n";
    for (int i = 0; i < 10; ++i) text += "Net" + std::to_string(i) + "\n";
    text += "1\nNY/New York>(212)555-0100/70\n";
    Notices notices;
    const auto book = LoadText(text, notices);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->networks.size(), 8u);
    EXPECT_EQ(book->networks.back(), "Net7");
    ASSERT_EQ(book->numbers.size(), 1u);
    // Key 70 means network 7 at speed 0, so it belongs to the last network kept.
    EXPECT_EQ(book->numbers[0].nKey, 70);
    ASSERT_EQ(notices.size(), 1u);
}

TEST(PhoneBook, NumbersForOneNetworkAndSpeedInFileOrder) {
    Notices notices;
    // The key is the network times ten plus the speed: 11 is network 1 at speed 1, 10 is network 1
    // at speed 0, and 1 is network 0 at speed 1.
    const auto book = LoadText("2\nA\nB\n4\nNY/One>(212)555-0001/11\nNY/Two>(212)555-0002/10\n"
                               "NY/Three>(212)555-0003/11\nNY/Four>(212)555-0004/1\n",
                               notices);
    ASSERT_TRUE(book);
    // Keys equal to 11 match, which picks "One" and "Three" and leaves out the lines between and
    // after them.
    const auto numbers = NumbersFor(*book, 1, 1);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].szCity, "One");
    EXPECT_EQ(numbers[1].szCity, "Three");
    // No match gives an empty list, not an error.
    EXPECT_TRUE(NumbersFor(*book, 1, 2).empty());
    EXPECT_EQ(BookLine(numbers[0], 1), "NY\tOne\t(212)555-0001\t9600 bps");
    // The number can be recovered from the tab-separated line, so the two functions must agree on
    // the order of the columns.
    EXPECT_EQ(NumberOfLine(BookLine(numbers[0], 1)), "(212)555-0001");
}

TEST(PhoneBook, LongDistanceRule) {
    struct Case {
        std::string area, number, expected;
    };
    // The area code is compared with the one in brackets. The same code is dropped from the
    // number, and a different one keeps it and puts "1" in front.
    const Case cases[] = {
        {"212", "(212)555-0100", "555-0100"},
        {"718", "(212)555-0100", "1(212)555-0100"},
        {"2125", "(212)555-0100", "555-0100"},  // only the first three characters count
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToDial(c.number, IsLongDistance(c.area, c.number)), c.expected) << c.area;
}

} // namespace
} // namespace zlvo::setup
