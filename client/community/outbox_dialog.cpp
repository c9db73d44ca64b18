// The offline mail editor and the frame's Mail Manager command.
#include "community/outbox_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include "community/address_book_dialog.h"
#include "community/outbox_look.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/text_util.h"
#include "ui/window_util.h"

namespace zlvo::community {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 420;
// Distance from the start of the recipient to the start of the body in an outbox line. It is fixed
// in pixels and does not follow the font.
constexpr int kTabStopPixels = 74; // 42 dialog units at the dialog font's average character width

const QString kCaption = QStringLiteral("Offline Mail");

// Outbox lines are "recipient TAB start of body": the body starts at the list's tab stop.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style is left to draw only the background and selection. The two text columns are
        // drawn below.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // Only the first tab separates the columns. For "ANNA", a tab and "Hello" the index is 4,
        // so left(4) gives the recipient and mid(5) the body. A line without a tab is drawn whole.
        const int tab = text.indexOf(QLatin1Char('\t'));
        const QRect r = opt.rect.adjusted(3, 0, -3, 0);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
        painter->drawText(r, flags, tab < 0 ? text : text.left(tab));
        if (tab >= 0) painter->drawText(r.adjusted(kTabStopPixels, 0, 0, 0), flags, text.mid(tab + 1));
        // Restores the pen for the rows the view draws next with this painter.
        painter->restore();
    }
};

// Each byte becomes one Latin-1 character, the reverse of the toLatin1() calls used when saving.
// The length is passed explicitly, so a zero byte does not cut the text short.
QString FromFile(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

OfflineMailDialog::OfflineMailDialog(QWidget* parent, const QString& directory)
    : QDialog(parent), m_outbox(directory.toStdString()), m_directory(directory) {
    setObjectName(QStringLiteral("maindlg"));
    setWindowTitle(kCaption);
    setModal(true);
    setFixedSize(kWidth, kHeight);

    QLabel* toLabel = DialogText(QStringLiteral("TO:"), 0, this);
    toLabel->setGeometry(16, 14, 32, 22);
    m_to = new QLineEdit(this);
    SetControlId(m_to, OutboxControl::To);
    m_to->setMaxLength(static_cast<int>(kOutboxTypedRecipient));
    m_to->setGeometry(52, 14, 130, 22);

    m_body = new QPlainTextEdit(this);
    SetControlId(m_body, OutboxControl::Body);
    m_body->setGeometry(16, 46, kWidth - 32, 166);
    // setPlainText and clear also emit textChanged. m_bLoading tells those apart from typing, so
    // that loading a mail does not mark it as changed.
    connect(m_body, &QPlainTextEdit::textChanged, this, [this]() {
        if (!m_bLoading) m_bChanged = true;
    });

    QLabel* outboxLabel =
        DialogText(QStringLiteral("OUTBOX: Mail will be sent when you logon"), OutboxControl::OutboxLabel, this);
    outboxLabel->setGeometry(16, 220, kWidth - 32, 20);

    m_list = new QListWidget(this);
    SetControlId(m_list, OutboxControl::List);
    m_list->setItemDelegate(new TabStopDelegate(m_list));
    m_list->setGeometry(16, 242, kWidth - 32, 100);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenMail(m_list->row(item)); });

    // The order matters: the connections below reach the buttons by their place in this row, so a
    // moved or inserted entry needs its connection changed too.
    const ButtonSpec buttons[] = {{OutboxControl::Done, 396, 400, "Done"},
                                  {OutboxControl::Cancel, 397, 401, "Cancel"},
                                  {OutboxControl::Delete, 398, 402, "Delete"},
                                  {OutboxControl::AddressBook, 415, 416, "Address Book"}};
    const std::vector<PictureButton*> row = MakeButtonRow(this, buttons, kWidth, 352);
    connect(row[0], &QAbstractButton::clicked, this, &OfflineMailDialog::Done);
    // Cancel closes at once, without asking and without saving the text in the editor. Mails
    // already deleted or replaced in the outbox stay so.
    connect(row[1], &QAbstractButton::clicked, this, &QDialog::reject);
    connect(row[2], &QAbstractButton::clicked, this, &OfflineMailDialog::Delete);
    connect(row[3], &QAbstractButton::clicked, this, &OfflineMailDialog::OpenAddressBook);

    m_help = DialogText(QString(), OutboxControl::Help, this);
    m_help->setAlignment(Qt::AlignCenter);
    m_help->setGeometry(16, kHeight - 28, kWidth - 32, 20);

    // The filter feeds the help line and reaches only children that exist now, so controls have to
    // be created above this point.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->installEventFilter(this);
    ApplyDialogLook(this);
    FillList();
    CentreWindow(this);
    m_body->setFocus();
}

