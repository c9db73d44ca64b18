// The clip library dialogs.
#include "dialogs.h"

#include <algorithm>

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "clip_store.h"
#include "list_icons.h"
#include "scrapbin_ui.h"

namespace scrapbin {
namespace {

// Shows the stored folders and items in modal dialogs and turns the user's choices into calls on
// the profile file. Buttons, keys and double-clicks mostly lead to a dialog's Command, which
// selects the action by control number. List lines carry their slot numbers as folder * 1000 +
// item, and these link a line to its stored entry. The file is changed first and the list only
// after that succeeded, so the lines follow what is stored. Start must run after construction to
// fill a list.
constexpr int kVisibleNewLines = 9; // lines scrolled into view when a folder opens

// Holds the dialogs that exist now, without owning them. The constructor enters a dialog and the
// destructor takes it out, so RepaintAll never meets a dead pointer.
std::vector<ScrapbinDialog*>& OpenDialogs() {
    static std::vector<ScrapbinDialog*> dialogs;
    return dialogs;
}

QLabel* MakeText(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, parent);
    // QLabel would otherwise guess the format, and a folder named "<b>x</b>" would show as bold
    // text instead of as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(x, y, w, h);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int id, int x, int y, int w = 80) {
    auto* button = new QPushButton(text, parent);
    // The control number is kept as the object name; the ScrapbinDialog constructor reads it back
    // to connect its buttons.
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default by default and could then answer Enter; only a
    // button made default explicitly should do so.
    button->setAutoDefault(false);
    button->setGeometry(x, y, w, 26);
    return button;
}

QLineEdit* MakeNameEdit(QWidget* parent, int x, int y, int w) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(kIdNameEdit));
    // Limits typed and preset text alike to kMaxNameChars characters.
    edit->setMaxLength(kMaxNameChars);
    edit->setGeometry(x, y, w, 24);
    return edit;
}

// Accepts Return on the main keys and Enter on the keypad. The type must be tested first, because
// the cast is valid only for key events.
bool IsEnterKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Lists the folders of the profile file; reports a damaged slot once.
std::vector<FolderSlot> ListFolders(QWidget* parent, const std::string& ini) {
    FolderList list = ReadFolders(ini);
    if (list.bMissingSlot)
        ShowMessage(parent, QStringLiteral("Missing INI file"), QString::fromLatin1(kProfileFile), QMessageBox::NoIcon,
                    QMessageBox::Ok);
    // A damaged slot only causes the message; the folders that could be read are still listed.
    return list.folders;
}

void ShowError(QWidget* parent, const QString& text) {
    ShowMessage(parent, text, QStringLiteral("Error"), QMessageBox::Critical, QMessageBox::Ok);
}

// The entry "path;description" ends the path at its first ";": such a file cannot be kept.
bool CheckPath(QWidget* parent, const std::string& path) {
    if (IsStorablePath(path))
        return true;
    ShowError(parent, QStringLiteral("The scrapbin cannot keep a file whose name contains \";\". Please rename "
                                     "the file and add it again."));
    return false;
}

} // namespace

// ---- IDD_NEWFOLDER and IDD_NEWITEM

NameDialog::NameDialog(QWidget* parent, Kind kind, const QString& text) : QDialog(parent), m_kind(kind) {
    // Both folder kinds look the same; only kNewItem changes the name, the texts and the buttons.
    bool item = kind == kNewItem;
    setObjectName(item ? QStringLiteral("IDD_NEWITEM") : QStringLiteral("IDD_NEWFOLDER"));
    setWindowTitle(item ? QStringLiteral("Add Item to Scrapbin") : QStringLiteral("Create New Folder"));
    setModal(true);
    setFixedSize(320, 110);
    ApplyDialogLook(this);
    MakeText(this,
             item ? QStringLiteral("Enter item description and click OK")
                  : QStringLiteral("Enter new folder name and click OK"),
             12, 10, 296, 20);
    m_edit = MakeNameEdit(this, 12, 36, 296);
    m_edit->setText(text);
    // With a Cancel button at 228, OK moves left to 140: 140 + 80 wide + 8 gap = 228. Alone, OK
    // takes the right-hand place itself.
    QPushButton* ok = MakeButton(this, QStringLiteral("OK"), kIdOk, item ? 228 : 140, 72);
    // Lets Enter in the edit press OK, which MakeButton's setting alone would not do.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Command(kIdOk); });
    if (!item) {
        QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), kIdCancel, 228, 72);
        connect(cancel, &QPushButton::clicked, this, [this] { Command(kIdCancel); });
    }
    m_edit->setFocus();
    CentreOnScreen(this);
}

