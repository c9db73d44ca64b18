// Tests of the setup dialogs, offscreen: the directory's buttons, the Settings dialog, the telephone
// book, the advanced dialogs, a damaged profile database, and a new user's first setup.
#include "setup_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>

#include "advanced_dialogs.h"
#include "directory_dialog.h"
#include "phone_book_dialog.h"
#include "settings_dialog.h"
#include "setup.h"
#include "setup_store.h"
#include "zlv/profile.h"

namespace zlvo::setup {
namespace {

// The tests call the dialogs' own slots and accept() directly. Texts shown to the user collect in
// m_messages, and m_answers supplies the replies to yes/no questions, so a test queues its answers
// before the call that asks.
class Dialogs : public testing::SetupFixture {
protected:
    // An editor that accepts every record with a name of its own.
    static SetupEditor Accepting() {
        // The counter is static and runs on across tests in the same process, so names stay
        // distinct but their numbers depend on what ran before; do not compare against a
        // particular "PlaceN".
        return [](SetupRecord& r, const ModemTable&, const PhoneBook&, QWidget*) {
            static int n = 0;
            r.szLocation = "Place" + std::to_string(++n);
            r.szScreenName = "viewer";
            return true;
        };
    }
    // Finds the field by its Qt object name, so renaming a widget breaks the tests here. ASSERT_NE
    // leaves this helper only: the calling test records the failure and carries on.
    static void Type(QDialog& d, const char* field, const char* text) {
        QLineEdit* e = d.findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(e, nullptr) << field;
        e->setText(QString::fromLatin1(text));
    }
    // Enters values that pass the dialog's checks, so a test can spoil one field afterwards and
    // know which one caused the refusal. Network, modem and port keep what the dialog chose from
    // the record.
    static void FillSettings(QDialog& d) {
        Type(d, "location", "Home");
        Type(d, "areaCode", "212");
        Type(d, "phone", "555-0101");
        Type(d, "account", "4471");
        Type(d, "accountPassword", "acctpw99");
        Type(d, "screenName", "viewer1");
        Type(d, "password", "secret12");
    }
    // The optional is dereferenced without a check, so the phone book file must be present and
    // loadable when this is called.
    PhoneBook Book() {
        Notices notices;
        return *LoadPhoneBook(kPhoneBookFileName, notices);
    }
    // Two modems with different init strings, so a test that picks index 1 can tell "AT&F&Q6" from
    // the first modem's "AT&F".
    const ModemTable m_modems{{"Modem A", "AT&F", "ATZ"}, {"Modem B", "AT&F&Q6", "ATZ"}};
};

TEST_F(Dialogs, SeventeenthNewIsRefused) {
    ProfileDatabase db;
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    ASSERT_TRUE(dialog.TablesLoaded());
    dialog.SetEditor(Accepting());
    for (int i = 0; i < 16; ++i) dialog.OnNew();
    EXPECT_EQ(db.nSetups(), 16);
    // A new setup becomes the active one: after sixteen additions the active index is 15, the
    // last.
    EXPECT_EQ(db.nActive(), 15);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 16);
    // Cleared so that the comparison below sees the refusal alone.
    m_messages.clear();
    dialog.OnNew();
    EXPECT_EQ(m_messages, std::vector<std::string>{"Maximum number of connections defined"});
    EXPECT_EQ(db.nSetups(), 16);
}

TEST_F(Dialogs, DirectoryListsSetupsAndSelectionMakesActive) {
    ProfileDatabase db;
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    dialog.SetEditor([](SetupRecord& r, const ModemTable&, const PhoneBook&, QWidget*) {
        r.szLocation = "Home";
        r.szScreenName = "viewer1";
        r.szPhoneShown = "555-0101";
        // Speed index 2 is what the list shows as "14.4K" in its fourth column.
        r.nSpeed = 2;
        return true;
    });
    dialog.OnNew();
    dialog.OnNew();
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
    QTreeWidgetItem* line = dialog.List()->topLevelItem(0);
    EXPECT_EQ(line->text(0).toStdString() + "|" + line->text(1).toStdString() + "|" + line->text(2).toStdString() + "|" +
                  line->text(3).toStdString(),
              "Home|viewer1|555-0101|14.4K");
    // The additions may have marked the database as modified; with the mark cleared, the 1
    // expected below can come only from the selection.
    db.SetModified(0);
    dialog.List()->setCurrentItem(line);
    EXPECT_EQ(db.nActive(), 0);
    EXPECT_EQ(db.fModified(), 1);
}

TEST_F(Dialogs, CancelledEditAddsNothing) {
    ProfileDatabase db;
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    // An editor that returns false stands for Cancel: the record it was given must be dropped and
    // the database left unmarked.
    dialog.SetEditor([](SetupRecord&, const ModemTable&, const PhoneBook&, QWidget*) { return false; });
    dialog.OnNew();
    EXPECT_EQ(db.nSetups(), 0);
    EXPECT_EQ(db.fModified(), 0);
}

TEST_F(Dialogs, DeletingTheOnlySetupLeavesNoneActiveAndOkAsks) {
    ProfileDatabase db;
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    dialog.SetEditor(Accepting());
    dialog.OnNew();
    // The queued true is the Yes to the delete question; without it the setup would not be known
    // to go.
    m_answers = {true};
    dialog.OnDelete();
    EXPECT_EQ(m_messages.back(), "Are you sure you want to delete this setting?");
    EXPECT_EQ(db.nSetups(), 0);
    EXPECT_EQ(db.nActive(), -1);
    // An earlier user's value, put there to show whether leaving has written the settings.
    WriteSetting("UserID", "viewer");
    m_answers = {false};
    dialog.OnLeave(false);
    EXPECT_EQ(m_messages.back(), "You have not defined any connection setups.Do you really want to leave?");
    EXPECT_EQ(ReadSetting("UserID"), "viewer") << "No keeps the dialog open and writes nothing";
    m_answers = {true};
    dialog.OnLeave(false);
    // After Yes the settings are written even though no setup exists, and the "viewer" stored
    // above is replaced by empty text, so no stale user remains.
    EXPECT_EQ(ReadSetting("ActiveConfiguration"), "0");
    EXPECT_EQ(ReadSetting("ConfigurationName", "x"), "");
    EXPECT_EQ(ReadSetting("UserID", "x"), "");
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(Dialogs, NoActiveSetupRefusesModifyAndDeleteAndAsksOnLeaving) {
    ProfileDatabase db;
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    dialog.SetEditor(Accepting());
    dialog.OnNew();
    // One setup exists but none is active, a different state from an empty directory, and leaving
    // asks a different question for it.
    db.SetActive(-1);
    m_messages.clear();
    dialog.OnModify();
    dialog.OnDelete();
    // One answer is enough: Modify and Delete have already been refused with a plain message, and
    // only leaving asks.
    m_answers = {false};
    dialog.OnLeave(true);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"You must select a connection to modify it.",
                                                    "You must select a connection to delete it.",
                                                    "You have not selected a connection setups.Do you really want to leave?"}));
    EXPECT_EQ(db.nSetups(), 1);
}

