// The Settings dialog on one record, and the Password Change Validation it asks for.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "modem_db.h"
#include "phone_book.h"
#include "profile_db.h"
#include "setup_rules.h"

class QComboBox;
class QLineEdit;

namespace zlvo::setup {

// The Settings dialog on one record (EditSetup). True when closed with OK.
using SetupEditor = std::function<bool(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent)>;
bool EditSetup(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent);

// The Settings dialog (template 102) on a working copy of a record, copied back by Accept().
class SettingsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsDialog)
public:
    using OldPasswordCheck = std::function<bool(const std::string& storedPassword, QWidget* parent)>;
    using BookBrowser = std::function<bool(SetupRecord& record, const PhoneBook& book, const std::string& areaCodeField,
                                           QWidget* parent)>;
    using RecordDialog = std::function<bool(SetupRecord& record, const ModemTable& modems, QWidget* parent)>;

    SettingsDialog(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent);
    ~SettingsDialog() override;

    void SetOldPasswordCheck(OldPasswordCheck check);
    void SetBookBrowser(BookBrowser browser);
    void SetAdvancedDialogs(RecordDialog modem, RecordDialog dial);

    // Validates and saves into the working copy; false (message shown, field focused) on a refusal.
    bool Save();
    void OnTelephoneBook();
    void OnAdvancedDial();
    void OnAdvancedModem();
    void accept() override;

    const SetupRecord& Working() const;

private:
    SettingsForm Form() const;
    void Focus(Field field);
    QString PortLabel(int index) const;

    SetupRecord& m_target;
    SetupRecord m_record;
    const ModemTable& m_modems;
    const PhoneBook& m_book;
    std::string m_storedPassword;        // plain: what the Password field started with, then the saved one
    std::string m_savedPassword;         // plain, as last saved
    std::string m_savedAccountPassword;  // plain, as last saved
    std::string m_originalPassword, m_originalAccountPassword; // plain, as the record came in
    OldPasswordCheck m_oldPasswordCheck;
    BookBrowser m_bookBrowser;
    RecordDialog m_modemDialog, m_dialDialog;
    QLineEdit* m_location = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_speed = nullptr;
    QComboBox* m_modem = nullptr;
    QLineEdit* m_areaCode = nullptr;
    QComboBox* m_network = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_accountPassword = nullptr;
    QLineEdit* m_screenName = nullptr;
    QLineEdit* m_password = nullptr;
};

// Password Change Validation (template 107): true once the old password has been typed exactly.
bool ConfirmOldPassword(const std::string& storedPassword, QWidget* parent);

class PasswordChangeDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordChangeDialog)
public:
    PasswordChangeDialog(const std::string& storedPassword, QWidget* parent);
    ~PasswordChangeDialog() override;
    QLineEdit* Field() const;
    void accept() override;

private:
    std::string m_stored;
    QLineEdit* m_field = nullptr;
};

} // namespace zlvo::setup
