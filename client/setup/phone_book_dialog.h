// The telephone book dialog: a number chosen for a record.
#pragma once

#include <QDialog>

#include <string>

#include "phone_book.h"
#include "profile_db.h"
#include "setup_rules.h"

class QTreeWidget;

namespace zlvo::setup {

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

} // namespace zlvo::setup
