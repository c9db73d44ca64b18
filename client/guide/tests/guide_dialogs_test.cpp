// The personal guide search page through the routing and the guide dialogs, offscreen: counting
// texts, what the page submits, what each dialog saves (and what Cancel leaves), Edit My Picks.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "guide/guide_dialogs.h"
#include "guide/guide_lists.h"
#include "guide/guide_search.h"
#include "guide_fixture.h"
#include "routing/window_routing.h"
#include "ui/command_ids.h"
#include "vidparse.h"

using namespace zlvo;
using namespace zlvo::guide;
using namespace zlvo::guidetest;

namespace {

// Numbers below 10 get a leading zero so that text order equals number order: Numbered(25) runs
// from "Show 01" to "Show 25", and row i of a sorted list is still show i + 1. This holds up to 99
// shows.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> shows;
    for (int i = 1; i <= n; ++i) shows.push_back((i < 10 ? "Show 0" : "Show ") + std::to_string(i));
    return shows;
}

// Builds the stored form of a selection of the first n items, counted from 1: n = 3 gives "1|2|3".
// For n = 0 it is a single blank, which is how the profile file writes an empty selection.
std::string FirstSelected(int n) {
    std::string line;
    for (int i = 1; i <= n; ++i) line += (i > 1 ? "|" : "") + std::to_string(i);
    return n == 0 ? " " : line;
}

QString LabelText(QWidget* w, int id) {
    auto* label = FindControlAs<QLabel>(w, id);
    return label ? label->text() : QStringLiteral("<none>");
}

QListWidget* List(QWidget* w) { return FindControlAs<QListWidget>(w, ctl::MainList); }

// These tests reach the page through the frame's command and the routing, not by constructing it,
// so the ready command has already run when a test gets the page. The requests and messages it
// left must be taken or cleared before a test looks at those of its own commands.
class GuideSearchTest : public GuideWindowTest {
protected:
    // Opens the page as the host's page-show does and runs its ready command.
    GuideSearchPage* Open() {
        SendCommand(m_frame, cmd::OpenGuideSearch);
        Pump();
        // The cast gives null when the routing holds no guide search page, which is why the tests
        // assert on the result before they use it.
        return dynamic_cast<GuideSearchPage*>(routing::Routing().windows.hwndGuideSearch.data());
    }
};

TEST_F(GuideSearchTest, CountingTextFollowsTheSelection) {
    // 25 shows are stored so that the selection can go past the limit of 20; the largest case
    // below selects 21 of them.
    WriteShows(Numbered(25), " ");
    GuideSearchPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LabelText(page, ctl::Title), QStringLiteral("Personal Zelvo for bob"));
    // Up to the limit the text shows what is left, 20 - 19 = 1; beyond it the excess, 21 - 20 = 1.
    // The noun stays plural even for one.
    const struct {
        int selected;
        const char* text;
    } rows[] = {{0, "Select up to 20 shows"}, {19, "Select up to 1 shows"}, {20, "Select up to 0 shows"},
                {21, "You have selected 1 too many"}};
    for (const auto& r : rows) {
        // Each case starts from no selection, so the counts don't add up across cases. No command
        // follows the selection: the label has to change with the selection itself.
        List(page)->clearSelection();
        for (int i = 0; i < r.selected; ++i) List(page)->item(i)->setSelected(true);
        EXPECT_EQ(LabelText(page, ctl::CountText), QString::fromLatin1(r.text)) << r.selected;
    }
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("guide-search-page"));
}

