// The address book dialog (names of "zlvo.ini" to address offline mail to) and its "Add to
// Address Book" entry dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "community/address_book_file.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace zlvo::community {

// The address book's controls, and those of its Add box.
namespace AddressBookControl {
enum : int {
    AddOk = 1004,
    AddCancel = 1005,
    Help = 1007,    // the help line under the buttons
    Done = 4004,
    Cancel = 4005,
    Delete = 4006,
    Add = 4007,
    NewName = 10007,
    List = 10011,
};
}

class AddressBookDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressBookDialog)
public:
    // `iniPath` is the profile file holding the section; result 1 with `ChosenName()` when a name
    // was picked, 0 otherwise.
    AddressBookDialog(QWidget* parent, const QString& iniPath);

    QString ChosenName() const { return m_chosen; }
    void Choose();
    void DeleteSelected();
    void AddEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowHelpFor(QWidget* control);
    void WriteError();

    AddressBook m_book;
    QString m_chosen;
    QPointer<QWidget> m_helpControl;
    QListWidget* m_list = nullptr;
    QLabel* m_help = nullptr;
};

// "ADDENTRY": one name, at most 8 characters.
class AddEntryDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddEntryDialog)
public:
    explicit AddEntryDialog(QWidget* parent);
    QString Name() const;

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace zlvo::community