TEST_F(Dialogs, MissingPhoneBookLeavesTheListEmptyAndNewRefused) {
    ::unlink(kPhoneBookFileName);
    ProfileDatabase db;
    // A stored, active setup, so that the empty list below is due to the missing phone book and
    // not to an empty database.
    db.Append(NewSetupRecord("AT", "AT"));
    db.SetActive(0);
    DirectoryDialog dialog(db, kProfileFileName, nullptr);
    EXPECT_FALSE(dialog.TablesLoaded());
    EXPECT_EQ(m_messages.back(), "ZLVO.FBK missing.");
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    dialog.SetEditor(Accepting());
    dialog.OnNew();
    // The editor would accept, so a count still at 1 shows that New was refused before a record
    // was added.
    EXPECT_EQ(db.nSetups(), 1);
}

TEST_F(Dialogs, SettingsDialogStoresTheRecordWithProtectedPasswords) {
    const PhoneBook book = Book();
    SetupRecord record = NewSetupRecord("AT&F", "ATZ");
    SettingsDialog dialog(record, m_modems, book, nullptr);
    FillSettings(dialog);
    // Index 0 is the book's first network, whose name "Direct" must also be copied into the
    // record.
    dialog.findChild<QComboBox*>(QStringLiteral("network"))->setCurrentIndex(0);
    dialog.findChild<QComboBox*>(QStringLiteral("modem"))->setCurrentIndex(1);
    dialog.accept();
    // On failure the last message is printed, since a refused field is the likeliest reason for
    // the dialog not closing.
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (m_messages.empty() ? "" : m_messages.back());
    EXPECT_EQ(record.szLocation, "Home");
    EXPECT_EQ(record.szPhoneNumber, "555-0101");
    EXPECT_EQ(record.nNetwork, 0);
    EXPECT_EQ(record.szNetworkName, "Direct");
    EXPECT_EQ(record.nModem, 1);
    // The chosen modem's "AT&F&Q6" followed by the comma time "S8=2" and the connect wait "S7=30".
    // The escape character "+" adds no S2 setting.
    EXPECT_EQ(record.szModemInit, "AT&F&Q6S8=2S7=30");
    EXPECT_EQ(record.szDialPrefix, "ATDT");
    // The record receives references, not the typed passwords; PlainPassword below turns them
    // back.
    EXPECT_TRUE(credentials::IsReference(record.szPassword)) << record.szPassword;
    EXPECT_TRUE(credentials::IsReference(record.szAccountPassword));
    EXPECT_EQ(PlainPassword(record.szPassword), "secret12");
    EXPECT_EQ(PlainPassword(record.szAccountPassword), "acctpw99");
}