NameDialog::~NameDialog() = default;

QString NameDialog::Text() const { return m_edit->text(); }

// Closes the dialog with the matching result. Cancel is accepted for the item kind too, although
// it has no such button; other numbers return false and leave the dialog open.
bool NameDialog::Command(int id) {
    if (id == kIdOk)
        done(QDialog::Accepted);
    else if (id == kIdCancel)
        done(QDialog::Rejected);
    else
        return false;
    return true;
}

// ---- list line drawing

ClipLineDelegate::ClipLineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
ClipLineDelegate::~ClipLineDelegate() = default;

// Draws the background, icon, text and focus frame of one line itself. Items are set in by two
// icon widths so that they appear below their folder.
void ClipLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    bool selected = option.state & QStyle::State_Selected;
    // The view uses one painter for many lines, so the pen and font set here must be undone at the
    // end.
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    bool folder = index.data(kRoleKind).toInt() == kFolderLine;
    QImage icon = folder ? ListIcons::Icon(1, index.data(kRoleOpen).toBool() ? 1 : 0) : ListIcons::Icon(2, 2);
    int iconWidth = ListIcons::IconWidth();
    int x = option.rect.x() + (folder ? 0 : 2 * iconWidth);
    // Without an icon the line is still drawn, and its text keeps the same place.
    if (!icon.isNull())
        painter->drawImage(x, option.rect.y() + (option.rect.height() - icon.height()) / 2, icon);
    // With icons 16 wide, a folder's text starts at 16 + 4 = 20 and an item's at 32 + 16 + 4 = 52
    // from the left edge of the line.
    QRect textRect = option.rect.adjusted(x - option.rect.x() + iconWidth + 4, 0, -2, 0);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    // A text too wide for the line ends in an ellipsis instead of running out of it.
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    textRect.width()));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, so
        // it is made one smaller to stay within the line.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize ClipLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int iconHeight = ListIcons::Icon(1, 0).height();
    // The tallest of the default hint, the icon plus 2 and the font plus 4 wins. A null icon has
    // height 0, so the text then decides.
    return QSize(size.width(), std::max({size.height(), iconHeight + 2, option.fontMetrics.height() + 4}));
}

// ---- dialog 100

ScrapbinDialog::ScrapbinDialog(QWidget* owner, std::string ini)
    : QDialog(owner), m_pOwner(owner), m_szIni(std::move(ini)) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("Personal Scrapbin"));
    setModal(true);
    setFixedSize(380, 340);
    ApplyDialogLook(this);

    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kIdClipList));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not own its delegate; having the list as parent gets it deleted with the list.
    m_list->setItemDelegate(new ClipLineDelegate(m_list));
    m_list->setGeometry(12, 12, 356, 240);
    // Sends the list's key presses through eventFilter, which handles Enter.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Activate(m_list->row(item)); });
    // The list stays empty until Start, so no row change reaches UpdateFolderName before
    // m_folderName is created below.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateFolderName(); });

    MakeText(this, QStringLiteral("Folder:"), 12, 262, 50, 20);
    m_folderName = MakeText(this, QString(), 64, 262, 304, 20);
    m_folderName->setObjectName(QString::number(kIdFolderName));
    m_folderName->setWordWrap(false);

    QPushButton* done = MakeButton(this, QStringLiteral("Done"), kIdOk, 12, 298);
    QPushButton* add = MakeButton(this, QStringLiteral("Add Item"), kIdAddItem, 104, 298);
    QPushButton* folder = MakeButton(this, QStringLiteral("New Folder"), kIdNewFolder, 196, 298);
    QPushButton* del = MakeButton(this, QStringLiteral("Delete"), kIdDelete, 288, 298);
    for (QPushButton* button : {done, add, folder, del}) {
        // The number is copied into the lambda, since the loop variable is gone by the time of the
        // click.
        int id = button->objectName().toInt();
        connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
    }
    OpenDialogs().push_back(this);
}

