// The survey dialog driven offscreen: every question type, two sittings, retaking, bad files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "quest.h"
#include "quest_message.h"
#include "survey_dialog.h"
#include "test_support.h"
#include "zlv/profile.h"

namespace quest {
namespace {

// Information page, single choice, multiple choice, comment, two labelled fields.
const char* const kAllTypes = "5\r\n"
                              "0 Welcome>Thank you for helping us.\r\n"
                              "1 Viewing>Which night do you watch most?>Monday>Tuesday>Friday\r\n"
                              "2 Genres>Which do you like?>News>Sport>Films>Comedy\r\n"
                              "3 Comments>Anything else?>\r\n"
                              "4 About you>Your name and town>2>Name>Town\r\n";

// One message box as the hook saw it, kept so that tests can check wording and number.
struct Message {
    QString text, caption;
};

// Drives a real dialog against files in a temporary folder. Message boxes go to a hook that
// records them and replies from m_answers, so no test waits for a user. A test writes its files
// and queues its replies first, because Open already runs Start, which may ask questions or report
// errors.
class SurveyDialogTest : public testing::Test {
protected:
    void SetUp() override {
        questtest::EnsureApp();
        SetMessageHook([this](const QString& text, const QString& caption, QMessageBox::Icon) {
            m_messages.push_back({text, caption});
            QMessageBox::StandardButton answer = QMessageBox::Ok;
            // Replies are used up from the front; with none queued the box is answered with Ok.
            if (!m_answers.empty()) {
                answer = m_answers.front();
                m_answers.erase(m_answers.begin());
            }
            return answer;
        });
    }
    // The hook captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { SetMessageHook({}); }

    std::unique_ptr<SurveyDialog> Open() { return Open(m_dir); }
    // Shown without a modal loop, so control returns to the test at once. A dialog whose Start
    // failed is returned unshown, with m_started false.
    std::unique_ptr<SurveyDialog> Open(const questtest::TempDir& dir) {
        auto dlg = std::make_unique<SurveyDialog>(nullptr, dir.Path("zlvoqest.srv"), dir.Path("zlvoqest.ans"),
                                                  dir.Path("quest.ini"));
        m_started = dlg->Start();
        if (m_started)
            dlg->show();
        return dlg;
    }
    template <class W> static W* Control(QDialog& dlg, int id) {
        // Controls are found by object name, which is their id in decimal. A wrong id or widget
        // type gives null.
        return dlg.findChild<W*>(QString::number(id));
    }
    static QString Text(QDialog& dlg, int id) { return Control<QLabel>(dlg, id)->text(); }
    // Reads the file itself, not the dialog, so it sees just what a later sitting would start
    // from. -99 means there is no entry.
    int Point() const { return zlv::profile::GetInt(m_dir.Path("quest.ini"), "quest", "SurveyPoint", -99); }

    // Answers the question on screen the same way every time, by its heading.
    static void AnswerShown(SurveyDialog& dlg) {
        QString heading = Text(dlg, QUEST_ID_HEADING);
        if (heading == QStringLiteral("Viewing")) {
            Control<QListWidget>(dlg, QUEST_ID_SINGLE_LIST)->item(1)->setSelected(true);
        } else if (heading == QStringLiteral("Genres")) {
            auto* list = Control<QListWidget>(dlg, QUEST_ID_MULTI_LIST);
            // Selected in reverse on purpose: the record must still read "a,d", in list order.
            list->item(3)->setSelected(true);
            list->item(0)->setSelected(true);
        } else if (heading == QStringLiteral("Comments")) {
            Control<QPlainTextEdit>(dlg, QUEST_ID_COMMENT)->setPlainText(QStringLiteral("More films; fewer ads"));
        } else if (heading == QStringLiteral("About you")) {
            Control<QLineEdit>(dlg, QUEST_ID_FIELD_EDIT)->setText(QStringLiteral("Ann"));
            Control<QLineEdit>(dlg, QUEST_ID_FIELD_EDIT + 1)->setText(QStringLiteral("Leeds"));
        }
        // An information page matches none of the headings above and just gets the click.
        Control<QPushButton>(dlg, QUEST_ID_NEXT)->click();
    }

