// The Directory dialog: the setup records, with Logon to Service; it owns the database.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "modem_db.h"
#include "phone_book.h"
#include "profile_db.h"
#include "settings_dialog.h"

class QPushButton;
class QTreeWidget;

namespace zlvo::setup {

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

} // namespace zlvo::setup
