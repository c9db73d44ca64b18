// The Directory dialog over the connection setups, and OpenDirectory, which reads and writes ZLVO.PRF around it.
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "directory_dialog.h"
#include "messages.h"
#include "settings_dialog.h"
#include "setup.h"
#include "setup_store.h"

namespace zlvo::setup {
namespace {

// Lists the connection setups of a profile database and lets the user add, change, delete and
// choose one. OpenDirectory loads ZLVO.PRF, runs the dialog on the loaded database and saves it
// afterwards if the modified flag is set. The dialog changes that database directly, marks it
// modified and rebuilds the list from it, so list rows and record indexes stay equal. Every
// confirmed way out goes through OnLeave, which writes the active setup before closing.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Directory questions and refusals.
const Notice kMaximum{"Maximum number of connections defined", "Error", Icon::Error, true};
const Notice kModifyNone{"You must select a connection to modify it.", "Modify", Icon::Question, true};
const Notice kDeleteNone{"You must select a connection to delete it.", "Delete", Icon::Question, true};
const Notice kDeleteSure{"Are you sure you want to delete this setting?", "Delete Setting", Icon::Question, true};
const Notice kLeaveNone{"You have not defined any connection setups.Do you really want to leave?", "OK", Icon::Question, true};
const Notice kLeaveUnselected{"You have not selected a connection setups.Do you really want to leave?", "OK", Icon::Question, true};

} // namespace

// The editor starts as EditSetup and can be replaced through SetEditor. The tables are loaded at
// the end, once the widgets exist, and before Refill, which shows no rows without them.
DirectoryDialog::DirectoryDialog(ProfileDatabase& db, const std::string& profilePath, QWidget* parent)
    : QDialog(parent), m_db(db), m_profilePath(profilePath), m_editor(EditSetup) {
    setWindowTitle(QStringLiteral("Directory"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setAccessibleName(QStringLiteral("Connection setups")); // no label stands beside the list
    m_list->setHeaderLabels({QStringLiteral("Location Name"), QStringLiteral("Screen Name"), QStringLiteral("Number"),
                             QStringLiteral("Speed")});
    m_list->setRootIsDecorated(false);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumWidth(520);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_logon = new QPushButton(QStringLiteral("&Logon to Service"), this);
    m_new = new QPushButton(QStringLiteral("&New"), this);
    m_modify = new QPushButton(QStringLiteral("&Modify"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_logon, m_new, m_modify, m_delete, ok}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // Logon and OK take the same path and differ only in the dialog's result.
    connect(m_logon, &QPushButton::clicked, this, [this] { OnLeave(true); });
    connect(ok, &QPushButton::clicked, this, [this] { OnLeave(false); });
    connect(m_new, &QPushButton::clicked, this, &DirectoryDialog::OnNew);
    connect(m_modify, &QPushButton::clicked, this, &DirectoryDialog::OnModify);
    connect(m_delete, &QPushButton::clicked, this, &DirectoryDialog::OnDelete);
    // Clearing and filling the list also changes the current item. The m_filling test keeps those
    // changes from overwriting the active index and marking the database modified; the null test
    // covers a list left with no current item.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling && item) OnSelect(m_list->indexOfTopLevelItem(item));
    });
    // The double-clicked row is already the current one by then, so OnLeave logs on with that
    // setup.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnLeave(true); });

    LoadTables();
    Refill();
}

DirectoryDialog::~DirectoryDialog() = default;

void DirectoryDialog::SetEditor(SetupEditor editor) { m_editor = std::move(editor); }
bool DirectoryDialog::TablesLoaded() const { return m_modems && m_book; }
QTreeWidget* DirectoryDialog::List() const { return m_list; }

// A null parent is passed because the dialog is not on screen yet. The notices are cleared between
// the two loads so that those of the modem table do not appear again with those of the phone book.
void DirectoryDialog::LoadTables() {
    Notices notices;
    m_modems = LoadModemTable(kModemFileName, notices);
    ShowNotices(nullptr, notices);
    notices.clear();
    m_book = LoadPhoneBook(kPhoneBookFileName, notices);
    ShowNotices(nullptr, notices);
}

// Rows are added in record order, which OnSelect relies on when it takes a row number as a record
// index; sorting the list would break that. If either table is missing, the list stays empty even
// when the database has records.
void DirectoryDialog::Refill() {
    m_filling = true;
    m_list->clear();
    if (TablesLoaded()) {
        for (int i = 0; i < m_db.nSetups(); ++i) {
            const SetupRecord r = m_db.Record(i);
            m_list->addTopLevelItem(new QTreeWidgetItem(
                QStringList{Q(r.szLocation), Q(r.szScreenName), Q(r.szPhoneShown), QString::fromLatin1(SpeedName(r.nSpeed))}));
        }
        // An active index of -1, or one past the last row, leaves the list without a selection.
        if (m_db.nActive() >= 0 && m_db.nActive() < m_list->topLevelItemCount())
            m_list->setCurrentItem(m_list->topLevelItem(m_db.nActive()));
    }
    m_filling = false;
    UpdateButtons();
}

void DirectoryDialog::UpdateButtons() {
    const bool any = m_db.nSetups() > 0;
    // Logging on needs a setup but not the tables, so it stays possible when a table failed to
    // load; adding, changing and deleting do not.
    m_logon->setEnabled(any);
    m_new->setEnabled(TablesLoaded());
    m_modify->setEnabled(any && TablesLoaded());
    m_delete->setEnabled(any && TablesLoaded());
}

void DirectoryDialog::OnSelect(int row) {
    if (row < 0 || row >= m_db.nSetups()) return;
    m_db.SetActive(row);
    // Choosing a row counts as a change, so OpenDirectory saves the database even if only the
    // selection moved.
    m_db.SetModified(1);
}

void DirectoryDialog::OnNew() {
    if (!TablesLoaded()) return;
    // Checked before the editor opens, so the user does not fill in a setup that has no room.
    if (m_db.nSetups() >= kMaxSetups) {
        ShowNotice(this, kMaximum);
        return;
    }
    const ModemEntry& first = m_modems->front();
    SetupRecord record = NewSetupRecord(first.init, first.reset);
    // The network number is an index into the phone book. With three networks the valid values are
    // 0 to 2, and a default of 5 would become 0.
    if (record.nNetwork >= static_cast<int>(m_book->networks.size())) record.nNetwork = 0;
    // The editor works on a local record; when it returns false, nothing has reached the database.
    if (!m_editor(record, *m_modems, *m_book, this)) return;
    m_db.Append(record);
    // Append comes first, so the count already includes the new record: from two setups it becomes
    // three, and index 2 is made active.
    m_db.SetActive(m_db.nSetups() - 1);
    m_db.SetModified(1);
    Refill();
}

void DirectoryDialog::OnModify() {
    if (!TablesLoaded()) return;
    const int active = m_db.nActive();
    if (active < 0) {
        ShowNotice(this, kModifyNone);
        return;
    }
    // Edited as a copy and put back at the same index, so cancelling changes nothing and the order
    // of the setups is kept.
    SetupRecord record = m_db.Record(active);
    if (!m_editor(record, *m_modems, *m_book, this)) return;
    m_db.PutRecord(active, record);
    m_db.SetModified(1);
    Refill();
}

void DirectoryDialog::OnDelete() {
    const int active = m_db.nActive();
    if (active < 0) {
        ShowNotice(this, kDeleteNone);
        return;
    }
    if (!ShowNotice(this, kDeleteSure, Buttons::YesNo)) return;
    m_db.Remove(active);
    m_db.SetModified(1);
    // Refill selects whatever nActive reports after the removal, and turns the buttons off if that
    // was the last setup.
    Refill();
}

// Asks for confirmation when there are no setups or none is active; answering No keeps the dialog
// open. The active setup is written on every path that closes, also when the user confirmed
// leaving without one.
void DirectoryDialog::OnLeave(bool logon) {
    if (m_db.nSetups() == 0) {
        if (!ShowNotice(this, kLeaveNone, Buttons::YesNo)) return;
    } else if (m_db.nActive() < 0) {
        if (!ShowNotice(this, kLeaveUnselected, Buttons::YesNo)) return;
    }
    WriteActiveSetup(m_db, m_profilePath);
    done(logon ? 1 : 0);
}

// Escape and the window's close button leave as OK does.
void DirectoryDialog::reject() { OnLeave(false); }

// Returns 1 when the user chose to log on and 0 otherwise, including each failure to load. A
// damaged file is replaced only after a copy was kept and the user agreed.
int OpenDirectory(QWidget* parent) {
    InstallStoreNotice();
    const std::string path = kProfileFileName;
    LoadedProfile loaded = LoadProfileFile(path);
    switch (loaded.status) {
    case LoadStatus::CreateFailed:
        ShowNotice(parent, {"Unable to create a profile database. Check for space on your disk.", "Error", Icon::Information, true});
        return 0;
    case LoadStatus::Unreadable:
        ShowNotice(parent, {"Unable to read the profile database ZLVO.PRF.", "Error", Icon::Information, true});
        return 0;
    case LoadStatus::Damaged: {
        // The copy is made before the question is asked, because the message names it. Without a
        // copy the function stops and leaves the damaged file alone.
        const std::string backup = BackupFile(path);
        if (backup.empty()) {
            ShowNotice(parent, {"The profile database ZLVO.PRF is damaged (" + loaded.problem +
                                    ") and no copy of it could be kept. It has been left as it is.",
                                "Error", Icon::Error, true});
            return 0;
        }
        const Notice ask{"The profile database ZLVO.PRF is damaged: " + loaded.problem + ".\nA copy of it has been kept as " +
                             backup + ".\n\nStart a new, empty profile database? The connection setups will have to be entered again.",
                         "Error", Icon::Question, true};
        if (!ShowNotice(parent, ask, Buttons::YesNo)) return 0;
        loaded.db = ProfileDatabase();
        std::string error;
        // The empty database is written at once, so a disk that refuses it is reported before the
        // user enters any setup.
        if (!SaveProfileFile(path, loaded.db, &error)) {
            ShowNotice(parent, {"Unable to create a profile database. Check for space on your disk.", "Error", Icon::Information, true});
            return 0;
        }
        break;
    }
    case LoadStatus::Loaded: break;
    }
    // Cleared after loading so that the test below reacts only to changes made from here on.
    loaded.db.SetModified(0);
    int result = 0;
    {
        // The dialog refers to loaded.db and lives only in this block, so it is gone before the
        // database is saved.
        DirectoryDialog dialog(loaded.db, path, parent);
        result = dialog.exec();
    }
    // Saving does not depend on the button chosen. A failed save is reported, but the logon choice
    // is still returned.
    if (loaded.db.fModified() != 0) {
        std::string error;
        if (!SaveProfileFile(path, loaded.db, &error))
            ShowNotice(parent, {"Unable to write the profile database ZLVO.PRF: " + error, "Error", Icon::Error, true});
    }
    return result == 1 ? 1 : 0;
}

int RunCommunicationsSetup(QWidget* parent) { return OpenDirectory(parent); }

} // namespace zlvo::setup