ScrapbinDialog::~ScrapbinDialog() {
    auto& dialogs = OpenDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    // The icons are shared by all open dialogs, so only the last one to go may release them.
    if (dialogs.empty())
        ListIcons::Release();
}

void ScrapbinDialog::Start() {
    CentreOnScreen(this);
    // Load comes before the lines are added because the delegate measures and paints them with
    // these icons.
    ListIcons::Load();
    for (const FolderSlot& folder : ListFolders(this, m_szIni))
        m_list->addItem(FolderLine(folder.nSlot, folder.szName));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Called directly so that the label is also set when there are no folders and no row becomes
    // current.
    UpdateFolderName();
    m_list->setFocus();
}

void ScrapbinDialog::RepaintAll() {
    for (ScrapbinDialog* dialog : OpenDialogs()) {
        // New icons may differ in height, which sizeHint uses, so the lines are laid out again and
        // not just repainted.
        dialog->m_list->doItemsLayout();
        dialog->m_list->viewport()->update();
    }
}

// Makes a closed folder line. It belongs to no list yet, so the caller must add it to one. Slot 3
// gets the identifier 3000; the item part 0 is free for this because item slots start at 1.
QListWidgetItem* ScrapbinDialog::FolderLine(int slot, const std::string& name) const {
    auto* line = new QListWidgetItem(FromText(name));
    line->setData(kRoleKind, kFolderLine);
    line->setData(kRoleIdentifier, static_cast<quint32>(slot * 1000));
    line->setData(kRoleOpen, false);
    return line;
}

// Item 12 of folder 3 gets 3012. Slots end at 999, so the item part never spills into the folder
// part. The path is kept as bytes, so no text conversion can change it.
QListWidgetItem* ScrapbinDialog::ItemLine(int folder, int item, const std::string& path,
                                          const std::string& description) const {
    auto* line = new QListWidgetItem(FromText(description));
    line->setData(kRoleKind, kItemLine);
    line->setData(kRoleIdentifier, static_cast<quint32>(folder * 1000 + item));
    line->setData(kRolePath, QByteArray::fromStdString(path));
    return line;
}

// Walks up from the row to the nearest folder line, which is the row itself for a folder. This
// relies on items always standing directly below their own folder. A row of -1 skips the loop and
// returns -1.
int ScrapbinDialog::FolderRowOf(int row) const {
    for (int r = row; r >= 0; --r)
        if (m_list->item(r)->data(kRoleKind).toInt() == kFolderLine)
            return r;
    return -1;
}

// Expects the folder line's identifier, such as 3000, and not the slot number 3.
bool ScrapbinDialog::IsFolderOpen(std::uint32_t identifier) const {
    return std::find(m_openFolders.begin(), m_openFolders.end(), identifier) != m_openFolders.end();
}

// Common entry for buttons, Enter on the list and outside callers. It returns true once the action
// has been run, even if the user then cancelled it or it failed, and false for an unknown number
// or a row that does not exist.
bool ScrapbinDialog::Command(int id, std::intptr_t param) {
    switch (id) {
    case kIdOk:
        done(1);
        return true;
    case kIdCancel:
        done(0);
        return true;
    case kIdClipList: {
        // A negative param stands for the current line; with nothing selected that is -1 as well,
        // and the check below refuses it.
        int row = param >= 0 ? static_cast<int>(param) : m_list->currentRow();
        if (row < 0 || row >= m_list->count())
            return false;
        m_list->setCurrentRow(row);
        Activate(row);
        return true;
    }
    case kIdAddItem:
        AddItem();
        return true;
    case kIdNewFolder:
        NewFolder();
        return true;
    case kIdDelete:
        DeleteSelected();
        return true;
    default:
        return false;
    }
}

