// The offline mail editor ("Offline Mail"): writes mail into the outbox while offline, opens
// queued mail again for editing, deletes it, and addresses it from the address book.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "community/outbox_file.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zlvo::community {

// The offline mail editor's controls.
namespace OutboxControl {
enum : int {
    OutboxLabel = 106,
    Body = 1002,
    List = 1003,
    Help = 1007,    // the help line under the buttons
    To = 1019,
    Done = 4000,
    Cancel = 4001,
    Delete = 4002,
    AddressBook = 4003,
};
}

class OfflineMailDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OfflineMailDialog)
public:
    // `directory` holds "outbox.msg" and "zlvo.ini" ("" for the current directory).
    explicit OfflineMailDialog(QWidget* parent, const QString& directory = {});

    // The control ids' actions, also reached by the buttons.
    void Done();
    void Delete();
    void OpenAddressBook();
    // Opens outbox line `row` for editing (the double-click on the list).
    void OpenMail(int row);

    int EditingIndex() const { return m_nEditing; }
    bool Changed() const { return m_bChanged; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillList();
    void ShowHelpFor(QWidget* control);
    // Writes the mail being edited back to its record; false (after telling the user) on failure.
    bool ReplaceEdited();
    // Appends the editor's text as a new mail; false (after telling the user) when nothing was saved.
    bool AppendNew();
    void WriteError(const OutboxFile& file);
    std::string BodyText() const;
    QWidget* MessageOwner();

    OutboxFile m_outbox;
    QString m_directory;
    int m_nEditing = -1;
    bool m_bChanged = false;
    bool m_bLoading = false;
    QPointer<QWidget> m_helpControl;
    QLineEdit* m_to = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_help = nullptr;
};

// Registers frame command 1030 (the Mail Manager of the menu and of the sign-on panel): runs the
// editor modally over the frame.
void RegisterMailManager();

} // namespace zlvo::community
