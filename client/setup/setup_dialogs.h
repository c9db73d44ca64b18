// The setup dialogs: Directory, Settings, Password Change Validation, Telephone Book, Advanced Modem
// and Advanced Dial. Each works on the records it is given; the directory owns the database.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "modem_db.h"
#include "phone_book.h"
#include "profile_db.h"
#include "setup_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zlvo::setup {

// The Settings dialog on one record (EditSetup). True when closed with OK.
using SetupEditor = std::function<bool(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent)>;
bool EditSetup(SetupRecord& record, const ModemTable& modems, const PhoneBook& book, QWidget* parent);

// The Directory dialog (template 108). Its result is 1 for "Logon to Service", 0 for OK.
class DirectoryDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectoryDialog)
public:
    DirectoryDialog(ProfileDatabase& db, const std::string& profilePath, QWidget* parent);
    ~DirectoryDialog() override;

    void SetEditor(SetupEditor editor);
    bool TablesLoaded() const;
    QTreeWidget* List() const;

    // The buttons' actions (public so that they can be driven directly).
    void OnNew();
    void OnModify();
    void OnDelete();
    void OnLeave(bool logon);
    void OnSelect(int row);

    void reject() override;

private:
    void LoadTables();
    void Refill();
    void UpdateButtons();

    ProfileDatabase& m_db;
    std::string m_profilePath;
    std::optional<ModemTable> m_modems;
    std::optional<PhoneBook> m_book;
    SetupEditor m_editor;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_logon = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_filling = false;
};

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

// The telephone book dialog (template 110, BrowsePhoneBook). True when a number was chosen; the
// record's nBookLine and szPhoneShown are then set.
bool BrowsePhoneBook(SetupRecord& record, const PhoneBook& book, const std::string& areaCodeField, QWidget* parent);

class PhoneBookDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneBookDialog)
public:
    PhoneBookDialog(SetupRecord& record, const PhoneBook& book, const std::string& areaCodeField, QWidget* parent);
    ~PhoneBookDialog() override;
    QTreeWidget* List() const;
    void accept() override;

private:
    SetupRecord& m_record;
    std::string m_areaCode;
    int m_speed = 0;
    QTreeWidget* m_list = nullptr;
};

// Advanced Modem Settings (template 104) and Advanced Dial Settings (template 105) on a record.
bool EditAdvancedModem(SetupRecord& record, const ModemTable& modems, QWidget* parent);
bool EditAdvancedDial(SetupRecord& record, const ModemTable& modems, QWidget* parent);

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

// The first run's one dialog: a screen name and a password for the "Demo service" location. OK
// runs `check` and stays open with its message when it refuses.
class FirstRunDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstRunDialog)
public:
    using Check = std::function<Refusal(const std::string& screenName, const std::string& password)>;
    FirstRunDialog(Check check, QWidget* parent);
    ~FirstRunDialog() override;

    std::string ScreenName() const;
    std::string Password() const;
    void SetFields(const std::string& screenName, const std::string& password);
    void accept() override;

private:
    Check m_check;
    QLineEdit* m_screenName = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace zlvo::setup