bool ScrapbinDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a line opens it, as a double-click does; it never reaches the dialog's buttons.
    if (watched == m_list && IsEnterKey(event)) {
        Command(kIdClipList);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A folder line is opened or closed in place, while an item line is sent to the owner and ends the
// dialog with 1.
void ScrapbinDialog::Activate(int row) {
    QListWidgetItem* line = m_list->item(row);
    if (!line)
        return;
    if (line->data(kRoleKind).toInt() == kFolderLine) {
        if (IsFolderOpen(line->data(kRoleIdentifier).toUInt()))
            CloseFolder(row);
        else
            OpenFolder(row);
        return;
    }
    // The local string keeps the bytes alive while the owner uses the pointer; a pointer into the
    // temporary QByteArray would already be dangling.
    std::string path = line->data(kRolePath).toByteArray().toStdString();
    SendOwnerCommand(m_pOwner, kCmdOpenClipItem, path.c_str());
    done(1);
}

// Must be called only for a closed folder, as Activate ensures; a second call would list the items
// twice.
void ScrapbinDialog::OpenFolder(int row) {
    QListWidgetItem* folder = m_list->item(row);
    std::uint32_t identifier = folder->data(kRoleIdentifier).toUInt();
    m_openFolders.push_back(identifier);
    folder->setData(kRoleOpen, true);
    int slot = static_cast<int>(identifier / 1000);
    // Items are read from the file at each opening, so entries added while the folder was closed
    // appear now.
    std::vector<ItemEntry> items = ReadItems(m_szIni, slot);
    int at = row + 1;
    for (const ItemEntry& item : items)
        m_list->insertItem(at++, ItemLine(slot, item.nSlot, item.szPath, item.szDescription));
    // With the folder at row 2 and 20 items, row 11 is scrolled into view, which shows the first 9
    // items. For an empty folder shown is 0 and the target is the folder line itself.
    int shown = std::min<int>(static_cast<int>(items.size()), kVisibleNewLines);
    m_list->scrollToItem(m_list->item(row + shown), QAbstractItemView::EnsureVisible);
}

// Removes only the lines; the stored items stay untouched.
void ScrapbinDialog::CloseFolder(int row) {
    QListWidgetItem* folder = m_list->item(row);
    std::uint32_t identifier = folder->data(kRoleIdentifier).toUInt();
    m_openFolders.erase(std::remove(m_openFolders.begin(), m_openFolders.end(), identifier), m_openFolders.end());
    folder->setData(kRoleOpen, false);
    // Each removal moves the next line up to row + 1, so the index does not advance. The loop ends
    // at the next folder line or the end of the list. takeItem hands over ownership, hence the
    // delete.
    while (row + 1 < m_list->count() && m_list->item(row + 1)->data(kRoleKind).toInt() == kItemLine)
        delete m_list->takeItem(row + 1);
}

void ScrapbinDialog::AddItem() {
    int row = m_list->currentRow();
    // With an item selected, the new one goes to the folder that item belongs to.
    int folderRow = row >= 0 ? FolderRowOf(row) : -1;
    if (folderRow < 0) {
        // No line selected would address folder slot 0, which holds nothing: ask for a folder instead.
        ShowMessage(this, QStringLiteral("Select the folder to add the item to, or create a new folder first."),
                    windowTitle(), QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    int slot = static_cast<int>(m_list->item(folderRow)->data(kRoleIdentifier).toUInt() / 1000);

    QString file = ChooseClipFile(this);
    if (file.isEmpty())
        return;
    // A path is file-system bytes, not display text.
    std::string path = QFile::encodeName(file).toStdString();
    // Checked before the description is asked for, so the user does not type one in vain.
    if (!CheckPath(this, path))
        return;
    NameDialog ask(this, NameDialog::kNewItem, FromText(ProposeDescription(path)));
    if (RunModal(ask) != QDialog::Accepted)
        return;
    std::string description = ToText(ask.Text());
    // The qualifier is needed because the member AddItem hides the free function of the same name.
    int item = scrapbin::AddItem(m_szIni, slot, MakeEntry(path, description));
    if (item == 0) {
        ShowError(this, QStringLiteral("The item could not be added to the folder."));
        return;
    }
    // In a closed folder nothing is inserted; the item shows when the folder is next opened.
    if (IsFolderOpen(static_cast<std::uint32_t>(slot * 1000))) {
        // The line goes right below the current one, which may differ from slot order until the
        // folder is opened again. OneLine makes the shown text match the stored one.
        m_list->insertItem(row + 1, ItemLine(slot, item, path, OneLine(description)));
        m_list->viewport()->update();
    }
}

void ScrapbinDialog::NewFolder() {
    NameDialog ask(this, NameDialog::kNewFolder);
    if (RunModal(ask) != QDialog::Accepted)
        return;
    std::string name = ToText(ask.Text().trimmed());
    // A blank name ends quietly; AddFolder would return 0 for it and bring up the error message.
    if (name.find_first_not_of(" \t") == std::string::npos)
        return;
    int slot = AddFolder(m_szIni, name);
    if (slot == 0) {
        ShowError(this, QStringLiteral("The folder could not be created."));
        return;
    }
    // Added at the end even when a deleted slot was reused. Placed there, it cannot split the
    // items of an open folder; the next Start lists it in slot order.
    m_list->addItem(FolderLine(slot, name));
}

void ScrapbinDialog::DeleteSelected() {
    int row = m_list->currentRow();
    // With nothing selected the row is -1, item() returns null and nothing is asked.
    QListWidgetItem* line = m_list->item(row);
    if (!line)
        return;
    if (ShowMessage(this, QStringLiteral("Delete selected item?"), QStringLiteral("Delete Confirmation"),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    std::uint32_t identifier = line->data(kRoleIdentifier).toUInt();
    int folder = static_cast<int>(identifier / 1000);
    bool ok;
    if (line->data(kRoleKind).toInt() == kItemLine) {
        // 3012 is taken apart into folder 3 and item 12.
        ok = DeleteItem(m_szIni, folder, static_cast<int>(identifier % 1000));
    } else {
        // Closing first removes the item lines, which would otherwise seem to belong to the folder
        // above. It also drops the identifier from m_openFolders; a new folder reusing the slot
        // would otherwise count as open.
        if (IsFolderOpen(identifier))
            CloseFolder(row);
        ok = DeleteFolder(m_szIni, folder);
    }
    // After a failed write the line stays in the list, though a folder that was open is now
    // closed.
    if (!ok) {
        ShowError(this, QStringLiteral("The scrapbin file could not be changed."));
        return;
    }
    delete m_list->takeItem(row);
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    // Also clears the label when the last line is gone.
    UpdateFolderName();
}

// Shows the name of the folder that the current line is or belongs to, and nothing when no line is
// current.
void ScrapbinDialog::UpdateFolderName() {
    int row = m_list->currentRow();
    int folderRow = row >= 0 ? FolderRowOf(row) : -1;
    m_folderName->setText(folderRow >= 0 ? m_list->item(folderRow)->text() : QString());
}

// ---- dialog 101

SaveAsDialog::SaveAsDialog(QWidget* owner, std::string ini, std::string itemPath, const QString& description)
    : QDialog(owner), m_szIni(std::move(ini)), m_szPath(std::move(itemPath)) {
    setObjectName(QStringLiteral("101"));
    setWindowTitle(QStringLiteral("Add item to scrapbin"));
    setModal(true);
    setFixedSize(360, 330);
    ApplyDialogLook(this);
    MakeText(this,
             QStringLiteral("Double click below to select an exsisting folder or click NEW to create a new folder"),
             12, 10, 336, 36);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kIdFolderList));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setGeometry(12, 50, 336, 170);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Command(kIdFolderList, m_list->row(item)); });
    MakeText(this, QStringLiteral("Item description:"), 12, 230, 336, 20);
    m_description = MakeNameEdit(this, 12, 252, 336);
    m_description->setText(description);
    // Enter in the description adds the item to the current folder, just as Enter in the list
    // does.
    connect(m_description, &QLineEdit::returnPressed, this, [this] { Command(kIdFolderList); });
    QPushButton* add = MakeButton(this, QStringLiteral("New"), kIdNew, 176, 292);
    QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), kIdCancel, 268, 292);
    connect(add, &QPushButton::clicked, this, [this] { Command(kIdNew); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command(kIdCancel); });
}