    questtest::TempDir m_dir;
    std::vector<Message> m_messages;
    std::vector<QMessageBox::StandardButton> m_answers;
    bool m_started = false;
};

// Starts at Q1 because the information page uses up number 0 without a record. The semicolon
// inside the comment is stored as typed, so it looks the same as the one that ends a record.
const char* const kAllTypesAnswers = "Q1: b;Q2: a,d;Q3: More films; fewer ads;Q4: Ann,Leeds;";

TEST_F(SurveyDialogTest, ListCommentSurveyWritesRecordsBackToBack) {
    // Lines end in a bare LF here, while kAllTypes uses CR LF, so both endings are covered.
    m_dir.Write("zlvoqest.srv", "3\n1 A>Pick one>x>y>z\n2 B>Pick some>x>y>z\n3 C>Say>\n");
    auto dlg = Open();
    ASSERT_TRUE(m_started);
    Control<QListWidget>(*dlg, QUEST_ID_SINGLE_LIST)->item(1)->setSelected(true);
    ASSERT_TRUE(dlg->Command(QUEST_ID_NEXT));
    auto* multi = Control<QListWidget>(*dlg, QUEST_ID_MULTI_LIST);
    multi->item(0)->setSelected(true);
    multi->item(2)->setSelected(true);
    ASSERT_TRUE(dlg->Command(QUEST_ID_NEXT));
    Control<QPlainTextEdit>(*dlg, QUEST_ID_COMMENT)->setPlainText(QStringLiteral("ok"));
    ASSERT_TRUE(dlg->Command(QUEST_ID_NEXT));
    // Row 1 becomes b, rows 0 and 2 become a and c, and the records follow one another without a
    // line break.
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: b;Q1: a,c;Q2: ok;");
    // The last Next also moves past the end, so completion is stored without a further step by the
    // user.
    EXPECT_EQ(Point(), -1);
    EXPECT_EQ(dlg->result(), 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SurveyDialogTest, EveryTypeShowsItsControls) {
    m_dir.Write("zlvoqest.srv", kAllTypes);
    m_dir.Write("quest.ini", "[quest]\r\nFieldTitle=Viewer Survey 1997\r\n");
    auto dlg = Open();
    ASSERT_TRUE(m_started);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Viewer Survey 1997"));
    // Looks up plain QWidget, so one helper serves labels, lists and edits. isVisible also needs
    // the dialog itself to be shown, which Open has done.
    auto visible = [&](int id) { return dlg->findChild<QWidget*>(QString::number(id))->isVisible(); };

    // Information page: only the large text; it still takes question number 0.
    EXPECT_EQ(Text(*dlg, QUEST_ID_REMAINING), QStringLiteral("Questions Remaining:   5"));
    EXPECT_TRUE(visible(QUEST_ID_INFO_TEXT));
    EXPECT_FALSE(visible(QUEST_ID_QUESTION));
    EXPECT_EQ(Control<QPlainTextEdit>(*dlg, QUEST_ID_INFO_TEXT)->toPlainText(),
              QStringLiteral("Thank you for helping us."));
    AnswerShown(*dlg);

    // Single choice: Next waits for a selection.
    EXPECT_TRUE(visible(QUEST_ID_SINGLE_LIST));
    EXPECT_FALSE(visible(QUEST_ID_MULTI_LIST));
    EXPECT_EQ(Control<QListWidget>(*dlg, QUEST_ID_SINGLE_LIST)->count(), 3);
    EXPECT_TRUE(Text(*dlg, QUEST_ID_INSTRUCTION).startsWith(QStringLiteral("Choose a single item")));
    // The disabled button and the refused command are separate checks, since a command can arrive
    // without a click.
    EXPECT_FALSE(Control<QPushButton>(*dlg, QUEST_ID_NEXT)->isEnabled());
    EXPECT_FALSE(dlg->Command(QUEST_ID_NEXT));
    AnswerShown(*dlg);

    EXPECT_TRUE(visible(QUEST_ID_MULTI_LIST));
    EXPECT_FALSE(visible(QUEST_ID_SINGLE_LIST));
    EXPECT_TRUE(Text(*dlg, QUEST_ID_INSTRUCTION).startsWith(QStringLiteral("Choose all that apply")));
    AnswerShown(*dlg);

    EXPECT_TRUE(visible(QUEST_ID_COMMENT));
    EXPECT_FALSE(visible(QUEST_ID_MULTI_LIST));
    auto* comment = Control<QPlainTextEdit>(*dlg, QUEST_ID_COMMENT);
    // 600 characters go in and 500 must remain, the limit kMaxCommentChars. AnswerShown then
    // replaces the text, so the long one is not recorded.
    comment->setPlainText(QString(600, QLatin1Char('x')));
    EXPECT_EQ(comment->toPlainText().size(), 500);
    AnswerShown(*dlg);

    // Two labelled fields: exactly two labels and edits.
    EXPECT_EQ(Text(*dlg, QUEST_ID_FIELD_LABEL), QStringLiteral("Name"));
    EXPECT_EQ(Text(*dlg, QUEST_ID_FIELD_LABEL + 1), QStringLiteral("Town"));
    // The dialog holds four label and edit pairs; the two that this question does not use must be
    // hidden.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(visible(QUEST_ID_FIELD_LABEL + i), i < 2) << i;
        EXPECT_EQ(visible(QUEST_ID_FIELD_EDIT + i), i < 2) << i;
    }
    // The question on screen counts as remaining: with all five shown the point is 5, and 5 - 5 +
    // 1 gives 1.
    EXPECT_EQ(Text(*dlg, QUEST_ID_REMAINING), QStringLiteral("Questions Remaining:   1"));
    AnswerShown(*dlg);

    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), kAllTypesAnswers);
    EXPECT_EQ(Point(), -1);
}