TEST_F(Dialogs, CommPortListShowsWhatEachPortOpens) {
    // Written before the dialog is built, so that its port list can show the mapping.
    zlv::profile::WriteUserString("Zelvo Online Ports", "COM3", "tcp:127.0.0.1:6400");
    const PhoneBook book = Book();
    SetupRecord record = NewSetupRecord("AT&F", "ATZ");
    SettingsDialog dialog(record, m_modems, book, nullptr);
    auto* port = dialog.findChild<QComboBox*>(QStringLiteral("port"));
    ASSERT_EQ(port->count(), 4);
    EXPECT_EQ(port->itemText(0).toStdString(), "COM1  (Not mapped)");
    EXPECT_EQ(port->itemText(1).toStdString(), "COM2  (Demo service)");
    EXPECT_EQ(port->itemText(2).toStdString(), "COM3  (TCP 127.0.0.1:6400)");
    // A new record has port index 1, so the list opens on COM2; port indexes count from zero.
    EXPECT_EQ(port->currentIndex(), 1);
}

TEST_F(Dialogs, SettingsRefusalKeepsTheDialogAndTheRecord) {
    const PhoneBook book = Book();
    SetupRecord record = NewSetupRecord("AT&F", "ATZ");
    const SetupRecord before = record;
    SettingsDialog dialog(record, m_modems, book, nullptr);
    FillSettings(dialog);
    // A blank counts as a non-alphanumeric character. The other fields are valid, so this one must
    // cause the refusal.
    Type(dialog, "screenName", "tv fan");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_messages.back(), "Please remove any non-alphanumeric characters from your User ID");
    // Compares the whole record: a refused accept() must not have stored even the fields that were
    // valid.
    EXPECT_EQ(record, before);
}

TEST_F(Dialogs, ChangedPasswordNeedsTheOldOne) {
    const PhoneBook book = Book();
    SetupRecord record = NewSetupRecord("AT&F", "ATZ");
    record.szPassword = "oldpw123";  // a legacy plain value
    // The order matters. The refused pass runs first and must leave "oldpw123" in the record, or
    // the confirmed pass would be asked about another password.
    for (const bool confirmed : {false, true}) {
        SettingsDialog dialog(record, m_modems, book, nullptr);
        FillSettings(dialog);
        std::string asked;
        // Replaces the password question. It receives the stored form of the old password, and its
        // result decides whether accept() goes through.
        dialog.SetOldPasswordCheck([&](const std::string& stored, QWidget*) { asked = stored; return confirmed; });
        dialog.accept();
        EXPECT_EQ(asked, "oldpw123");
        EXPECT_EQ(dialog.result() == QDialog::Accepted, confirmed);
    }
    EXPECT_EQ(PlainPassword(record.szPassword), "secret12");

    // Unchanged: no question, and the stored form is kept as it is.
    const std::string stored = record.szPassword;
    // Nothing is typed here: the fields come from the record that the confirmed pass filled, so
    // they are valid and the password is unchanged.
    SettingsDialog dialog(record, m_modems, book, nullptr);
    bool asked = false;
    // Returning false means that a needless question would also make accept() fail.
    dialog.SetOldPasswordCheck([&](const std::string&, QWidget*) { asked = true; return false; });
    dialog.accept();
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Protecting the password anew could give another reference, so the stored text itself is
    // compared.
    EXPECT_EQ(record.szPassword, stored);
}

