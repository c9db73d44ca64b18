// The departments through the real page-stream parser: each keyword answers a hit list of at
// least a screen of lines, and every line of every page opens a record or another area, never the
// under-construction notice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "signed_on_call.h"
#include "zlvhost/departments.h"
#include "zlvhost/files.h"
#include "zlvhost/trivia.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

class Departments : public testing::SignedOnCall {
protected:
    bool UnderConstruction() const {
        for (const auto& t : m_client->DataTexts(1001))
            if (t.find("Under Construction") != std::string::npos) return true;
        return false;
    }
};

TEST_F(Departments, EveryLineOfEveryDepartmentOpensAPage) {
    for (const std::string& keyword : DepartmentKeywords()) {
        SCOPED_TRACE(keyword);
        m_client->Request(ReqGotoService, KeywordServiceCommand, keyword.c_str());
        ASSERT_TRUE(m_client->Saw('P', 1002)) << "no hit list";
        ASSERT_FALSE(UnderConstruction());
        // The parser fetches every page of the list; the client numbers the lines across them.
        const int count = static_cast<int>(MakeDepartment(keyword, m_host.SharedServices().today(),
                                                          m_host.SharedServices().listings, 0).items.size());
        ASSERT_GE(count, 8) << "less than a screen of lines";
        ASSERT_EQ(m_client->DataTexts(1003).size(), static_cast<std::size_t>(count));
        // Each line fits the list's width beside its scroll bar (36 characters) without scrolling
        // sideways.
        for (const auto& line : m_client->DataTexts(1003)) EXPECT_LE(line.size(), 36u) << line;
        for (int item = 0; item < count; ++item) {
            SCOPED_TRACE(item);
            // A call of its own for every line: some lines lead into a chat room.
            SignOn();
            m_client->Request(ReqGotoService, KeywordServiceCommand, keyword.c_str());
            m_client->ClearLog();
            m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
            EXPECT_FALSE(UnderConstruction());
            const bool record = m_client->Saw('S', 1010) && m_client->Saw('S', 1012) && !m_client->DataTexts(1005).empty();
            const bool page = m_session->CurrentPage() != Session::Page::Department && m_session->CurrentPage() != Session::Page::Record;
            EXPECT_TRUE(record || page) << "line " << item << " opened nothing";
            m_client->ClearLog();
        }
        SignOn();
    }
}

// Live Events from the talk show: Send with no question lists the week's shows and chat events;
// a chat event's line takes the member into its room, a show's line opens its record, and the
// first line goes back to the show.
TEST_F(Departments, LiveEventsFromTheTalkShowLeadToTheirRooms) {
    const Department d = MakeDepartment("events", m_host.SharedServices().today(), m_host.SharedServices().listings, 0);
    m_client->Request(ReqGotoService, KeywordTalkShow, "");
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::TalkShow);
    m_client->ClearLog();
    char empty[] = "";
    m_client->Request(ReqSendLongText110, 0, empty);
    ASSERT_TRUE(m_client->Saw('P', 1002)) << "no list";
    ASSERT_EQ(m_client->DataTexts(1003).size(), d.items.size());
    int rooms = 0, shows = 0;
    for (std::size_t item = 0; item < d.items.size(); ++item) {
        const DepartmentItem& it = d.items[item];
        SCOPED_TRACE(it.headline);
        SignOn();
        m_client->Request(ReqGotoService, KeywordServiceCommand, "events");
        m_client->ClearLog();
        m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
        if (!it.room.empty()) {
            ++rooms;
            EXPECT_EQ(m_session->CurrentPage(), Session::Page::GroupChat);
            EXPECT_EQ(m_client->DataTexts(1027), std::vector<std::string>{it.room});
        } else if (it.keyword == "tlkshow") {
            EXPECT_TRUE(m_client->Saw('P', 1035));
        } else {
            ASSERT_TRUE(m_client->Saw('S', 1012));
            std::string record;
            for (const auto& t : m_client->DataTexts(1005)) record += t;
            if (it.headline.find("Talk show") != std::string::npos) {
                ++shows;
                // The record names the day the line gives.
                const std::string day = it.headline.substr(0, 3);
                EXPECT_NE(record.find(day), std::string::npos) << record;
            }
        }
    }
    EXPECT_EQ(rooms, 7);
    EXPECT_EQ(shows, 7);
}

