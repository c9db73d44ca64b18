// The address book dialog and its entry dialog.
#include "community/address_book_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "community/outbox_look.h"
#include "ui/bitmaps.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/window_util.h"

namespace zlvo::community {

namespace {
// Shows the names of the profile file in a sorted list and lets the user pick, delete or add one.
// The constructor fills the list from m_book; after that, DeleteSelected and AddEntry write the
// file first and change the list only when the write succeeded, so the two stay in step. Choose
// ends the dialog with result 1 and the picked name, or 0 when nothing is selected. Mouse movement
// over the controls arrives through the event filter and sets the help line. AddEntryDialog only
// collects the text; checking and storing it is left to AddEntry.
constexpr int kBackground = 1522;
const QString kBookCaption = QStringLiteral("Address Book");

// Width and height are raised to the minimum separately: a bitmap of 400 x 300 gives a dialog of
// 400 x 330.
QSize BookSize() {
    const QSize least(320, 330);
    return HasLibraryBitmap(kBackground) ? LibraryImage(kBackground).size().expandedTo(least) : least;
}
} // namespace

AddressBookDialog::AddressBookDialog(QWidget* parent, const QString& iniPath)
    : QDialog(parent), m_book(iniPath.toStdString()) {
    setObjectName(QStringLiteral("addressbook"));
    setWindowTitle(kBookCaption);
    setModal(true);
    const QSize size = BookSize();
    setFixedSize(size);

    m_list = new QListWidget(this);
    SetControlId(m_list, AddressBookControl::List);
    // With sorting on, a name added later finds its own place, and the list order differs from the
    // file order that Names() returns.
    m_list->setSortingEnabled(true);
    // At the least size of 320 x 330 the list covers y 20 to 240, the buttons start at 250 and the
    // help line at 302.
    m_list->setGeometry(20, 20, size.width() - 40, size.height() - 110);
    for (const std::string& name : m_book.Names()) m_list->addItem(QString::fromLatin1(name.c_str()));
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Choose(); });

    const ButtonSpec buttons[] = {{AddressBookControl::Done, 396, 400, "Done"},
                                  {AddressBookControl::Cancel, 397, 401, "Cancel"},
                                  {AddressBookControl::Delete, 398, 402, "Delete"},
                                  {AddressBookControl::Add, 418, 419, "OK"}};
    // The connections below pick buttons by position, so the order of `buttons` and the row
    // indexes must change together.
    const std::vector<PictureButton*> row = MakeButtonRow(this, buttons, size.width(), size.height() - 80);
    connect(row[0], &QAbstractButton::clicked, this, &AddressBookDialog::Choose);
    connect(row[1], &QAbstractButton::clicked, this, &QDialog::reject);
    connect(row[2], &QAbstractButton::clicked, this, &AddressBookDialog::DeleteSelected);
    connect(row[3], &QAbstractButton::clicked, this, &AddressBookDialog::AddEntry);

    m_help = DialogText(QString(), AddressBookControl::Help, this);
    m_help->setAlignment(Qt::AlignCenter);
    m_help->setGeometry(10, size.height() - 28, size.width() - 20, 20);

    // This covers the direct children that exist now, so it has to come after the last control is
    // made; a later one would get no help text.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->installEventFilter(this);
    ApplyDialogLook(this);
    CentreWindow(this);
}

void AddressBookDialog::Choose() {
    QListWidgetItem* item = m_list->currentItem();
    // The current item can be unselected, for instance after its selection was taken away, so both
    // are checked before its text counts as the choice.
    if (!item || !item->isSelected()) {
        done(0);
        return;
    }
    m_chosen = item->text();
    done(1);
}

void AddressBookDialog::WriteError() {
    ShowMessage(this, QStringLiteral("The address book in \"zlvo.ini\" could not be written; it is unchanged."),
                kBookCaption, MsgIcon::Error);
}

void AddressBookDialog::DeleteSelected() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) return;
    if (ShowMessage(this, QStringLiteral("Delete selected address from your address book?"),
                    QStringLiteral("Delete Confirmation"), MsgIcon::Question, MsgButtons::YesNo) != kIdYes)
        return;
    // The item is removed from the list only after the file accepted the change; on failure the
    // name stays visible, as it stays in the file.
    if (!m_book.Remove(item->text().toLatin1().toStdString())) {
        WriteError();
        return;
    }
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete m_list->takeItem(m_list->row(item));
}

void AddressBookDialog::AddEntry() {
    AddEntryDialog entry(this);
    if (RunModal(&entry) != QDialog::Accepted) return;
    const QString name = entry.Name();
    // Accepting an empty field is treated like Cancel, without a message.
    if (name.isEmpty()) return;
    const std::string key = name.toLatin1().toStdString();
    // Add() returns false both for a name it refuses and for a failed write. Checking the name
    // first leaves the write as the cause to report below.
    if (!AddressNameStorable(key)) {
        ShowMessage(this,
                    QStringLiteral("A screen name cannot hold \"=\", start with \";\" or \"[\", or be only blanks."),
                    kBookCaption, MsgIcon::Warning);
        return;
    }
    if (!m_book.Add(key)) {
        WriteError();
        return;
    }
    // Names match without regard to case in the file: one line per name in the list as well.
    if (m_list->findItems(name, Qt::MatchFixedString).isEmpty()) m_list->addItem(name);
}

void AddressBookDialog::ShowHelpFor(QWidget* control) {
    // Entering the same control again changes nothing. m_helpControl is a QPointer, so it turns
    // null if that widget is destroyed.
    if (control == m_helpControl) return;
    m_helpControl = control;
    const char* text = "";
    switch (ControlId(control)) {
    case AddressBookControl::Done: text = "Click here to address mail to the selected ID"; break;
    case AddressBookControl::Cancel: text = "Click here to return to Mail Manager"; break;
    case AddressBookControl::Delete: text = "Click here to delete a user ID"; break;
    case AddressBookControl::Add: text = "Click here to add a user ID"; break;
    case AddressBookControl::List: text = "Double click to select user ID"; break;
    // A control without a text of its own, such as the help line itself, clears the line.
    default: break;
    }
    m_help->setText(QString::fromLatin1(text));
}

bool AddressBookDialog::eventFilter(QObject* watched, QEvent* event) {
    // isWidgetType() makes the static_cast valid. The event is then passed on, so the control
    // still handles its own Enter.
    if (event->type() == QEvent::Enter && watched->isWidgetType()) ShowHelpFor(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

void AddressBookDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintDialogBackground(painter, rect());
    // The bitmap is drawn unscaled from the top left corner; where the minimum size makes the
    // dialog larger, the background painted before it remains visible.
    if (HasLibraryBitmap(kBackground)) DrawLibraryBitmap(painter, kBackground, 0, 0);
}

AddEntryDialog::AddEntryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ADDENTRY"));
    setWindowTitle(QStringLiteral("Add to Address Book"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Enter new item below:"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_edit = new QLineEdit(this);
    SetControlId(m_edit, AddressBookControl::NewName);
    // The same limit is used by AddressBook::Add for its cut, so a typed name is not shortened
    // further on its way to the file.
    m_edit->setMaxLength(static_cast<int>(kAddressNameChars));
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, AddressBookControl::AddOk);
    // Enter in the field presses this button.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, AddressBookControl::AddCancel);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_edit->setFocus();
}

QString AddEntryDialog::Name() const { return m_edit->text(); }

} // namespace zlvo::community