TEST_F(SurveyDialogTest, ListAnsweredWithoutSelectionRecordsSo) {
    m_dir.Write("zlvoqest.srv", "1\n2 A>Pick>x>y\n");
    auto dlg = Open();
    auto* list = Control<QListWidget>(*dlg, QUEST_ID_MULTI_LIST);
    // Next waits for a change in the selection, so selecting and then clearing a row gets past it
    // with nothing chosen.
    list->item(0)->setSelected(true);
    list->item(0)->setSelected(false); // the selection changed, but nothing is chosen
    ASSERT_TRUE(dlg->Command(QUEST_ID_NEXT));
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: No selection made;");
}

// Each sitting ends a different way: Finish Later, Escape, the close box.
TEST_F(SurveyDialogTest, SeveralSittingsGiveTheSameAnswersAsOne) {
    // The uninterrupted sitting has its own folder, so its files serve as the reference for the
    // interrupted run.
    questtest::TempDir once;
    once.Write("zlvoqest.srv", kAllTypes);
    {
        auto dlg = Open(once);
        for (int i = 0; i < 5; ++i)
            AnswerShown(*dlg);
    }
    ASSERT_EQ(once.Read("zlvoqest.ans"), kAllTypesAnswers);

    m_dir.Write("zlvoqest.srv", kAllTypes);
    {
        // The inner blocks destroy their dialog, so the next one can learn the position and the
        // answers only from the files.
        auto dlg = Open();
        AnswerShown(*dlg);
        AnswerShown(*dlg);
        // A selection made but not sent with Next is not kept.
        Control<QListWidget>(*dlg, QUEST_ID_MULTI_LIST)->item(1)->setSelected(true);
        Control<QPushButton>(*dlg, QUEST_ID_FINISH_LATER)->click();
        EXPECT_EQ(dlg->result(), 0);
    }
    // Two questions were answered and the third was on screen, so the stored position steps back
    // from 3 to 2.
    EXPECT_EQ(Point(), 2);
    {
        auto dlg = Open();
        EXPECT_EQ(Text(*dlg, QUEST_ID_HEADING), QStringLiteral("Genres"));
        // The point is 3 once Genres is shown, and 5 - 3 + 1 leaves 3.
        EXPECT_EQ(Text(*dlg, QUEST_ID_REMAINING), QStringLiteral("Questions Remaining:   3"));
        AnswerShown(*dlg);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the dialog, so the test does not depend on which control has the focus.
        QApplication::sendEvent(dlg.get(), &escape);
        EXPECT_FALSE(dlg->isVisible());
    }
    EXPECT_EQ(Point(), 3);
    {
        auto dlg = Open();
        EXPECT_EQ(Text(*dlg, QUEST_ID_HEADING), QStringLiteral("Comments"));
        AnswerShown(*dlg);
        dlg->close();
    }
    // Closing the window must store the position just as Finish Later does; Comments was the
    // fourth question, so 4 are done.
    EXPECT_EQ(Point(), 4);
    {
        auto dlg = Open();
        EXPECT_EQ(Text(*dlg, QUEST_ID_HEADING), QStringLiteral("About you"));
        AnswerShown(*dlg);
        EXPECT_EQ(dlg->result(), 1);
    }
    // A question asked twice or skipped between sittings would show up here as a repeated or
    // missing record.
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), once.Read("zlvoqest.ans"));
    EXPECT_EQ(Point(), -1);
}