TEST_F(Dialogs, PasswordChangeValidationComparesExactly) {
    PasswordChangeDialog dialog("oldpw123", nullptr);
    // Differs from the old password in case only, and must be refused.
    dialog.Field()->setText(QStringLiteral("OLDPW123"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_messages.back(), "You have entered your old password incorrectly. Please re-enter.");
    // The same dialog is used again: a wrong entry leaves it open for another try.
    dialog.Field()->setText(QStringLiteral("oldpw123"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(Dialogs, TelephoneBookLongDistanceRule) {
    const PhoneBook book = Book();
    struct Case {
        const char* area;
        std::deque<bool> answers;
        std::string shown;
    };
    // The first book number is in area 212. Area "212" dials it without the code, "718" puts "1"
    // before the full number, and an empty area asks the user, with Yes meaning long distance.
    const Case cases[] = {
        {"212", {}, "555-0101"},
        {"718", {}, "1(212)555-0101"},
        {"", {true}, "1(212)555-0101"},
        {"", {false}, "555-0101"},
    };
    for (const Case& c : cases) {
        SetupRecord record = NewSetupRecord("AT", "AT");
        record.nNetwork = 0;
        record.nSpeed = 1;
        PhoneBookDialog dialog(record, book, c.area, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Direct - 9600 bps Telephone Numbers");
        ASSERT_EQ(dialog.List()->topLevelItemCount(), 3);
        EXPECT_EQ(dialog.List()->topLevelItem(0)->text(3).toStdString(), "9600 bps");
        m_answers = c.answers;
        m_messages.clear();
        // No line is chosen first, so accept() takes the first entry, which the zero in nBookLine
        // confirms.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.szPhoneShown, c.shown) << c.area;
        EXPECT_EQ(record.nBookLine, 0);
        // Ties the number of messages to the number of queued answers: a question appears for the
        // empty area code and not for the known ones.
        EXPECT_EQ(m_messages.size(), c.answers.size());
    }
}

TEST_F(Dialogs, TelephoneBookWithoutEntriesTakesNothing) {
    const PhoneBook book = Book();
    SetupRecord record = NewSetupRecord("AT", "AT");
    // The book has no numbers for network 5, so there is no line to take.
    record.nNetwork = 5;
    record.szPhoneShown = "555-0000";
    PhoneBookDialog dialog(record, book, "212", nullptr);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The number already in the record must survive the refused accept().
    EXPECT_EQ(record.szPhoneShown, "555-0000");
}

TEST_F(Dialogs, AdvancedDialBoxGivesTheModesDefaultCode) {
    SetupRecord record = NewSetupRecord("AT", "AT");
    AdvancedDialDialog dialog(record, nullptr);
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("callWaitingOff"));
    auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("callWaiting"));
    EXPECT_FALSE(code->isEnabled());
    // Pulse is chosen before the box is ticked, because ticking fills in the default code of the
    // current mode; for pulse that is "1170".
    dialog.findChild<QRadioButton*>(QStringLiteral("pulse"))->setChecked(true);
    // click() acts as the user would and emits clicked as well as toggled; setChecked() would emit
    // only toggled.
    box->click();
    EXPECT_TRUE(code->isEnabled());
    EXPECT_EQ(code->text().toStdString(), "1170");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // "ATDP" for pulse, then the code, then a comma for the pause before the number.
    EXPECT_EQ(record.szDialPrefix, "ATDP1170,");
}

TEST_F(Dialogs, AdvancedModemResetDefaultTakesTheModemsStrings) {
    SetupRecord record = NewSetupRecord("ATX", "ATX");
    // Selects "Modem B", whose strings the reset must fetch in place of the "ATX" given to the
    // record.
    record.nModem = 1;
    record.szEscape = "#";
    AdvancedModemDialog dialog(record, m_modems, nullptr);
    // The character "#" has code 35, so the composed string is "ATX", "S2=35", "S8=2" and "S7=30".
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("init"))->text().toStdString(), "ATXS2=35S8=2S7=30");
    dialog.OnResetDefault();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.szModemInit, "AT&F&Q6S8=2S7=30");
    // The reset also restores the escape character "+", which is why the init string above has no
    // S2 setting any more.
    EXPECT_EQ(record.szEscape, "+");
}

TEST_F(Dialogs, DamagedProfileDatabaseIsKeptUnlessTheUserAgrees) {
    // The length is that of a proper database, so the file is refused for its contents and not for
    // its size.
    const std::string damaged(4874, '\x7f');
    { std::ofstream(kProfileFileName, std::ios::binary) << damaged; }
    m_answers = {false};
    EXPECT_EQ(OpenDirectory(nullptr), 0);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages.back().find("ZLVO.PRF is damaged"), std::string::npos) << m_messages.back();
    EXPECT_NE(m_messages.back().find("ZLVO.PRF.bak"), std::string::npos);
    EXPECT_EQ(m_work.Read("ZLVO.PRF"), damaged);
    // The backup exists although the user said No: the copy does not depend on the answer.
    EXPECT_EQ(m_work.Read("ZLVO.PRF.bak"), damaged);

    m_answers = {true, true};  // start afresh; leave without setups
    // OpenDirectory blocks in the dialog's event loop. The timer is set before the call and fires
    // once that loop runs, when the directory is the active modal widget.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<DirectoryDialog*>(QApplication::activeModalWidget())) d->OnLeave(false);
    });
    EXPECT_EQ(OpenDirectory(nullptr), 0);
    // After Yes the file holds exactly what a fresh database gives.
    EXPECT_EQ(m_work.Read("ZLVO.PRF"), ProfileDatabase().Bytes());
    // The first backup is still there, so the second takes another name instead of overwriting it.
    EXPECT_EQ(m_work.Read("ZLVO.PRF.bak2"), damaged);
}