// The lines that offer a file (the TV crossword's puzzles, the Shopping items' pictures) open the
// download page of their file; its Cancel comes back to the department's list, and Receive sends
// the whole file, as the client's receive dialog takes it block by block.
TEST_F(Departments, FileLinesOfferTheirFilesForDownload) {
    const struct {
        const char* keyword;
        int files; // at least
    } rows[] = {{"cross_wd", 5}, {"zlv_shop", 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        const Department d = MakeDepartment(row.keyword, m_host.SharedServices().today(), nullptr, 0);
        int offered = 0;
        for (std::size_t item = 0; item < d.items.size(); ++item) {
            if (d.items[item].file.empty()) continue;
            SCOPED_TRACE(d.items[item].file);
            const files::File* file = files::FindFile(d.items[item].file);
            ASSERT_NE(file, nullptr);
            ++offered;
            SignOn();
            m_client->Request(ReqGotoService, KeywordServiceCommand, row.keyword);
            ASSERT_TRUE(m_client->Saw('P', 1002));
            m_client->ClearLog();
            m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
            EXPECT_TRUE(m_client->Saw('P', 1028)); // the download page
            ASSERT_EQ(m_client->DataTexts(1010).size(), 1u);
            EXPECT_EQ(m_client->DataTexts(1010)[0].rfind(file->name + " ", 0), 0u);
            m_client->ClearLog();
            m_client->Request(ReqGuideHold1065, 0, nullptr); // Cancel
            EXPECT_EQ(m_session->CurrentPage(), Session::Page::Department);
            // Receive: the block count, then the blocks.
            m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
            m_client->ClearLog();
            m_client->Request(ReqStarRepeat, 0, nullptr);
            ASSERT_EQ(m_session->CurrentPage(), Session::Page::FileTransfer);
            const int blocks = files::BlockCount(file->bytes.size());
            bool counted = false;
            for (const auto& e : m_client->events) counted = counted || (e.kind == 'T' && e.id == 1051 && e.index == blocks);
            EXPECT_TRUE(counted);
            std::string received;
            std::string out = m_session->Feed(std::string(1, static_cast<char>(files::kNAK))).bytes;
            for (int b = 1; b <= blocks && out.size() == static_cast<std::size_t>(files::kBlockBytes + 4); ++b) {
                received += out.substr(3, files::kBlockBytes);
                out = m_session->Feed(std::string(1, static_cast<char>(files::kACK))).bytes;
            }
            EXPECT_EQ(out, std::string(1, static_cast<char>(files::kEOT)));
            EXPECT_EQ(received.substr(0, file->bytes.size()), file->bytes);
        }
        EXPECT_GE(offered, row.files);
    }
}

// The feedback form: its five labelled fields; the answers the store keeps, read back; a rating
// that is not 1 to 5 refused with nothing kept.
TEST_F(Departments, FeedbackFormKeepsTheAnswers) {
    struct Row {
        const char* name;
        std::vector<std::string> fields;
        bool kept;
    };
    const Row rows[] = {
        {"whole", {"4", "The grid", "Faster mail", "Great service,", "thanks"}, true},
        {"rating only", {" 5 ", "", "", "", ""}, true},
        {"rating out of range", {"9", "The grid", "", "", ""}, false},
        {"no rating", {"", "Chat", "", "Hello", ""}, false},
    };
    std::size_t kept = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m_client->Request(ReqGotoService, KeywordServiceCommand, "feedback");
        ASSERT_TRUE(m_client->Saw('P', 1021)); // a form of five fields
        const auto labels = m_client->DataTexts(1035);
        ASSERT_EQ(labels.size(), 5u);
        EXPECT_EQ(labels[0], "Rate us, 1 to 5:");
        // The form's empty send once it is ready is answered, and the parser takes requests again.
        m_client->ClearLog();
        m_client->Request(ReqSendEmpty1069, 0, nullptr);
        EXPECT_TRUE(m_client->Saw('S', 1008));
        m_client->ClearLog();
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            m_client->Request(ReqSetFormField, static_cast<std::int16_t>(i), r.fields[i].c_str());
        m_client->Request(ReqSubmitForm, 0, nullptr);
        const auto stored = m_host.AccountStore().FeedbackFrom("tester");
        ASSERT_EQ(stored.size(), kept + (r.kept ? 1 : 0));
        if (r.kept) {
            ++kept;
            EXPECT_TRUE(m_client->Saw('S', 1010)); // the thank-you record
            EXPECT_EQ(stored.back().rating, std::stoi(r.fields[0]));
            EXPECT_EQ(stored.back().liked, r.fields[1]);
            EXPECT_EQ(stored.back().improve, r.fields[2]);
            EXPECT_EQ(stored.back().comment, r.fields[3].empty() && r.fields[4].empty() ? "" : r.fields[3] + " " + r.fields[4]);
        } else {
            const auto msgs = m_client->DataTexts(1001);
            ASSERT_FALSE(msgs.empty());
            EXPECT_EQ(msgs.back(), "Rate us with a number from 1 to 5, then Search");
        }
        SignOn();
    }
}