void OfflineMailDialog::FillList() {
    m_list->clear();
    // Rows are added in record order, so row n stands for record n. OpenMail, Delete and
    // ReplaceEdited use the row number as the record index and depend on this.
    for (const std::string& line : m_outbox.Records()) m_list->addItem(FromFile(OutboxListLine(line)));
}

// Save questions belong to the dialog's parent when it has one, otherwise to the dialog itself.
QWidget* OfflineMailDialog::MessageOwner() { return parentWidget() ? parentWidget() : this; }

std::string OfflineMailDialog::BodyText() const {
    QString text = m_body->toPlainText();
    // The editor separates lines with a single line feed, while the outbox body uses CR LF. "a", a
    // line feed and "b" thus become four bytes. OpenMail converts back when loading.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Characters outside Latin-1 cannot be kept in this form.
    return text.toLatin1().toStdString();
}

void OfflineMailDialog::WriteError(const OutboxFile& file) {
    ShowMessage(this,
                QStringLiteral("The outbox could not be written (%1). Your mail is still in the editor.")
                    .arg(QString::fromStdString(file.Error())),
                kCaption, MsgIcon::Error);
}

bool OfflineMailDialog::ReplaceEdited() {
    std::string line;
    // Valid only while a record is being edited: with m_nEditing at -1 the cast would give a huge
    // index. Callers check this first.
    if (!m_outbox.ReplaceBody(static_cast<std::size_t>(m_nEditing), BodyText(), &line)) {
        WriteError(m_outbox);
        return false;
    }
    // The list row is rebuilt from the stored record, so it shows the new start of the body
    // without refilling the whole list.
    if (QListWidgetItem* item = m_list->item(m_nEditing)) item->setText(FromFile(OutboxListLine(line)));
    // Cleared only after a successful write. After a failure the mail still counts as changed and
    // can be saved again.
    m_bChanged = false;
    return true;
}

bool OfflineMailDialog::AppendNew() {
    const std::string to = m_to->text().toLatin1().toStdString();
    // The recipient is checked before anything is written. On refusal the focus moves to the field
    // to be corrected, and false keeps the dialog open.
    if (!OutboxRecipientAccepted(to)) {
        ShowMessage(this,
                    QStringLiteral("The mail was not saved: the TO: field needs a screen name of at least three "
                                   "characters."),
                    kCaption, MsgIcon::Warning);
        m_to->setFocus();
        return false;
    }
    // The list is not updated here, because Done, the only caller, closes the dialog after a
    // successful append.
    if (!m_outbox.Append(to, BodyText())) {
        WriteError(m_outbox);
        return false;
    }
    return true;
}

void OfflineMailDialog::Done() {
    if ((m_nEditing != -1 && m_bChanged) || !m_to->text().isEmpty()) {
        const int answer = ShowMessage(MessageOwner(), QStringLiteral("Save changes to mail?"),
                                       QStringLiteral("Save Changes"), MsgIcon::Question, MsgButtons::YesNo);
        // An m_nEditing of -1 means a new mail, which is appended; otherwise the opened record is
        // replaced. A failed save returns to the editor with the text intact, while the answer No
        // closes without saving.
        if (answer == kIdYes && !(m_nEditing == -1 ? AppendNew() : ReplaceEdited())) return;
    }
    accept();
}

void OfflineMailDialog::OpenMail(int row) {
    if (row < 0 || row >= m_list->count()) return;
    // Applies to a new mail with some text in it, which opening another mail would overwrite. Any
    // answer but Yes leaves the editor as it is.
    if (!m_body->toPlainText().isEmpty() && m_nEditing == -1 &&
        ShowMessage(this, QStringLiteral("Discard current text?"), QStringLiteral("New Mail"), MsgIcon::Question,
                    MsgButtons::YesNo) != kIdYes)
        return;
    // Opening the mail already in the editor does nothing. Loading it again would throw away
    // unsaved typing.
    if (row == m_nEditing) return;
    // This must run before m_nEditing moves to the new row, because ReplaceEdited writes to the
    // record that index names. Yes with a failed write stops the switch, and No drops the changes.
    if (m_nEditing != -1 && m_bChanged &&
        ShowMessage(MessageOwner(), QStringLiteral("Save changes to mail?"), QStringLiteral("Save Changes"),
                    MsgIcon::Question, MsgButtons::YesNo) == kIdYes &&
        !ReplaceEdited())
        return;
    // Fetched after the possible save above, which may have altered a record. The row is then
    // checked against the record count as well as the list.
    const std::vector<std::string> records = m_outbox.Records();
    if (static_cast<std::size_t>(row) >= records.size()) return;
    const OutboxMail mail = ParseOutboxRecord(records[static_cast<std::size_t>(row)]);
    QString body = FromFile(mail.body);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_bLoading = true;
    m_body->setPlainText(body);
    m_to->setText(FromFile(mail.recipient));
    m_bLoading = false;
    m_nEditing = row;
    // The loaded text is the stored text, so editing starts with nothing to save.
    m_bChanged = false;
}