TEST_F(Dialogs, DirectoryOpenedAndLeftWithoutChangesKeepsTheFileByteForByte) {
    ProfileDatabase db;
    SetupRecord r = NewSetupRecord("AT&F", "ATZ");
    r.szLocation = "Home";
    r.szScreenName = "viewer1";
    r.szPassword = ProtectPassword("secret12", "t");
    db.Append(r);
    r.szLocation = "Office";
    db.Append(r);
    db.SetActive(1);
    // The mark is part of the stored bytes, so clearing it on load or on leaving would show up in
    // the comparison.
    db.SetModified(1);
    std::string bytes = db.Bytes();
    // Ten header bytes, then 304 per record: this is byte 100 of record 5, while only records 0
    // and 1 are in use.
    bytes[10 + 304 * 5 + 100] = 'u';  // an unused record's content is kept too
    { std::ofstream(kProfileFileName, std::ios::binary) << bytes; }
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<DirectoryDialog*>(QApplication::activeModalWidget())) d->OnLeave(false);
    });
    EXPECT_EQ(OpenDirectory(nullptr), 0);
    EXPECT_EQ(m_work.Read("ZLVO.PRF"), bytes);
    // The file is untouched, yet the settings are still written from the active setup, index 1.
    EXPECT_EQ(ReadSetting("ConfigurationName"), "Office");
}

// A new user creates a location for the demo service and logs on; no password reaches a file in clear.
TEST_F(Dialogs, NewUserSetsUpTheDemoServiceAndLogsOn) {
    QTimer::singleShot(0, [this] {
        auto* directory = qobject_cast<DirectoryDialog*>(QApplication::activeModalWidget());
        if (!directory) return;
        // Uses the real settings dialog instead of a canned record, so validation, password
        // protection and the directory are tested together.
        directory->SetEditor([this](SetupRecord& r, const ModemTable& modems, const PhoneBook& book, QWidget* parent) {
            SettingsDialog settings(r, modems, book, parent);
            FillSettings(settings);
            settings.findChild<QComboBox*>(QStringLiteral("network"))->setCurrentIndex(0);
            settings.accept();
            return settings.result() == QDialog::Accepted;
        });
        directory->OnNew();
        directory->OnLeave(true);
    });
    EXPECT_EQ(OpenDirectory(nullptr), 1);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages[0], "The file MODEM.DAT is missing. Default file being built.");
    // The first message is about the modem file. Any later one may only be the notice about a
    // missing password store, which depends on the machine the test runs on.
    for (std::size_t i = 1; i < m_messages.size(); ++i) EXPECT_EQ(m_messages[i], credentials::kStoreMissingText);
    EXPECT_EQ(ReadSetting("ActiveConfiguration"), "1");
    EXPECT_EQ(ReadSetting("UserID"), "viewer1");
    const DialSettings dial = ReadDialSettings();
    EXPECT_EQ(dial.comPort, 1);  // COM2, the demo service in the default port map
    EXPECT_EQ(dial.networkScript, 0);
    EXPECT_EQ(dial.phoneNumber, "555-0101");
    EXPECT_EQ(dial.dialPrefix, "ATDT");
    EXPECT_EQ(dial.modemInit, "AT&S1E1Q0V1&D2X4&C1");  // the first modem's string as it stands
    EXPECT_EQ(dial.networkPassword, "acctpw99");
    EXPECT_EQ(ReadPassword("UserPSW"), "secret12");
    // Reads the file back from disk, so the result does not rest on the dialog's own copy of the
    // database.
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.db.nSetups(), 1);
    EXPECT_EQ(loaded.db.nActive(), 0);
    // Taken last, after the profile and the settings have been written, so that the search covers
    // both.
    const std::string all = AllFileBytes();
    EXPECT_EQ(all.find("secret12"), std::string::npos);
    EXPECT_EQ(all.find("acctpw99"), std::string::npos);
}

} // namespace
} // namespace zlvo::setup