// A sitting that ends without Finish Later (the program stopped) still resumes after the last answer.
TEST_F(SurveyDialogTest, AnswersAreRecordedAsTheyAreGiven) {
    m_dir.Write("zlvoqest.srv", kAllTypes);
    {
        auto dlg = Open();
        AnswerShown(*dlg);
        AnswerShown(*dlg);
        // Read while the dialog still has the answer file open, so this passes only if the record
        // was flushed with the answer.
        EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q1: b;");
        // The information page counts in the position though it left no record, hence 2 and not 1.
        EXPECT_EQ(Point(), 2);
    }
}

// Replies to the two questions asked about a completed survey, and whether the old answers are
// then given up.
struct RetakeCase {
    const char* name;
    QMessageBox::StandardButton first, second;
    bool retakes;
};
// Lets a failing case show its name in the test output in place of the raw bytes of the struct.
void PrintTo(const RetakeCase& row, std::ostream* os) { *os << row.name; }

class SurveyRetake : public SurveyDialogTest, public testing::WithParamInterface<RetakeCase> {};

TEST_P(SurveyRetake, CompletedSurveyAsksBeforeErasing) {
    m_dir.Write("zlvoqest.srv", "1\n3 Again>Say>\n");
    m_dir.Write("zlvoqest.ans", "Q0: old;");
    m_dir.Write("quest.ini", "[quest]\r\nSurveyPoint=-1\r\n");
    // Both replies are queued before Open; one that is not asked for simply stays in the queue.
    m_answers = {GetParam().first, GetParam().second};
    auto dlg = Open();
    EXPECT_EQ(m_started, GetParam().retakes);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages[0].caption, QStringLiteral("Survey Already Completed"));
    if (!GetParam().retakes) {
        // Declining must leave the answers and the completed mark as they were, since they may
        // still wait to be uploaded.
        EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: old;");
        EXPECT_EQ(Point(), -1);
        return;
    }
    EXPECT_EQ(m_messages.size(), 2u);
    // The file is emptied during Start, before the first new answer, so old and new records cannot
    // mix.
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "");
    Control<QPlainTextEdit>(*dlg, QUEST_ID_COMMENT)->setPlainText(QStringLiteral("new"));
    dlg->Command(QUEST_ID_NEXT);
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: new;");
    EXPECT_EQ(Point(), -1);
}

// ThinkAgain is the case that matters most: a Yes followed by a No must still erase nothing.
INSTANTIATE_TEST_SUITE_P(Rows, SurveyRetake,
                         testing::Values(RetakeCase{"KeepOldAnswers", QMessageBox::No, QMessageBox::No, false},
                                         RetakeCase{"ThinkAgain", QMessageBox::Yes, QMessageBox::No, false},
                                         RetakeCase{"Retake", QMessageBox::Yes, QMessageBox::Yes, true}),
                         [](const testing::TestParamInfo<RetakeCase>& info) { return std::string(info.param.name); });