// Trivia: the form of five answers, tonight's questions in the list beside it, a question's
// record, and the score page counting the right answers.
TEST_F(Departments, TriviaScoresTheAnswers) {
    const TriviaQuiz quiz = MakeTriviaQuiz(*m_host.SharedServices().listings, 0, m_host.SharedServices().today());
    ASSERT_EQ(quiz.questions.size(), 5u);
    m_client->Request(ReqGotoService, KeywordServiceCommand, "trivia");
    ASSERT_TRUE(m_client->Saw('P', 1021));
    EXPECT_EQ(m_client->DataTexts(1035).front(), "Answer 1:");
    m_client->ClearLog();
    m_client->Request(ReqSendEmpty1069, 0, nullptr);
    ASSERT_TRUE(m_client->Saw('P', 1002));
    const auto lines = m_client->DataTexts(1003);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], quiz.questions[i].line);
        EXPECT_LE(lines[i].size(), 38u);
    }
    // A question's record.
    m_client->ClearLog();
    m_client->Request(ReqSelectItem, 1, "x");
    ASSERT_FALSE(m_client->DataTexts(1005).empty());
    EXPECT_EQ(m_client->DataTexts(1005)[0].rfind("Question 2", 0), 0u);
    // Four right answers, as a member would type them, and one wrong.
    std::vector<std::string> answers;
    for (const TriviaQuestion& q : quiz.questions) {
        if (!q.channels.empty()) {
            answers.push_back(q.channels.back());
        } else {
            const int m = q.startMinutes.front();
            char text[32];
            std::snprintf(text, sizeof text, "%d:%02d pm", m / 60 - 12, m % 60);
            answers.push_back(m / 60 >= 13 ? text : std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60));
        }
    }
    answers[2] = "nowhere";
    m_client->ClearLog();
    for (std::size_t i = 0; i < answers.size(); ++i)
        m_client->Request(ReqSetFormField, static_cast<std::int16_t>(i), answers[i].c_str());
    m_client->Request(ReqSubmitForm, 0, nullptr);
    std::string score;
    // The record's lines joined again, blanks and line ends as one blank.
    for (const auto& page : m_client->DataTexts(1005))
        for (char c : page)
            if (c != ' ' && c != '\r' && c != '\n') score += c;
            else if (!score.empty() && score.back() != ' ') score += ' ';
    EXPECT_NE(score.find("You answered 4 of 5 questions right"), std::string::npos) << score;
    EXPECT_NE(score.find("Your answer: nowhere - the answer is"), std::string::npos) << score;
}

// Answers as members type them.
TEST(TriviaAnswers, TypedAsAMemberWould) {
    TriviaQuestion channel;
    channel.channels = {"HBO", "Home Box Office", "2"};
    TriviaQuestion time;
    time.startMinutes = {20 * 60 + 30, 22 * 60};
    const struct {
        const TriviaQuestion* q;
        const char* typed;
        bool right;
    } rows[] = {
        {&channel, "hbo", true},      {&channel, " Home box office ", true}, {&channel, "2", true},
        {&channel, "3", false},       {&channel, "", false},                 {&channel, "8:30", false},
        {&time, "8:30", true},        {&time, "8:30 PM", true},              {&time, "8:30pm", true},
        {&time, "20:30", true},       {&time, "10", true},                   {&time, "10 p.m.", true},
        {&time, "8:30 am", false},    {&time, "8", false},                   {&time, "8:3", false},
        {&time, "25:00", false},      {&time, "HBO", false},
    };
    for (const auto& r : rows) EXPECT_EQ(TriviaAnswerIsRight(*r.q, r.typed), r.right) << r.typed;
}

// The records arrive as the viewer's markup: the paragraphs end in line breaks.
TEST(DepartmentText, ParagraphsBecomeMarkedLines) {
    const auto lines = MarkupRecordLines("Title\n\nA first paragraph.\nLast");
    EXPECT_EQ(lines, (std::vector<std::string>{"Title ~~", "~~", "A first paragraph. ~~", "Last"}));
}

} // namespace
} // namespace zlvhost