TEST_F(GuideSearchTest, TheReadyCommandSendsTheFirstTwentyShows) {
    WriteShows(Numbered(25), FirstSelected(25));
    ASSERT_NE(Open(), nullptr);
    std::string names;
    // The digits start at character 5, after "Show ", so "Show 07" becomes "Show_07". The names
    // are joined by "^", and the list stops at 20 although 25 are selected.
    for (const auto& s : Numbered(20)) names += (names.empty() ? "" : "^") + std::string("Show_") + s.substr(5);
    // Comparing the whole vector fixes the order and the number of requests as well as their
    // values: the submit has to come after the last form field, and nothing may follow it.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSetFormField, 0, names}, {ReqSetFormField, 1, ""}, {ReqSetFormField, 2, ""}, {ReqSetFormField, 3, "10"},
                                                  {ReqSetFormField, 4, ""}, {ReqSubmitForm, 0, ""}}));
    // Shows beyond the twentieth are dropped without telling the user.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(GuideSearchTest, DoneWithoutShowsSaysSoAndSendsNothing) {
    WriteShows(Numbered(3), " ");
    GuideSearchPage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_messages.size(), 1u); // the ready command found no show either
    // Empties the request queue, so that the check after Done sees just what Done sent.
    TakeRequests();
    m_messages.clear();
    SendCommand(page, GuideSearchButton::Done);
    EXPECT_TRUE(TakeRequests().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("You have not selected any shows yet. Please select up to 20 and then hit \"Done\"."));
    EXPECT_EQ(m_messages[0].icon, MsgIcon::Error);

    // Done with a choice saves it first and submits it.
    List(page)->item(1)->setSelected(true);
    // Item 1 counts from 0 and is "Show 02". The profile stores it counted from 1, as "2", while
    // the form gets the name.
    SendCommand(page, GuideSearchButton::Done);
    EXPECT_EQ(StoredShowSelection(), "2");
    const auto sent = TakeRequests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], (Request{ReqSetFormField, 0, "Show_02"}));
}

TEST_F(GuideSearchTest, ClearThenCloseStoresAnEmptySelection) {
    WriteShows(Numbered(3), "1|3");
    GuideSearchPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(List(page)->selectedItems().size(), 2);
    SendCommand(page, GuideSearchButton::Clear);
    // Clear drops the selection but keeps the items; the stored shows are compared again after the
    // page has closed.
    EXPECT_EQ(List(page)->count(), 3);
    EXPECT_EQ(LabelText(page, ctl::CountText), QStringLiteral("Select up to 20 shows"));
    routing::CloseServicePanesAndPage();
    Pump();
    // The stored line is one blank, not an empty string.
    EXPECT_EQ(StoredShowSelection(), " ");
    EXPECT_EQ(StoredShows(), Numbered(3));
}

TEST_F(GuideSearchTest, ModifyRefillsTheListFromWhatTheDialogSaved) {
    WriteShows(Numbered(2), " ");
    GuideSearchPage* page = Open();
    ASSERT_NE(page, nullptr);
    List(page)->item(0)->setSelected(true); // kept through the dialog
    // One hook answers two nested dialogs. Sending Add to the customize dialog opens the add
    // dialog, which enters this hook again while the first call is still running; the second call
    // fails the first cast and goes on to fill in the item.
    m_onModal = [](QDialog* dialog) {
        if (auto* customize = dynamic_cast<CustomizeDialog*>(dialog)) {
            EXPECT_EQ(customize->windowTitle(), QStringLiteral("Customize Show Name"));
            // The profile was written with no selection, so the one selected item comes from the
            // choice made on the page just before.
            EXPECT_EQ(List(customize)->selectedItems().size(), 1);
            SendCommand(customize, GuideControl::Add); // Add: answered below
            SendCommand(customize, 1);    // OK
            return customize->result();
        }
        auto* add = dynamic_cast<AddItemDialog*>(dialog);
        FindControlAs<QLineEdit>(add, ctl::Input)->setText(QStringLiteral("Aardvark Hour"));
        SendCommand(add, 1);
        return add->result();
    };
    SendCommand(page, GuideSearchButton::Modify);
    ASSERT_EQ(List(page)->count(), 3);
    EXPECT_EQ(List(page)->item(0)->text(), QStringLiteral("Aardvark Hour"));
    // The added show comes back selected beside "Show 01", whose row moved from 0 to 1 when the
    // new name sorted in front of it. Two selected leave 20 - 2 = 18.
    EXPECT_EQ(List(page)->selectedItems().size(), 2);
    EXPECT_EQ(LabelText(page, ctl::CountText), QStringLiteral("Select up to 18 shows"));
}

// --- Dialogs -------------------------------------------------------------------------------------

using GuideDialogTest = GuideWindowTest;