// A survey that cannot be shown, with a part of the message the user must get.
struct BadFileCase {
    const char* name;
    const char* survey; // null: no survey file
    const char* message;
};
void PrintTo(const BadFileCase& row, std::ostream* os) { *os << row.name; }

class SurveyBadFile : public SurveyDialogTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(SurveyBadFile, IsReportedAndChangesNothing) {
    if (GetParam().survey)
        m_dir.Write("zlvoqest.srv", GetParam().survey);
    // A position other than the default 0, so that a reset would be noticed below.
    m_dir.Write("quest.ini", "[quest]\r\nSurveyPoint=1\r\n");
    auto dlg = Open();
    EXPECT_FALSE(m_started);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(m_messages[0].text.contains(QLatin1String(GetParam().message))) << m_messages[0].text.toStdString();
    EXPECT_EQ(Point(), 1);
    // Opening the answers for appending would create the file, so its absence shows that the
    // survey is checked first.
    EXPECT_FALSE(m_dir.Exists("zlvoqest.ans"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SurveyBadFile,
    testing::Values(BadFileCase{"Missing", nullptr, "cannot be read"},
                    BadFileCase{"Malformed", "2\n1 H>Q>a\n4 H>Q>9>x\n", "is damaged. Line 3 does not give a field count"},
                    BadFileCase{"Binary", "\x01\x02\xff", "is damaged. Line 1"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(SurveyDialogTest, DamagedSurveyNeverErasesAnswersWaitingForUpload) {
    // Two questions are announced but one follows, so the count check rejects the file.
    m_dir.Write("zlvoqest.srv", "2\n3 Only one>Say>\n");
    m_dir.Write("zlvoqest.ans", "Q0: old;");
    m_dir.Write("quest.ini", "[quest]\r\nSurveyPoint=-1\r\n");
    // Both replies would agree to erasing. The answers survive only because the survey is checked
    // before the user is asked, which is why a single Error message is expected.
    m_answers = {QMessageBox::Yes, QMessageBox::Yes};
    auto dlg = Open();
    EXPECT_FALSE(m_started);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: old;");
    EXPECT_EQ(Point(), -1);
}

// The exported entry, as the client calls it: the modal dialog driven through SURVEYDLGPROC.
TEST_F(SurveyDialogTest, TakeSurveyRunsTheModalDialog) {
    m_dir.Write("zlvoqest.srv", "2\n0 Hello>Welcome\n3 Tell>Why?>\n");
    int steps = 0;
    // TAKESURVEY blocks until the dialog ends, so the steps must run from timers inside its event
    // loop. A named std::function lets the step schedule itself again; capturing by reference is
    // fine because the test function outlives the loop.
    std::function<void()> drive = [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // The dialog may not be up yet when the first timer fires, so look again shortly.
            QTimer::singleShot(10, drive);
            return;
        }
        if (steps == 0) {
            EXPECT_EQ(SURVEYDLGPROC(w, QUEST_ID_NEXT, 0), 1);
            ++steps;
            // Returns to the event loop between the two questions and runs the second step from
            // there.
            QTimer::singleShot(0, drive);
            return;
        }
        w->findChild<QPlainTextEdit*>(QString::number(QUEST_ID_COMMENT))->setPlainText(QStringLiteral("because"));
        EXPECT_EQ(SURVEYDLGPROC(w, QUEST_ID_NEXT, 0), 1);
        ++steps;
    };
    QTimer::singleShot(0, drive);
    EXPECT_EQ(TAKESURVEY(nullptr, m_dir.Path("zlvoqest.srv").c_str(), m_dir.Path("zlvoqest.ans").c_str(),
                         m_dir.Path("quest.ini").c_str()),
              1);
    // Two steps, one for the information page and one for the comment, show that the dialog ended
    // because both were answered.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q1: because;");
    EXPECT_EQ(Point(), -1);
    // Without a window the procedure must report the command as not handled.
    EXPECT_EQ(SURVEYDLGPROC(nullptr, QUEST_ID_NEXT, 0), 0);
}

} // namespace
} // namespace quest
