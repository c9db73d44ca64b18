// Advanced Modem Settings and Advanced Dial Settings on a record.
#pragma once

#include <QDialog>

#include "modem_db.h"
#include "profile_db.h"
#include "setup_rules.h"

// Declares the two modal dialogs and the functions that run them on a caller's setup record. Each
// dialog fills its fields from the record in its constructor and checks them in its accept
// override, which keeps the window open after a refusal.
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zlvo::setup {

// Advanced Modem Settings (template 104) and Advanced Dial Settings (template 105) on a record.
bool EditAdvancedModem(SetupRecord& record, const ModemTable& modems, QWidget* parent);
bool EditAdvancedDial(SetupRecord& record, const ModemTable& modems, QWidget* parent);

// Keeps references to both the record and the modem table, so the two must outlive the dialog.
class AdvancedModemDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvancedModemDialog)
public:
    AdvancedModemDialog(SetupRecord& record, const ModemTable& modems, QWidget* parent);
    ~AdvancedModemDialog() override;
    void OnResetDefault();
    void accept() override;

private:
    SetupRecord& m_record;
    const ModemTable& m_modems;
    // The field pointers do not own their widgets: these are children of the dialog, and Qt
    // deletes them with it.
    QLineEdit* m_init = nullptr;
    QLineEdit* m_reset = nullptr;
    QLineEdit* m_escape = nullptr;
    QLineEdit* m_comma = nullptr;
};

class AdvancedDialDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvancedDialDialog)
public:
    AdvancedDialDialog(SetupRecord& record, QWidget* parent);
    ~AdvancedDialDialog() override;
    void OnModeOrBox();
    void accept() override;

private:
    SetupRecord& m_record;
    QRadioButton* m_touchTone = nullptr;
    QRadioButton* m_pulse = nullptr;
    QCheckBox* m_callWaitingOff = nullptr;
    QLineEdit* m_callWaiting = nullptr;
    QLineEdit* m_connectWait = nullptr;
    QLineEdit* m_retries = nullptr;
    QLineEdit* m_userPrefix = nullptr;
};

} // namespace zlvo::setup