TEST_F(GuideDialogTest, FavoriteShowsAddThenCancelOrDone) {
    WriteShows({"Beta", "Delta"}, "2");
    // The Cancel round has to run first: it leaves the file as written, so the Done round starts
    // from the same two shows. The other way round, the second dialog would open with Alpha
    // already stored.
    for (const bool done : {false, true}) {
        FavoriteShowsDialog dialog(nullptr);
        auto* entry = FindControlAs<QLineEdit>(&dialog, ctl::Input);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->maxLength(), 16);
        EXPECT_EQ(LabelText(&dialog, ctl::CountText), QStringLiteral("Select up to 19 shows"));
        entry->setText(QStringLiteral("Alpha"));
        SendCommand(&dialog, GuideControl::AddShow);
        EXPECT_TRUE(entry->text().isEmpty());
        EXPECT_EQ(List(&dialog)->item(0)->text(), QStringLiteral("Alpha")); // sorted
        // An added show is selected at once, so the count falls from 19 to 18.
        EXPECT_EQ(LabelText(&dialog, ctl::CountText), QStringLiteral("Select up to 18 shows"));
        // The entry's OK writes nothing: only Done does.
        EXPECT_EQ(StoredShows(), (std::vector<std::string>{"Beta", "Delta"}));
        EXPECT_EQ(StoredShowSelection(), "2");
        if (!done) {
            Screenshot(&dialog, QStringLiteral("guide-favorite-shows"));
            SendCommand(&dialog, GuideControl::Cancel);
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_EQ(StoredShows(), (std::vector<std::string>{"Beta", "Delta"}));
            EXPECT_EQ(StoredShowSelection(), "2");
        } else {
            SendCommand(&dialog, GuideControl::Done);
            EXPECT_EQ(dialog.result(), 1);
            EXPECT_EQ(StoredShows(), (std::vector<std::string>{"Alpha", "Beta", "Delta"}));
            // Stored numbers are positions in the saved list, so they shift with it: Delta was 2
            // and becomes 3 once Alpha sorts to the front, and Alpha itself is 1.
            EXPECT_EQ(StoredShowSelection(), "1|3");
        }
    }
}