void OfflineMailDialog::Delete() {
    QListWidgetItem* item = m_list->currentItem();
    // In Qt an item can be current without being selected, for instance after a Ctrl click.
    // Deleting requires both, so only a visibly marked mail is removed.
    if (!item || !item->isSelected()) return;
    const int row = m_list->row(item);
    if (ShowMessage(this, QStringLiteral("Delete selected mail?"), QStringLiteral("Delete Confirmation"),
                    MsgIcon::Question, MsgButtons::YesNo) != kIdYes)
        return;
    // The outbox is changed first and the list only after success, so a failed write leaves rows
    // and records matching.
    if (!m_outbox.Remove(static_cast<std::size_t>(row))) {
        WriteError(m_outbox);
        return;
    }
    // takeItem hands ownership to the caller, so the item has to be deleted here.
    delete m_list->takeItem(row);
    // The mail being edited keeps its record: later records moved up one place.
    if (row == m_nEditing) {
        // The mail in the editor was the one deleted. Its text is cleared and the editor goes back
        // to a new mail, so that a later save cannot overwrite the record that took its place.
        m_bLoading = true;
        m_body->clear();
        m_to->clear();
        m_bLoading = false;
        m_nEditing = -1;
        m_bChanged = false;
    } else if (row < m_nEditing) {
        // With record 3 in the editor, deleting record 1 moves the edited mail to 2. Deleting a
        // later record leaves the index alone, and so does any deletion while a new mail is being
        // written.
        --m_nEditing;
    }
}

void OfflineMailDialog::OpenAddressBook() {
    // Without a directory the bare file name is used, which resolves against the current working
    // directory.
    const QString ini = m_directory.isEmpty() ? QString::fromLatin1(kAddressBookFileName)
                                              : m_directory + QLatin1Char('/') + QString::fromLatin1(kAddressBookFileName);
    AddressBookDialog book(this, ini);
    // The name is taken over only when the dialog ends with 1. Any other result leaves the TO:
    // field as it was.
    if (RunModal(&book) == 1) m_to->setText(book.ChosenName());
    activateWindow();
    m_body->setFocus();
}

void OfflineMailDialog::ShowHelpFor(QWidget* control) {
    // Entering the same control again changes nothing, so the label is not set needlessly.
    if (control == m_helpControl) return;
    m_helpControl = control;
    const char* text = "";
    switch (ControlId(control)) {
    case OutboxControl::List: text = "Double click to view and edit outgoing mail"; break;
    case OutboxControl::Done: text = "Click here to return to Zelvo Online"; break;
    case OutboxControl::Delete: text = "Click here to delete mail from your out box"; break;
    case OutboxControl::AddressBook: text = "Click here to address your mail"; break;
    // Controls without a text of their own, such as Cancel or the input fields, empty the help
    // line, so the previous hint does not linger.
    default: break;
    }
    m_help->setText(QString::fromLatin1(text));
}

bool OfflineMailDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and then passed to the base class, so the control still gets its
    // normal enter handling. The isWidgetType test makes the static_cast valid.
    if (event->type() == QEvent::Enter && watched->isWidgetType()) ShowHelpFor(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

void OfflineMailDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintDialogBackground(painter, rect());
}

void RegisterMailManager() {
    RegisterFrameCommand(cmd::MailManager, [](const CmdArg&) -> std::intptr_t {
        // Each command builds a fresh editor on the stack. That works because RunModal returns
        // only once the dialog has ended. MainFrame() is looked up when the command runs, not at
        // registration.
        OfflineMailDialog editor(MainFrame());
        RunModal(&editor);
        return 0;
    });
}

} // namespace zlvo::community
