// The service page collectors: one page per kind, drawn as the host draws it, checked as a
// transcript of deliveries and statuses.
#include <gtest/gtest.h>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drawing helpers: a field ended by US (the next byte releases the US from the framer).
std::string F(const std::string& text) { return text + "\x1f"; }
std::string Esc(char c) { return std::string{'\x1b', c}; }
const std::string kNoMatch = "\x1f@A\x18Nothing\x1fz";
const Log kNoMatchLog = {"ready", "data 1038 0 null", "status 1016"};
const Log kTail = {"status 1015", "status 1047"};
std::string D(int id, int index, const std::string& text) {
    return "data " + std::to_string(id) + " " + std::to_string(index) + " \"" + text + "\"";
}

class CollectorCase : public ::testing::TestWithParam<Case> {};
TEST_P(CollectorCase, Transcript) { ExpectTranscript(GetParam()); }

const std::string kChatLine = "bob\r12345678hello there\x01header";

INSTANTIATE_TEST_SUITE_P(
    Chat, CollectorCase,
    ::testing::Values(
        Case{"ChatRooms",
             {R(Marker('#', '_') + Esc('G') + "Rooms" + Esc('L') + F("About~~rooms") + "A" + Esc('T') +
                "Room one\x12" "A" + Esc('T') + "Room two\x12" + "\x1f\x1f\x1fz")},
             {"page 1010", "status 1026", "status 1060", D(1072, 0, "Rooms"), D(1076, 0, "About<CR><LF>rooms"),
              D(1017, 0, "Room one"), D(1017, 0, "Room two"), "status 1027", "ready"}},
        Case{"GroupChatPanelFromRow",
             {R(Marker('#', '?') + "\x1f\x1f" + F("Lobby") + "\x1fIA" + Esc('Q') + "x" + F(kChatLine) + "z")},
             {"page 1011", "status 1028", D(1027, 0, "Lobby"), "ready", D(1060, 2, "header"),
              D(1020, 2, "bob: hello there"), "ready"}},
        Case{"ShortLineClearsPanel",
             {R(Marker('#', '?') + "\x1f\x1f" + F("Lobby") + "\x1fMA" + Esc('Q') + "x" + F("hi") + "z")},
             {"page 1011", "status 1028", D(1027, 0, "Lobby"), "ready", D(1020, 3, " "), "data 1061 0 0x00030000"}},
        Case{"LineWithoutSohOrCr",
             {R(Marker('#', '?') + "\x1f\x1f" + F("L") + "\x1f" "AA" + Esc('Q') + "x" + F(" a long line without marks") + "z")},
             // No SOH: the whole line after its first character is the header; no CR: no message.
             {"page 1011", "status 1028", D(1027, 0, "L"), "ready", D(1060, 0, "a long line without marks"),
              D(1020, 0, ": "), "ready"}},
        Case{"TalkShowPanelsClamped",
             {R(Marker('~', '\'') + "\x7f\x7f" + F("First") + "VA" + F("Second") + "\x1f" + F("Show") +
                "\x1fzA" + Esc('Q') + "x" + F("hi") + "\x1f@A" + Esc('Q') + "x" + F("yo") + "z")},
             {"page 1035", "status 1028", D(1068, 1, "First"), D(1068, 2, "Second"), D(1069, 0, "Show"), "ready",
              D(1070, 4, " "), "data 1061 0 0x00040000", D(1070, 0, " "), "data 1061 0 0x00000000"}},
        Case{"ChatUserList",
             {R(Marker('_', '#') + "B" + Esc('C') + "A01xxxxBob" + Esc('G') + "\x1f" "W" + Esc('C') + "A02xxxxAl" +
                Esc('E') + "x\x1f" "\x0b" "abcd" + Esc('G') + ".z"),
              P([] { Note(std::string("codes ") + vp::ListItem(0) + " " + vp::ListItem(1)); })},
             {"page 1009", "status 1047", "busy", D(1028, 0, "Bob *"), D(1028, 0, "Al  x"), "status 1023", "ready",
              "codes A01 A02"}},
        Case{"PrivateChat",
             {R(Marker('_', '\'') + "D" + Esc(']') + "Alice   " + "\\xCA" + F("Hi there") + "KA" + F("Reply?") + "z")},
             {"page 1009", D(1014, 0, "Message From .... Alice   "), D(1015, 0, "Hi there"), D(1016, 0, "Reply?"),
              "status 1022", "ready"}},
        Case{"PrivateChatSignedOffAndOffline",
             {R(Marker('_', '\'') + "D" + Esc(']') + Esc('x') + "\\xCA" + F("Bye\x0b") + "KA" + F("Gone") + "z")},
             {"page 1009", D(1014, 0, "Message From .... Signed Off User"), D(1015, 0, "Bye<VT>"), D(1016, 0, "Gone"),
              "status 1021", "ready"}}),
    [](const auto& info) { return info.param.name; });

