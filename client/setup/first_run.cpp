// The first run: a "Demo service" location made for a user who has none, with one small dialog for
// the screen name and the password.
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "first_run.h"
#include "messages.h"
#include "modem_db.h"
#include "phone_book.h"
#include "setup.h"
#include "setup_rules.h"
#include "setup_store.h"
#include "ui/message_box.h"
#include "ui/window_util.h"
#include "zlv/profile.h"

namespace zlvo::setup {
namespace {

// The demo carrier account (the demo host's own, documented in the README). "Direct" checks no
// account, so these only fill the required fields; the keys let an installation choose others.
constexpr const char* kDemoAccountKey = "DemoAccount";
constexpr const char* kDemoAccountPasswordKey = "DemoAccountPSW";
constexpr const char* kDemoAccountDefault = "5550001";
constexpr const char* kDemoAccountPasswordDefault = "zelvo1";

// Any failure of stat counts as absent, also a path that may not be searched; a directory of that
// name counts as present.
bool Exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

} // namespace

// The check is passed in and kept for accept, so the dialog itself knows no rules for names or
// passwords beyond the length limits of its fields.
FirstRunDialog::FirstRunDialog(Check check, QWidget* parent) : QDialog(parent), m_check(std::move(check)) {
    setObjectName(QStringLiteral("FIRSTRUNDLG"));
    setWindowTitle(QStringLiteral("Welcome to Zelvo Online"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Zelvo Online has made the location \"Demo service\" for you: it calls the demo service "
                       "built into this program.\n\nChoose your screen name and a password for the service "
                       "(up to 8 letters or digits each)."),
        this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    m_screenName = new QLineEdit(this);
    m_screenName->setObjectName(QStringLiteral("screenName"));
    m_screenName->setMaxLength(8);
    m_screenName->setAccessibleName(QStringLiteral("Screen Name"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setMaxLength(8);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(QStringLiteral("Password"));
    // The ampersand gives each row a shortcut key: QFormLayout makes the field the buddy of its
    // label, so Alt+S reaches the screen name and Alt+P the password.
    form->addRow(QStringLiteral("&Screen Name:"), m_screenName);
    form->addRow(QStringLiteral("&Password:"), m_password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    // accept is virtual, so OK runs the override below and not the plain closing of QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The wrapped text decides the height: a fixed width for it, and the dialog as tall as it needs.
    intro->setFixedWidth(fontMetrics().averageCharWidth() * 56);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_screenName->setFocus();
    CentreWindow(this);
}

FirstRunDialog::~FirstRunDialog() = default;

std::string FirstRunDialog::ScreenName() const { return S(m_screenName->text()); }
std::string FirstRunDialog::Password() const { return S(m_password->text()); }

// The fields' limit of 8 applies here too: "abcdefghij" would end up as "abcdefgh".
void FirstRunDialog::SetFields(const std::string& screenName, const std::string& password) {
    m_screenName->setText(Q(screenName));
    m_password->setText(Q(password));
}

void FirstRunDialog::accept() {
    // Without a check function an empty Refusal is used, which counts as no refusal, and the
    // dialog closes. Otherwise a refusal keeps it open with the typed text, and the focus goes to
    // the password only if that field is named, else to the screen name.
    const Refusal refusal = m_check ? m_check(ScreenName(), Password()) : Refusal{};
    if (refusal) {
        ShowNotice(this, refusal.notice);
        (refusal.field == Field::Password ? m_password : m_screenName)->setFocus();
        return;
    }
    QDialog::accept();
}

// Goes from the cheapest evidence to the dearest: two settings, then whether the profile file
// exists, and only then its content.
bool NeedsFirstRun() {
    // A setup was made once when the directory or a first run wrote the active configuration; a
    // user who deleted every location afterwards is not asked again.
    if (!zlv::profile::GetUserString(kSettingsSection, "ActiveConfiguration").empty()) return false;
    // A user ID in the settings also counts as an earlier setup, even if the profile file is gone.
    if (!ReadSetting("UserID").empty()) return false;
    if (!Exists(kProfileFileName)) return true;
    const LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    // Only a file that loads and holds no setups leads to a first run. A damaged or unreadable one
    // gives false, so no new location is added on top of it.
    return loaded.status == LoadStatus::Loaded && loaded.db.nSetups() == 0;
}

// Makes the demo location from start to end: tables, dialog, record, passwords, profile file,
// active setup. Each step that fails returns false, and true means that the last step succeeded as
// well.
bool RunFirstRun(QWidget* parent) {
    Notices notices;
    const std::optional<ModemTable> modems = LoadModemTable(kModemFileName, notices);
    const std::optional<PhoneBook> book = LoadPhoneBook(kPhoneBookFileName, notices);
    // Both tables are tried before anything is shown, so problems with either one appear together.
    ShowNotices(parent, notices);
    if (!modems || !book || modems->empty()) return false;
    const std::string account = ReadSetting(kDemoAccountKey, kDemoAccountDefault);
    const std::string accountPassword = ReadSetting(kDemoAccountPasswordKey, kDemoAccountPasswordDefault);
    // Shared by the dialog's check and the final build, so the input is judged by the same rules
    // both times. The check uses only the refusal and drops the record made with it.
    const auto make = [&](const std::string& name, const std::string& password) {
        return MakeDemoSetup(name, password, account, accountPassword, *modems, *book);
    };
    FirstRunDialog dialog([&](const std::string& name, const std::string& password) { return make(name, password).refusal; },
                          parent);
    if (RunModal(&dialog) != QDialog::Accepted) return false;
    DemoSetup demo = make(dialog.ScreenName(), dialog.Password());
    if (demo.refusal) {
        ShowNotice(parent, demo.refusal.notice);
        return false;
    }
    // The profile is loaded only after the dialog was accepted, so cancelling stops before this
    // point.
    LoadedProfile loaded = LoadProfileFile(kProfileFileName);
    if (loaded.status != LoadStatus::Loaded) {
        ShowNotice(parent, {"Unable to create a profile database. Check for space on your disk.", "Error", Icon::Error, true});
        return false;
    }
    // Done after the input was accepted and the profile loaded, so a cancelled or refused run
    // leaves no entry behind in the password store.
    demo.record.szPassword = ProtectPassword(demo.password, std::string("password of ") + kDemoLocationName);
    demo.record.szAccountPassword = ProtectPassword(demo.accountPassword, std::string("account password of ") + kDemoLocationName);
    if (!loaded.db.Append(demo.record)) return false;
    // The new record is the last one: in a database that was empty, the count is now 1 and index 0
    // becomes active.
    loaded.db.SetActive(loaded.db.nSetups() - 1);
    loaded.db.SetModified(1);
    std::string error;
    if (!SaveProfileFile(kProfileFileName, loaded.db, &error)) {
        ShowNotice(parent, {"Unable to save the profile database ZLVO.PRF: " + error + ". Check for space on your disk.",
                            "Error", Icon::Error, true});
        return false;
    }
    // Comes after the save, because a failed save returns above; the active setup is thus not
    // written for a location that did not reach the disk.
    return WriteActiveSetup(loaded.db, kProfileFileName);
}

} // namespace zlvo::setup