SaveAsDialog::~SaveAsDialog() = default;

// Fills the list with folders only, so the lines need no kind; the identifier is built as in
// dialog 100.
void SaveAsDialog::Start() {
    CentreOnScreen(this);
    for (const FolderSlot& folder : ListFolders(this, m_szIni)) {
        // Giving the list as parent already adds the line to it.
        auto* line = new QListWidgetItem(FromText(folder.szName), m_list);
        line->setData(kRoleIdentifier, static_cast<quint32>(folder.nSlot * 1000));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // With the first folder current and the focus here, Enter alone accepts the proposed
    // description and stores the item.
    m_description->setFocus();
}

bool SaveAsDialog::Command(int id, std::intptr_t param) {
    switch (id) {
    case kIdFolderList: {
        int row = param >= 0 ? static_cast<int>(param) : m_list->currentRow();
        // With no folders the current row is -1, so the command is refused and the dialog stays
        // open for New or Cancel.
        if (row < 0 || row >= m_list->count())
            return false;
        AddToFolder(row);
        return true;
    }
    case kIdNew:
        NewFolder();
        return true;
    case kIdCancel:
        done(0);
        return true;
    default:
        return false;
    }
}

bool SaveAsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter is handled here and consumed, so the list does not process it as well.
    if (watched == m_list && IsEnterKey(event)) {
        Command(kIdFolderList);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the item and closes with 1. After a refusal or failed write the dialog stays open, so
// another folder can be tried. Unlike SaveToFolder it does not look for an equal entry, so the
// same item can be stored twice.
void SaveAsDialog::AddToFolder(int row) {
    int slot = static_cast<int>(m_list->item(row)->data(kRoleIdentifier).toUInt() / 1000);
    if (!CheckPath(this, m_szPath))
        return;
    std::string description = ToText(m_description->text().left(kMaxNameChars));
    if (scrapbin::AddItem(m_szIni, slot, MakeEntry(m_szPath, description)) == 0) {
        ShowError(this, QStringLiteral("The item could not be added to the folder."));
        return;
    }
    done(1);
}

// Creates the folder without adding the item yet; that takes a further choice in the list or
// Enter.
void SaveAsDialog::NewFolder() {
    NameDialog ask(this, NameDialog::kSaveAsNewFolder);
    if (RunModal(ask) != QDialog::Accepted)
        return;
    std::string name = ToText(ask.Text().trimmed());
    if (name.find_first_not_of(" \t") == std::string::npos)
        return;
    int slot = AddFolder(m_szIni, name);
    if (slot == 0) {
        ShowError(this, QStringLiteral("The folder could not be created."));
        return;
    }
    auto* line = new QListWidgetItem(FromText(name), m_list);
    line->setData(kRoleIdentifier, static_cast<quint32>(slot * 1000));
    // Makes the new folder current, so that Enter in the list or the description adds the item to
    // it.
    m_list->setCurrentItem(line);
}

} // namespace scrapbin