const std::string kMailLine = "M00001-xxxxxxFromname|yyyyyyy2024-01-01 10:00|zzzzPreview text";

INSTANTIATE_TEST_SUITE_P(
    Mail, CollectorCase,
    ::testing::Values(
        Case{"UserList",
             {R(Marker('!', '?') + "\x1f" "BA" + F("CODE1 Bob Smith xyzw") + "CA" + F("CODE2 more...xyzw") +
                "DU" + F("CODE3 Ann-Marie xyzw") + "z" + Esc('x') + "\x11"),
              P([] { Note("count " + std::to_string(vp::g.nListCount)); })},
             {"page 1014", "status 1036", D(1032, 0, "Bob Smith "), "status 1043", D(1032, 0, "An  Marie "), "ready",
              "count 0"}},
        Case{"MailList",
             {R(Marker('/', '_') + "Inbox\r" + "EA" + F("Desc") + "EA" + "More\n" + "`" + Esc(']') + F(kMailLine) +
                "G" + Esc('\x11'))},
             {"page 1037", "data 1008 0 \" User:                Date:        Time:           Preview:\"",
              "status 1018", "status 1033", "status 1029", D(1037, 0, "Desc"), D(1007, 0, "Inbox - More"),
              D(1003, 0, "Fromname<HT>2024-01-<HT>1 10:00<HT>iew text"), "status 1005", "ready"}},
        Case{"Message",
             {R(Marker('/', '?') + "G" + Esc('C') + "From: bob\n\r" + "\r" + Esc('G') + "Hello~~there \r" +
                "\x18\n\x0b" + F("footer") + "z")},
             {"page 1023", "status 1015", "status 1036", "status 1037", "status 1035", "data 1030 0 \"\"",
              D(1031, 0, "From: bob<LF>"), D(1009, 0, "Hello<CR><LF>there"), "ready", D(1062, 0, "From: bo"),
              D(1063, 0, "footer")}},
        Case{"MailWrite",
             {R(Marker('#', '!') + "\r" + Esc('G') + "Original\r\n~~text\x1f" + "G" + Esc('C') + "\x18" +
                "bob     abcd\x1b" + F("XSubject") + "zz")},
             {"page 1013", "status 1036", "status 1037", "status 1035", D(1022, 0, "Original<CR><LF>text"),
              D(1033, 0, "To: bob     "), "ready", D(1064, 0, "bob     "), D(1065, 0, "Subject"), "ready"}},
        Case{"MailProfile", {R(Marker('!', '_') + "\r" + Esc('G') + F("Profile\r\n text\x01" "extra") + "z")},
             {"key Next", "page 1015", "status 1036", "status 1037", "status 1035", D(1023, 0, "Profile text"),
              D(1043, 0, "extra"), "ready"}},
        Case{"ProfileView",
             {R(Marker('}', '_') + "Sx]" + Esc('E') + "alice12345678\n" + "\\xy" + Esc('G') +
                F("Header\x01Text~~more") + "z")},
             {"status 1041", D(1041, 0, "Text<CR><LF>more"), D(1075, 0, "alice1234"),
              D(1040, 0, "User profile for: alice1234"), D(1042, 0, "Header"), "ready"}},
        Case{"InvalidAccount", {R(Marker('}', '\'') + F("Account invalid") + "z")},
             {D(1073, 0, "Account invalid"), "ready"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Pages, CollectorCase,
    ::testing::Values(
        Case{"Forums",
             {R(Marker('?', '!') + F("Forum title") + "A" + Esc('G') + "Forum desc" + "\x1b" "A" + Esc(']') +
                F("12345678Topic one ") + "D" + Esc(']') + F("1234567Topic two ") + "A" + Esc(']') +
                F("12345678....") + "\x19," + "\x1f" "BVab" + "c message \x19" + "G" + Esc('\x11'))},
             {"status 1030", "status 1029", "status 1015", "status 1047", D(1039, 0, "Forum title"),
              D(1083, 0, "Forum desc"), D(1029, 0, "Topic one"), D(1029, 0, "Topic two"), "status 1031",
              D(1021, 0, " abc message"), "ready", "status 1032"}},
        Case{"GuidePage", {R(Marker('!', '#') + "\x1f" "CA" + F("Guide title") + "DA" + F("Line one~~Line two") + "z")},
             {"page 1008", "status 1045", "status 1046", "status 1028", "status 1033", "status 1035", "busy",
              D(1013, 0, "Guide title"), D(1012, 0, "Line one<CR><LF>Line two"), "ready"}},
        Case{"SearchThreeLabels",
             {R(Marker('!', '\'') + F("Search title") + "\x12g" + F("Desc") + "GA" + F("Label1") + "IA" + F("Label2") +
                "JA" + F("Label3") + "z" + kNoMatch)},
             Log{"page 1019"} + kTail +
                 Log{D(1034, 0, "Search title"), D(1036, 0, "Desc"), D(1035, 1, "Label1"), D(1035, 2, "Label2"),
                     D(1035, 3, "Label3"), "ready", "status 1052"} +
                 kNoMatchLog},
        Case{"ListSearch",
             {R(Marker('/', '/') + F("Title") + "\x12g" + F("Desc") + "GA" + F("a|1|b|2|") + "z" + kNoMatch)},
             Log{"page 1003"} + kTail +
                 Log{D(1044, 0, "Title"), D(1046, 0, "Desc"), D(1048, 0, "a"), D(1048, 0, "b"), "ready", "status 1050"} +
                 kNoMatchLog},
        Case{"ComboSearch", {R(Marker('o', '?') + F("Title") + "\x12g" + F("Desc") + "HA" + F("a|1|b|2|") + "z")},
             Log{"page 1027"} + kTail +
                 Log{D(1045, 0, "Title"), D(1047, 0, "Desc"), D(1049, 0, "a"), D(1049, 0, "1"), D(1049, 0, "b"),
                     D(1049, 0, "2"), "ready", "status 1051"}},
        Case{"MultiListTwo",
             {R(Marker('~', '#') + F("Multi") + "\x12g" + F("Desc") + "_\x12g" + F("List A") + "_\x12g" + F("List B") +
                "GA" + F("x|y|") + "HA" + F("z||w|") + "z")},
             Log{"page 1038"} + kTail +
                 Log{D(1077, 0, "Multi"), D(1078, 0, "Desc"), D(1080, 0, "List A"), D(1080, 1, "List B"),
                     D(1079, 0, "x"), D(1079, 0, "y"), D(1079, 1, "z"), D(1079, 1, "w"), "ready", "status 1066"}},
        Case{"Calendar", {R(Marker('}', '/') + F("Cal") + "\x12g" + F("Desc") + "z" + kNoMatch)},
             Log{"page 1030"} + kTail + Log{D(1052, 0, "Cal"), D(1053, 0, "Desc"), "ready", "status 1053"} + kNoMatchLog},
        Case{"FormBlock", {R(Marker('w', '\'') + F("BSEARCH|1|Head|Text|0|3|L|D|cmd|") + "z")},
             Log{"page 1036"} + kTail + Log{"ready", "data 1074 0 block"}},
        Case{"ListingsGrid", {R(Marker('w', '/') + F("12 345") + "EA" + F("Grid text") + "z" + kNoMatch)},
             Log{"ready", "page 1033", "status 1058", "status 1047", "data 1058 0 0x000c0159", D(1056, 0, "Grid text")} +
                 kNoMatchLog},
        Case{"Download", {R(Marker('!', '!') + "\x1f@A*\x1b" + F("12    file.zip") + "z")},
             {D(1051, 12, "file.zip"), "status 1019"}},
        Case{"FaceNumberReply", {P([] { vp::g.nFaceNumberState = 2; }), R("\x1f@A*\x1b" + F("7     ok") + "z")},
             {D(1081, 7, "ok"), "status 1072"}}),
    [](const auto& info) { return info.param.name; });

TEST(Collectors, FormBlockFields) {
    vpt::Run run = Execute({R(Marker('w', '\'') + F("BSEARCH|1|Head|Text|0|3|L|D|cmd|") + "z")});
    ASSERT_EQ(run.formBlocks.size(), 1u);
    EXPECT_EQ(run.formBlocks[0], "1|Head|Text|0,3,L,D,cmd");
}

} // namespace
