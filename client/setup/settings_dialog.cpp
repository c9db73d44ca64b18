// The Settings dialog (EditSetup) and the Password Change Validation dialog.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "advanced_dialogs.h"
#include "messages.h"
#include "phone_book_dialog.h"
#include "settings_dialog.h"
#include "setup_store.h"
#include "text_rules.h"
#include "zlv/comm.h"

namespace zlvo::setup {
namespace {

// Lets the user edit one connection setup on a working copy and hands it back only when OK passes
// every check. Field texts go through Form() into Save(), which updates the working copy; the
// advanced dialogs save first and then edit a further copy. Passwords are handled as plain text
// while the dialog is open and get their stored form in accept(). Changing the password can
// require the old one, which a second small dialog asks for.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Both helpers convert through UTF-8, so lengths can differ between the two sides: "ä" is one
// character for a field's maxLength but two bytes in the string.
std::string S(const QString& s) { return s.toStdString(); }

// Callers pass the record field's width minus one, leaving room for the terminator: 8 for a screen
// name of width 9. The limit is set before the text, so it applies to the initial value too. The
// parent owns the returned field.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, const std::string& text, bool masked = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setText(Q(text));
    if (masked) e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// Blocks until the dialog closes. After Cancel the result is false and `record` is as it was,
// because accept() is the one place that writes to it.
bool EditSetup(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent) {
    SettingsDialog dialog(record, modems, book, parent);
    return dialog.exec() == QDialog::Accepted;
}

// `record`, `modems` and `book` are held by reference and must outlive the dialog. The four
// sub-dialogs start as the real ones and can be replaced through the setters before use.
SettingsDialog::SettingsDialog(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent)
    : QDialog(parent), m_target(record), m_record(record), m_modems(modems), m_book(book),
      m_oldPasswordCheck(ConfirmOldPassword), m_bookBrowser(BrowsePhoneBook), m_modemDialog(EditAdvancedModem),
      m_dialDialog(EditAdvancedDial) {
    setWindowTitle(QStringLiteral("Settings"));
    // The plain passwords fill the fields and serve as baselines. The original ones stay fixed for
    // accept(), while the stored and saved ones move on with each successful Save().
    m_originalPassword = PlainPassword(record.szPassword);
    m_originalAccountPassword = PlainPassword(record.szAccountPassword);
    m_storedPassword = m_savedPassword = m_originalPassword;
    m_savedAccountPassword = m_originalAccountPassword;

    m_location = Edit(this, "location", 15, record.szLocation);
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("port"));
    for (int i = 0; i < 4; ++i) m_port->addItem(PortLabel(i));
    // An index the list does not have falls back to the first port, so the box always shows a
    // valid choice. The speed box below falls back to its second entry instead: an nSpeed of 7
    // selects index 1.
    m_port->setCurrentIndex(record.nPort >= 0 && record.nPort < 4 ? record.nPort : 0);
    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("speed"));
    for (int i = 0; i < 3; ++i) m_speed->addItem(QString::fromLatin1(SpeedName(i)));
    m_speed->setCurrentIndex(record.nSpeed >= 0 && record.nSpeed < 3 ? record.nSpeed : 1);
    m_modem = new QComboBox(this);
    m_modem->setObjectName(QStringLiteral("modem"));
    for (const ModemEntry& m : modems) m_modem->addItem(Q(m.name));
    // With an empty table the box has no entry to select and its index stays -1, which Form()
    // passes on as it is.
    m_modem->setCurrentIndex(record.nModem >= 0 && record.nModem < static_cast<int>(modems.size()) ? record.nModem : 0);
    m_areaCode = Edit(this, "areaCode", 3, record.szAreaCode);
    m_network = new QComboBox(this);
    m_network->setObjectName(QStringLiteral("network"));
    for (const std::string& n : book.networks) m_network->addItem(Q(n));
    m_network->setCurrentIndex(record.nNetwork >= 0 && record.nNetwork < static_cast<int>(book.networks.size()) ? record.nNetwork : 0);
    // The field shows szPhoneShown, not szPhoneNumber; the two are separate fields of the record.
    m_phone = Edit(this, "phone", 25, record.szPhoneShown);
    m_account = Edit(this, "account", 15, record.szAccount);
    m_accountPassword = Edit(this, "accountPassword", 15, m_originalAccountPassword, true);
    m_screenName = Edit(this, "screenName", 8, record.szScreenName);
    m_password = Edit(this, "password", 8, m_originalPassword, true);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call fills the next grid row, so the order of the calls below is the order on screen.
    auto add = [&](const char* label, QWidget* field) {
        auto* l = new QLabel(QString::fromLatin1(label), this);
        l->setTextFormat(Qt::PlainText);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    add("Location Name:", m_location);
    add("Comm Port:", m_port);
    add("Speed:", m_speed);
    add("Modem:", m_modem);
    add("Local Area Code:", m_areaCode);
    add("Network Connection:", m_network);
    add("Telephone Number:", m_phone);
    add("Account #:", m_account);
    add("Account Password:", m_accountPassword);
    add("Screen Name:", m_screenName);
    add("Password:", m_password);

    auto* book_ = new QPushButton(QStringLiteral("Telephone Book..."), this);
    auto* dial = new QPushButton(QStringLiteral("Advanced Dial ..."), this);
    auto* modem = new QPushButton(QStringLiteral("Advanced Modem ..."), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    // Row 6 is the Telephone Number row, counting Location Name as 0. Adding or moving a field
    // above it means changing this number too.
    grid->addWidget(book_, 6, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok, cancel, dial, modem}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(book_, &QPushButton::clicked, this, &SettingsDialog::OnTelephoneBook);
    connect(dial, &QPushButton::clicked, this, &SettingsDialog::OnAdvancedDial);
    connect(modem, &QPushButton::clicked, this, &SettingsDialog::OnAdvancedModem);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
}

SettingsDialog::~SettingsDialog() = default;

// The function given must be callable, since calling an empty std::function throws. This holds for
// the setters below as well.
void SettingsDialog::SetOldPasswordCheck(OldPasswordCheck check) { m_oldPasswordCheck = std::move(check); }
void SettingsDialog::SetBookBrowser(BookBrowser browser) { m_bookBrowser = std::move(browser); }
void SettingsDialog::SetAdvancedDialogs(RecordDialog modem, RecordDialog dial) {
    m_modemDialog = std::move(modem);
    m_dialDialog = std::move(dial);
}
const SetupRecord& SettingsDialog::Working() const { return m_record; }

// "COM2  (Demo service)": the port name and what the port map opens for it.
QString SettingsDialog::PortLabel(int index) const {
    // Port indexes start at 0 and names at 1, so index 0 becomes "COM1". The constructor asks once
    // per entry, so a later change of the port map does not show in an open dialog.
    const std::string name = "COM" + std::to_string(index + 1);
    return Q(name + "  (" + zlv::comm::DescribeTarget(zlv::comm::ResolvePortName(name)) + ")");
}

SettingsForm SettingsDialog::Form() const {
    SettingsForm f;
    f.location = S(m_location->text());
    f.areaCode = S(m_areaCode->text());
    f.phone = S(m_phone->text());
    f.account = S(m_account->text());
    f.accountPassword = S(m_accountPassword->text());
    f.screenName = S(m_screenName->text());
    f.password = S(m_password->text());
    f.port = m_port->currentIndex();
    f.speed = m_speed->currentIndex();
    f.modem = m_modem->currentIndex();
    // A box without a selection reports -1, which becomes network 0 here; its text is then empty,
    // and so is networkName.
    f.network = m_network->currentIndex() < 0 ? 0 : m_network->currentIndex();
    f.networkName = S(m_network->currentText());
    return f;
}

void SettingsDialog::Focus(Field field) {
    QWidget* w = nullptr;
    switch (field) {
    case Field::Location: w = m_location; break;
    case Field::AreaCode: w = m_areaCode; break;
    case Field::Phone: w = m_phone; break;
    case Field::Account: w = m_account; break;
    case Field::AccountPassword: w = m_accountPassword; break;
    case Field::ScreenName: w = m_screenName; break;
    case Field::Password: w = m_password; break;
    case Field::Modem: w = m_modem; break;
    // A field without a widget in this dialog leaves the focus where it is.
    default: break;
    }
    if (w) w->setFocus();
}

// Runs in three steps: check the form, ask for the old password if the check calls for it, then
// finish the record. Each step can stop the save, and the saved passwords change only after all
// three. The caller's record is not touched here.
bool SettingsDialog::Save() {
    const SettingsForm form = Form();
    const SettingsOutcome outcome = CheckSettings(form, m_storedPassword, m_modems, m_record);
    if (outcome.refusal) {
        ShowNotice(this, outcome.refusal.notice);
        Focus(outcome.refusal.field);
        return false;
    }
    // The old password is asked for after the form has passed its check, so the user is not
    // questioned about input that would be refused anyway.
    if (outcome.needsOldPassword && !m_oldPasswordCheck(m_storedPassword, this)) {
        Focus(Field::Password);
        return false;
    }
    if (const Refusal r = FinishSettings(form, m_modems, m_record)) {
        ShowNotice(this, r.notice);
        Focus(r.field);
        return false;
    }
    m_savedPassword = outcome.password;
    m_savedAccountPassword = outcome.accountPassword;
    // The next Save() measures against the password just confirmed. After changing "abc" to "xyz"
    // and opening Advanced Dial, pressing OK compares "xyz" with "xyz" and not with "abc".
    m_storedPassword = outcome.password;
    return true;
}

// Does not call Save(), so the book can be opened while other fields are still incomplete. Network
// and speed are copied over first because the browser works on the record and not on the boxes.
// They stay in the working copy even when the browser returns false, but the phone field is then
// left alone.
void SettingsDialog::OnTelephoneBook() {
    m_record.nNetwork = m_network->currentIndex() < 0 ? 0 : m_network->currentIndex();
    m_record.szNetworkName = Fit(S(m_network->currentText()), kNetworkNameWidth);
    m_record.nSpeed = m_speed->currentIndex();
    if (m_bookBrowser(m_record, m_book, S(m_areaCode->text()), this)) m_phone->setText(Q(m_record.szPhoneShown));
}

// Saving first lets the sub-dialog start from what the fields show now. It edits a copy, so
// cancelling it drops its changes but keeps what Save() has put into the working copy.
void SettingsDialog::OnAdvancedDial() {
    if (!Save()) return;
    SetupRecord copy = m_record;
    if (m_dialDialog(copy, m_modems, this)) m_record = copy;
}

void SettingsDialog::OnAdvancedModem() {
    if (!Save()) return;
    SetupRecord copy = m_record;
    if (m_modemDialog(copy, m_modems, this)) {
        m_record = copy;
        // The sub-dialog may have chosen another modem. Without this the box would keep the old
        // choice, and the next Save() would work from it.
        m_modem->setCurrentIndex(m_record.nModem);
    }
}

void SettingsDialog::accept() {
    if (!Save()) return;
    // Passwords are protected only once the record is really taken; an unchanged one keeps its
    // stored form, so no new store item is made for it.
    SetupRecord result = m_record;
    // The comparison uses the original password because Save() has just set m_storedPassword to
    // the saved one, and the two would always match. A password changed from "abc" to "xyz" and
    // back to "abc" counts as unchanged and keeps its stored form.
    result.szPassword = m_savedPassword == m_originalPassword
                            ? m_target.szPassword
                            : ProtectPassword(m_savedPassword, "password of " + result.szLocation);
    result.szAccountPassword = m_savedAccountPassword == m_originalAccountPassword
                                   ? m_target.szAccountPassword
                                   : ProtectPassword(m_savedAccountPassword, "account password of " + result.szLocation);
    // The caller's record is replaced in one assignment, after both passwords have their final
    // form.
    m_target = result;
    QDialog::accept();
}

// Cancel, Escape or closing the window gives false, which makes Save() stop and put the focus back
// on the password field.
bool ConfirmOldPassword(const std::string& storedPassword, QWidget* parent) {
    PasswordChangeDialog dialog(storedPassword, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Keeps its own copy of the plain old password. The input starts empty and masked, with the same
// limit of 8 characters as the password field in the settings.
PasswordChangeDialog::PasswordChangeDialog(const std::string& storedPassword, QWidget* parent)
    : QDialog(parent), m_stored(storedPassword) {
    setWindowTitle(QStringLiteral("Password Change Validation"));
    auto* label = new QLabel(QStringLiteral("You have changed your password. Please enter the old password:"), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_field = Edit(this, "oldPassword", 8, {}, true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PasswordChangeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PasswordChangeDialog::reject);
}

PasswordChangeDialog::~PasswordChangeDialog() = default;
QLineEdit* PasswordChangeDialog::Field() const { return m_field; }

void PasswordChangeDialog::accept() {
    // The match is exact, letter case included, and an empty old password is matched by an empty
    // field. After a mismatch the dialog stays open with the typed text in place; the number of
    // tries is not limited, and Cancel is the way out.
    if (S(m_field->text()) != m_stored) {
        ShowNotice(this, {"You have entered your old password incorrectly. Please re-enter.", "Error", Icon::Information, true});
        m_field->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace zlvo::setup