TEST_F(GuideDialogTest, DeleteAsksFirst) {
    WriteShows({"Beta", "Delta"}, " ");
    FavoriteShowsDialog dialog(nullptr);
    // NoUpdate moves the current row without selecting it. Delete therefore has to act on the
    // current item, Delta, and not on the selection.
    List(&dialog)->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    m_nAnswer = kIdNo;
    SendCommand(&dialog, GuideControl::DeleteShow);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Delete the item Delta ?"));
    EXPECT_EQ(m_messages[0].caption, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(m_messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(List(&dialog)->count(), 2);
    m_nAnswer = kIdYes;
    SendCommand(&dialog, GuideControl::DeleteShow);
    EXPECT_EQ(List(&dialog)->count(), 1);
    EXPECT_EQ(StoredShows().size(), 2u); // saved only with Done
    SendCommand(&dialog, GuideControl::Done);
    EXPECT_EQ(StoredShows(), (std::vector<std::string>{"Beta"}));
}

TEST_F(GuideDialogTest, CustomizeSavesOnlyWhatChanged) {
    // Each of the three sections is a count followed by that many items: two categories, then two
    // empty sections. The remaining six lines are the selections, "1" and five blanks.
    m_dir.Write("bob.dat", "2\r\nDrama\r\nNews\r\n0\r\n0\r\n1\r\n \r\n \r\n \r\n \r\n \r\n");
    const std::string before = m_dir.Read("bob.dat");
    {
        CustomizeDialog unchanged(kListCategory, nullptr);
        EXPECT_EQ(unchanged.windowTitle(), QStringLiteral("Customize Category"));
        EXPECT_EQ(List(&unchanged)->count(), 2);
        SendCommand(&unchanged, 1);
        // OK without a change ends with 0, the result the favourites dialog gives for Cancel, and
        // the file must stay the same byte for byte.
        EXPECT_EQ(unchanged.result(), 0);
        EXPECT_EQ(m_dir.Read("bob.dat"), before);
    }
    {
        CustomizeDialog deleted(kListCategory, nullptr);
        List(&deleted)->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        SendCommand(&deleted, GuideControl::Delete);
        Screenshot(&deleted, QStringLiteral("guide-customize"));
        SendCommand(&deleted, 1);
        EXPECT_EQ(deleted.result(), 1);
        // Section 0 belongs to list 2, the category list, because the two generated lists before
        // it have no stored section.
        EXPECT_EQ(guide::ParseGuideProfile(m_dir.Read("bob.dat")).sections[0], (std::vector<std::string>{"News"}));
    }
    {
        // Add New Item: an empty field adds nothing; at most 16 characters are taken.
        AddItemDialog add(nullptr);
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Add New Item"));
        SendCommand(&add, 1);
        EXPECT_EQ(add.result(), 0);
        auto* entry = FindControlAs<QLineEdit>(&add, ctl::Input);
        EXPECT_EQ(entry->maxLength(), 16);
        entry->setText(QStringLiteral("Documentary"));
        Screenshot(&add, QStringLiteral("guide-add-item"));
        SendCommand(&add, 1);
        EXPECT_EQ(add.result(), 1);
        EXPECT_EQ(add.Item(), QStringLiteral("Documentary"));
    }
}

TEST_F(GuideDialogTest, EditMyPicksDeletesLines) {
    const std::string a = "~~ ~A THU JUN 11  8:00 PM ~K HBO ~L Alpha";
    const std::string b = "~~ ~A THU JUN 11  9:00 PM ~K CNN ~L Beta";
    const std::string c = "~~ ~A FRI JUN 12  7:00 PM ~K 2 ~L Gamma";
    const struct {
        const char* name;
        std::string file;
        // Rows count from 0. After a delete the current row stays where it is, so the next line
        // moves into it (1 stays 1); when the last of three goes, it steps back from 2 to 1.
        int remove;             // row to delete, -1 none
        int selectedAfter;      // -1: the list is empty
        std::string written;
    } rows[] = {
        {"middle", a + "\r\n" + b + "\r\n" + c + "\r\n", 1, 1, a + "\r\n" + c + "\r\n"},
        {"last", a + "\r\n" + b + "\r\n" + c + "\r\n", 2, 1, a + "\r\n" + b + "\r\n"},
        {"only", a + "\r\n", 0, -1, ""},
        {"last line without its line end is kept", a + "\r\n" + b, -1, 0, a + "\r\n" + b + "\r\n"},
    };
    for (const auto& r : rows) {
        m_dir.Write("bob.pck", r.file);
        EditPicksDialog dialog(nullptr);
        auto* viewer = FindControlAs<QPlainTextEdit>(&dialog, ctl::Input);
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isReadOnly());
        EXPECT_EQ(List(&dialog)->currentRow(), 0) << r.name;
        // The picture codes "~~ ~A", "~K" and "~L" are left out of the shown text, while the two
        // blanks before the hour stay.
        EXPECT_EQ(viewer->toPlainText(), QStringLiteral("THU JUN 11  8:00 PM HBO Alpha")) << r.name;
        if (r.remove >= 0) {
            List(&dialog)->setCurrentRow(r.remove);
            SendCommand(&dialog, GuideControl::Delete);
        }
        EXPECT_EQ(List(&dialog)->currentRow(), r.selectedAfter) << r.name;
        if (r.selectedAfter < 0) EXPECT_TRUE(viewer->toPlainText().isEmpty()) << r.name;
        else EXPECT_EQ(viewer->toPlainText(), List(&dialog)->currentItem()->text()) << r.name;
        if (r.remove == 1) Screenshot(&dialog, QStringLiteral("guide-edit-picks"));
        SendCommand(&dialog, 1);
        EXPECT_EQ(dialog.result(), 1) << r.name;
        // The rewritten file ends each line with CR LF, so a last line that had none gains it even
        // when nothing was deleted.
        EXPECT_EQ(m_dir.Read("bob.pck"), r.written) << r.name;
    }

    // Cancel writes nothing; without a picks file the dialog says so and OK creates none.
    m_dir.Write("bob.pck", a + "\r\n");
    {
        EditPicksDialog dialog(nullptr);
        // The delete changes the dialog's list alone; the unchanged file after Cancel shows that
        // writing waits for OK.
        SendCommand(&dialog, GuideControl::Delete);
        SendCommand(&dialog, 2);
        EXPECT_EQ(m_dir.Read("bob.pck"), a + "\r\n");
    }
    std::filesystem::remove(m_dir.File("bob.pck"));
    EditPicksDialog none(nullptr);
    EXPECT_EQ(FindControlAs<QPlainTextEdit>(&none, ctl::Input)->toPlainText(), QStringLiteral("Not Defined"));
    SendCommand(&none, 1);
    // Tests for the file itself, since an empty picks file would also be wrong here.
    EXPECT_FALSE(m_dir.Exists("bob.pck"));
}

} // namespace
