// Queued uploads as scripted conversations: the host's pages answer what the parser sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

// The left operand is taken by value, so joining onto the shared kFirstHome works on a copy. It
// sits in this unnamed namespace because std::vector has no operator+ of its own.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test runs in its own scratch directory: the upload files are bare names.
class Uploads : public ::testing::Test {
protected:
    // The test's name in the path keeps the tests apart. The old directory is read first, because
    // TearDown needs it to find the way back.
    void SetUp() override {
        m_old = std::filesystem::current_path();
        m_dir = std::filesystem::temp_directory_path() /
                ("vidparse_uploads_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    // The library is closed first, while its scratch directory is still current. The process then
    // steps out of the directory before removing it, since some platforms refuse to delete the
    // current directory.
    void TearDown() override {
        CLOSEVIDPARSE();
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    // Binary mode keeps each "\r\n" as exactly two bytes on every platform. The stream is a
    // temporary, so the file is flushed and closed before the next statement runs.
    static void Write(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    std::filesystem::path m_old, m_dir;
};

const std::string kHome = Marker('_', '_') + "x";
// Requests queued before the first home marker leave no trace until it arrives, so the expected
// logs begin with these two lines. The unfinished-survey test is the exception.
const Log kFirstHome = {"status CoverPage (1004)", "ready"};
const std::string kMore = "A\x1bG\x11";

// A single Send key follows both strings, so the command with its trailing space and the text
// after it form one entry.
TEST_F(Uploads, FaceTextAlone) {
    ExpectTranscript(Case{"FaceText",
                          {Q(ReqQueueFaceText, 0, "3 1 4 1"), R(kHome), R(Marker('w', '_') + "x"), R(kHome)},
                          kFirstHome + Log{"send facedit ", "send 3 1 4 1", "key Send", "status ResetBegin (1014)", "status ClosePanes (1003)",
                                           "ready"}});
}

TEST_F(Uploads, SurveyAnswerFileInPieces) {
    std::string answers(500, 'q');
    // Every seventh byte is changed, giving 'a' at 0, 'h' at 7, 'o' at 14 and 'c' at 28, so a
    // piece cut at the wrong offset differs from the expected one.
    for (std::size_t i = 0; i < answers.size(); i += 7)
        answers[i] = static_cast<char>('a' + i % 26);
    Write("answers.ans", answers);
    // The 500 bytes leave in pieces of at most 230: offsets 0 to 229, 230 to 459, and the last 40
    // from 460. Each piece gets its own Send key.
    ExpectTranscript(Case{
        "Survey",
        {Q(ReqSetUploadFile, 0, "answers.ans"), Q(ReqQueueSurveyUpload, 0, "survey1"), R(kHome),
         R(Marker('#', '#') + "x"), R(Marker('#', '!') + "x"), R(kMore), R(kMore), R(kMore), R(kMore), R(kHome)},
        kFirstHome + Log{"send write", "key Send", "send survey1", "key Send", "status SurveySending (1009)", "busy",
                         "send " + answers.substr(0, 230), "key Send", "send " + answers.substr(230, 230), "key Send",
                         "send " + answers.substr(460), "key Send", "ready", "key Index", "status SurveySent (1067)"}});
    // These globals show what the last of the split runs left behind: no answer file held and no
    // survey in progress.
    EXPECT_EQ(vp::g.fileAnswer, nullptr);
    EXPECT_EQ(vp::g.nSurveyState, 0);
}

TEST_F(Uploads, MissingAnswerFileSendsNothingButTheKey) {
    // The log holds neither the survey name nor a piece of text, yet it still ends with
    // SurveySent. That status alone does not tell a client that a file was read.
    vpt::Run run = Execute({Q(ReqSetUploadFile, 0, "none.ans"), Q(ReqQueueSurveyUpload, 0, "s"), R(kHome), R(kMore), R(kMore)});
    EXPECT_EQ(run.log, (kFirstHome + Log{"send write", "key Send", "key Send", "ready", "key Index", "status SurveySent (1067)"}));
}

// CR LF reaches the host as "~~", so the text keeps its length of 12. It fits in one piece and
// goes out with Send alone, without the Correction key.
TEST_F(Uploads, AnswerTextOnePiece) {
    ExpectTranscript(Case{"Answer",
                          {Q(ReqQueueAnswer, 0, "line1\r\nline2"), R(kHome), R(kHome), R(Marker('!', '_') + "x"), R(kHome)},
                          kFirstHome + Log{"status AnswerUpload (1068)", "send answ", "key Send", "busy", "key Next",
                                           "send line1~~line2", "key Send", "ready", "status AnswerSent (1069)"}});
}

TEST_F(Uploads, AnswerTextInPieces) {
    // 300 bytes make two pieces, 230 and 70. Each is closed with Correction, and Send comes only
    // after the last. The script supplies one group of three 0x7f bytes for each Correction.
    std::string text(300, 'w');
    vpt::Run run = Execute({Q(ReqQueueAnswer, 0, text), R(kHome), R(Marker('!', '_') + "x"), R("\x7f\x7f\x7f"),
                            R("\x7f\x7f\x7f")});
    EXPECT_EQ(run.log, (kFirstHome + Log{"status AnswerUpload (1068)", "send answ", "key Send", "busy", "key Next",
                                        "send " + text.substr(0, 230), "key Correction", "busy",
                                        "send " + text.substr(230), "key Correction", "key Send", "ready", "ready",
                                        "status AnswerSent (1069)"}));
}

// Bodies keep their TABs and '|'; every message sent is reported with its record's position.
TEST_F(Uploads, OutboxOfTwoMessages) {
    // Each record is a name, a TAB, the body and CR LF. Only the first TAB separates, so the one
    // in the second body stays in the message.
    Write("outbox.msg", "alice\tHello Alice\r\nbobby\tHi|Bob\twith tab\r\n");
    ExpectTranscript(Case{
        "Outbox",
        {Q(ReqQueueOutbox, 0, "outbox.msg"), R(kHome), R(Marker('#', '!') + "x"), R(kHome),
         R(Marker('#', '!') + "x"), R(kHome)},
        kFirstHome + Log{"status OutboxStart (1070)", "busy", "send write ", "send alice", "key Send", "send Hello Alice", "key Send",
                         "data OutboxSent (1084) 0 \"alice\"", "key Index", "send write ", "send bobby", "key Send",
                         "send Hi|Bob<HT>with tab", "key Send", "data OutboxSent (1084) 1 \"bobby\"", "key Index", "status OutboxDone (1071)",
                         "ready"}});
}

TEST_F(Uploads, RefusedMessageIsSkipped) {
    // The '#' '#' page comes where the other outbox tests answer the name with '#' '!'. The first
    // body is then not sent and gets no OutboxSent. The second record still reports 1, its
    // position in the file, not the number of messages sent.
    Write("outbox.msg", "nobody\tlost\r\nbobby\tsecond\r\n");
    ExpectTranscript(Case{
        "Refused",
        {Q(ReqQueueOutbox, 0, "outbox.msg"), R(kHome), R(Marker('#', '#') + "x"), R(kHome), R(Marker('#', '!') + "x"),
         R(kHome)},
        kFirstHome + Log{"status OutboxStart (1070)", "busy", "send write ", "send nobody", "key Send", "key Index", "send write ",
                         "send bobby", "key Send", "send second", "key Send", "data OutboxSent (1084) 1 \"bobby\"", "key Index",
                         "status OutboxDone (1071)", "ready"}});
}

TEST_F(Uploads, LongOutboxMessageInPieces) {
    // 240 bytes split into 230 and 10. The name goes ahead with its own Send key and does not
    // count towards the first piece.
    std::string body(240, 'm');
    Write("outbox.msg", "alice\t" + body + "\r\n");
    vpt::Run run = Execute({Q(ReqQueueOutbox, 0, "outbox.msg"), R(kHome), R(Marker('#', '!') + "x"),
                            R("\x7f\x7f\x7f"), R("\x7f\x7f\x7f"), R(kHome)});
    EXPECT_EQ(run.log, (kFirstHome + Log{"status OutboxStart (1070)", "busy", "send write ", "send alice", "key Send",
                                        "send " + body.substr(0, 230), "key Correction", "busy",
                                        "send " + body.substr(230), "key Correction", "key Send", "ready",
                                        "data OutboxSent (1084) 0 \"alice\"", "key Index", "status OutboxDone (1071)", "ready"}));
}

TEST_F(Uploads, QueueOrderAndLocalCommand) {
    // The literal is broken after \x1b because a hex escape takes every hex digit that follows,
    // and the '7' would become part of it.
    vpt::Run run = Execute({Q(ReqQueueLocalCommand, 0, "news"), Q(ReqQueueFaceNumber, 7), R(kHome),
                            R("\x1f@A*\x1b" "7     ok\x1fz"), R(kHome)});
    // The face number goes first (level 4); its reply continues nothing, so the local command
    // (level 5) waits: the next home marker resets the decoder.
    EXPECT_EQ(run.log, (kFirstHome + Log{"send face 7", "key Send", "data FaceNumberReply (1081) 7 \"ok\"", "status FaceNumber (1072)", "status ResetBegin (1014)",
                                        "status ClosePanes (1003)", "ready"}));
    // With nothing ahead of it in the queue, the same local command does go out on the first home
    // marker, after the reset statuses.
    run = Execute({Q(ReqQueueLocalCommand, 0, "news"), R(kHome)});
    EXPECT_EQ(run.log, (kFirstHome + Log{"status ResetBegin (1014)", "status ClosePanes (1003)", "ready", "send news", "key Send", "busy"}));
}

TEST_F(Uploads, FirstHomeWaitsForAnUnfinishedSurvey) {
    // The state is set by an action inside the run because Execute initialises the library before
    // the first action.
    vpt::Run run = Execute({P([] { vp::g.nSurveyState = -1; }), R(kHome)});
    EXPECT_EQ(run.log, (Log{})) << "the survey's continuation runs instead of the cover page";
    EXPECT_EQ(vp::g.nSurveyState, 0);
}

} // namespace
