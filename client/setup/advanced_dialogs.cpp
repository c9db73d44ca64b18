// The Advanced Modem Settings and Advanced Dial Settings dialogs.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "advanced_dialogs.h"
#include "messages.h"

namespace zlvo::setup {
namespace {

// Shows two modal forms that edit the modem and dial parts of a SetupRecord held by reference.
// Each constructor first puts a composed string back into the record, then fills its widgets from
// a form struct derived from that record. On OK, accept gathers the widget texts into a form again
// and lets a check function apply them to a copy, which replaces the record only if nothing is
// refused. EditAdvancedModem and EditAdvancedDial run the dialogs and reduce the outcome to a
// bool.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The length limit also applies to setText, so a record value longer than the field is cut when
// shown, and the cut text is what accept later reads back.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, const std::string& text) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setText(Q(text));
    return e;
}

// Plain text format keeps Qt from detecting markup in the caption. None of the captions passed
// here holds an ampersand, so the buddy adds no shortcut key; it ties the caption to its field for
// accessibility tools.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    return l;
}

// Returns a row without a parent; the caller's addLayout takes ownership of it. The buttons
// connect to the QDialog slots, but accept is virtual, so a click on OK runs the checking override
// of the dialog passed in. An optional middle button lands between OK and Cancel.
QHBoxLayout* OkCancel(QDialog* dialog, QPushButton* middle = nullptr) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    if (middle) row->addWidget(middle);
    row->addWidget(cancel);
    return row;
}

} // namespace

// The dialog works on the caller's record itself, so true means the checked values are already in
// it and nothing is left to copy.
bool EditAdvancedModem(SetupRecord& record, const ModemTable& modems, QWidget* parent) {
    AdvancedModemDialog dialog(record, modems, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The modem table goes unnamed because the dial dialog has no per-modem defaults to restore; the
// signature still matches EditAdvancedModem.
bool EditAdvancedDial(SetupRecord& record, const ModemTable&, QWidget* parent) {
    AdvancedDialDialog dialog(record, parent);
    return dialog.exec() == QDialog::Accepted;
}

AdvancedModemDialog::AdvancedModemDialog(SetupRecord& record, const ModemTable& modems, QWidget* parent)
    : QDialog(parent), m_record(record), m_modems(modems) {
    setWindowTitle(QStringLiteral("Advanced Modem Settings"));
    std::string composed;
    // When composing fails the record keeps its present string. This has to come before
    // ModemFormOf, which reads the updated record for the texts to show.
    if (ComposeModemInit(m_record, composed)) m_record.szModemInit = composed;
    const ModemForm form = ModemFormOf(m_record);
    m_init = Edit(this, "init", 40, form.init);
    m_reset = Edit(this, "reset", 40, form.reset);
    m_escape = Edit(this, "escape", 1, form.escape);
    m_comma = Edit(this, "comma", 2, form.commaSeconds);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, "Initialization String:", m_init), 0, 0);
    grid->addWidget(m_init, 0, 1);
    grid->addWidget(Label(this, "Reset String:", m_reset), 1, 0);
    grid->addWidget(m_reset, 1, 1);
    grid->addWidget(Label(this, "Escape Character:", m_escape), 2, 0);
    grid->addWidget(m_escape, 2, 1);
    grid->addWidget(Label(this, "Comma Seconds:", m_comma), 3, 0);
    grid->addWidget(m_comma, 3, 1);
    auto* reset = new QPushButton(QStringLiteral("Reset Default"), this);
    connect(reset, &QPushButton::clicked, this, &AdvancedModemDialog::OnResetDefault);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancel(this, reset));
}

AdvancedModemDialog::~AdvancedModemDialog() = default;

// Touches only the widgets; the record changes when OK passes the check. If nModem is outside the
// table, say -1 or 5 with five entries, the initialization and reset strings stay as typed, while
// the escape character and comma seconds still go back to "+" and "2".
void AdvancedModemDialog::OnResetDefault() {
    if (m_record.nModem >= 0 && m_record.nModem < static_cast<int>(m_modems.size())) {
        const ModemEntry& m = m_modems[static_cast<std::size_t>(m_record.nModem)];
        m_init->setText(Q(m.init));
        m_reset->setText(Q(m.reset));
    }
    m_escape->setText(QStringLiteral("+"));
    m_comma->setText(QStringLiteral("2"));
}

void AdvancedModemDialog::accept() {
    // The check writes into this copy, so a refusal halfway through leaves m_record as it was.
    SetupRecord working = m_record;
    const Refusal r = CheckAdvancedModem({S(m_init->text()), S(m_reset->text()), S(m_escape->text()), S(m_comma->text())}, working);
    if (r) {
        ShowNotice(this, r.notice);
        // Moves the focus to the field at fault. A refusal that names none of the three fields
        // tested here falls through to the initialization string.
        QLineEdit* focus = r.field == Field::ModemReset ? m_reset
                           : r.field == Field::Escape   ? m_escape
                           : r.field == Field::CommaSeconds ? m_comma
                                                            : m_init;
        focus->setFocus();
        return;
    }
    // Copied before the base accept ends exec, so the caller sees the new values as soon as the
    // Edit function returns true.
    m_record = working;
    QDialog::accept();
}

AdvancedDialDialog::AdvancedDialDialog(SetupRecord& record, QWidget* parent) : QDialog(parent), m_record(record) {
    setWindowTitle(QStringLiteral("Advanced Dial Settings"));
    // Written back before DialFormOf runs, so that the form is derived from the record with its
    // composed prefix.
    m_record.szDialPrefix = ComposeDialPrefix(m_record);
    const DialForm form = DialFormOf(m_record);
    auto* mode = new QGroupBox(QStringLiteral("Dial &Mode"), this);
    // Both radio buttons have the group box as parent, which makes them exclusive; checking one of
    // them below is enough to settle the pair.
    m_touchTone = new QRadioButton(QStringLiteral("Touch Tone"), mode);
    m_pulse = new QRadioButton(QStringLiteral("Pulse"), mode);
    m_touchTone->setObjectName(QStringLiteral("touchTone"));
    m_pulse->setObjectName(QStringLiteral("pulse"));
    (form.touchTone ? m_touchTone : m_pulse)->setChecked(true);
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->addWidget(m_touchTone);
    modeRow->addWidget(m_pulse);
    m_callWaitingOff = new QCheckBox(QStringLiteral("Deactivate call waiting "), this);
    m_callWaitingOff->setObjectName(QStringLiteral("callWaitingOff"));
    m_callWaitingOff->setChecked(form.callWaitingOff);
    m_callWaiting = Edit(this, "callWaiting", 10, form.callWaiting);
    // The code can be edited only while the box is ticked, the same rule OnModeOrBox applies after
    // each click.
    m_callWaiting->setEnabled(form.callWaitingOff);
    m_connectWait = Edit(this, "connectWait", 3, form.connectWait);
    m_retries = Edit(this, "retries", 2, form.retries);
    m_userPrefix = Edit(this, "userPrefix", 4, form.userPrefix);
    auto* grid = new QGridLayout;
    grid->addWidget(mode, 0, 0, 1, 2);
    grid->addWidget(m_callWaitingOff, 1, 0);
    grid->addWidget(m_callWaiting, 1, 1);
    grid->addWidget(Label(this, "Wait Time for Connect:", m_connectWait), 2, 0);
    grid->addWidget(m_connectWait, 2, 1);
    grid->addWidget(Label(this, "Number of times to retry on error:", m_retries), 3, 0);
    grid->addWidget(m_retries, 3, 1);
    grid->addWidget(Label(this, "Dial Prefix:", m_userPrefix), 4, 0);
    grid->addWidget(m_userPrefix, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancel(this));
    // The clicked signal comes from the user and not from setChecked, so filling the form does not
    // run OnModeOrBox. With toggled, a programmatic change could replace a call waiting code
    // loaded from the record by the default one.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_touchTone), static_cast<QAbstractButton*>(m_pulse),
                               static_cast<QAbstractButton*>(m_callWaitingOff)})
        connect(b, &QAbstractButton::clicked, this, &AdvancedDialDialog::OnModeOrBox);
}

AdvancedDialDialog::~AdvancedDialDialog() = default;

// Runs for a click on either radio button or on the box. While the box is ticked, the code field
// is overwritten with the default for the current mode, so a hand-typed code is lost: going from
// touch tone to pulse turns nDialMode from 1 to 0 and shows DefaultCallWaiting(0). With the box
// clear, the field is only disabled and keeps its text.
void AdvancedDialDialog::OnModeOrBox() {
    const bool on = m_callWaitingOff->isChecked();
    m_callWaiting->setEnabled(on);
    if (on) {
        m_record.nDialMode = m_touchTone->isChecked() ? 1 : 0;
        m_callWaiting->setText(QString::fromLatin1(DefaultCallWaiting(m_record.nDialMode)));
    }
}

void AdvancedDialDialog::accept() {
    SetupRecord working = m_record;
    DialForm form{m_touchTone->isChecked(), m_callWaitingOff->isChecked(), S(m_callWaiting->text()),
                  S(m_connectWait->text()), S(m_retries->text()), S(m_userPrefix->text())};
    Notices warnings;
    // The check can put questions to the user through this callback while it runs, and it collects
    // warnings separately from the refusal, because warnings do not stop the dialog from closing.
    const Refusal r = CheckAdvancedDial(form, [this](const Notice& q) { return ShowNotice(this, q, Buttons::YesNo); },
                                        warnings, working);
    if (r) {
        // A refusal may come without text; then no box appears and only the focus moves.
        if (!r.notice.text.empty()) ShowNotice(this, r.notice);
        QLineEdit* focus = r.field == Field::ConnectWait ? m_connectWait
                           : r.field == Field::Retries   ? m_retries
                           : r.field == Field::UserPrefix ? m_userPrefix
                                                          : m_callWaiting;
        focus->setFocus();
        return;
    }
    ShowNotices(this, warnings);
    // The check may have put a different call waiting code into the copy than the one typed; the
    // field is brought into line with what is about to be stored.
    if (working.szCallWaiting != S(m_callWaiting->text())) m_callWaiting->setText(Q(working.szCallWaiting));
    m_record = working;
    QDialog::accept();
}

} // namespace zlvo::setup
