// The personal guide's dialogs, laid out in dialog units of the system font (6 x 13 pixels a
// character: 4 units across, 8 down).
#include "guide/guide_dialogs.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "guide/guide_lists.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/resources.h"
#include "ui/text_util.h"

namespace zlvo::guide {

namespace {

// Dialog units to pixels.
constexpr int DuX(int x) { return x * 6 / 4; }
// Integer division rounds down, so a height of 10 units is 130 / 8 = 16 pixels, not 16.25.
constexpr int DuY(int y) { return y * 13 / 8; }
// Each of the four values is converted and rounded down by itself. Du(12, 44, 190, 120) gives x
// 18, y 71 (from 71.5), width 285 and height 195, so edges worked out from sums of units can
// differ by a pixel.
QRect Du(int x, int y, int w, int h) { return QRect(DuX(x), DuY(y), DuX(w), DuY(h)); }

QString AppName() { return Shared().appName; }

// Lets the background painted by the dialog show through the widget and sets only the text colour.
// The palette is copied, changed and set back, so its other colours stay as they were.
void Transparent(QWidget* w, const QColor& text) {
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setAutoFillBackground(false);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

// CustomizeDialog indexes this with the list number minus kListCategory, so the order must follow
// the list constants, with kListShow last. It replaces a number outside that range with kListShow
// first, which keeps the index within the three entries.
const char* const kCustomizeCaptions[3] = {"Customize Category", "Customize Actor Name", "Customize Show Name"};

} // namespace

// --- Common ------------------------------------------------------------------------------------

GuideDialog::GuideDialog(const QString& templateName, const QString& caption, int background, QWidget* parent)
    : QDialog(parent), m_nBackground(background) {
    setObjectName(templateName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setModal(true);
}

// The background number picks one of three cases: negative keeps the plain dialog face (Edit My
// Picks passes -1), 0 fills with the pattern, and a positive number draws that library picture
// (1500 for the favorite shows). A picture that is not in the library falls back to the pattern.
void GuideDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_nBackground < 0) return;
    QPainter painter(this);
    if (m_nBackground > 0 && HasLibraryBitmap(m_nBackground)) {
        // The picture at its size; a larger dialog (zoomed fonts) gets the pattern beyond it.
        painter.fillRect(rect(), Shared().hbrPattern);
        DrawLibraryBitmap(painter, m_nBackground, 0, 0);
    } else {
        painter.fillRect(rect(), Shared().hbrPattern);
    }
}

// Id 0 makes a label without a control id, for text that no code looks up later. The label wraps
// only when it is higher than 24 pixels: a height of 10 units is 16 pixels and stays on one line,
// 22 units are 35 pixels and wrap.
QLabel* GuideDialog::MakeText(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(this);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    if (id) SetControlId(label, id);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(geometry.height() > 24);
    label->setText(text);
    Transparent(label, Qt::black);
    return label;
}

QWidget* GuideDialog::MakeImageButton(int id, int up, int pressed, const QPoint& at, const QString& caption) {
    auto* button = new PictureButton(id, up, pressed, caption, this);
    button->move(at);
    // A click only sends the button's id to the dialog, so buttons and the keys that send the same
    // id end in the same OnCommand case.
    connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    return button;
}

QWidget* GuideDialog::MakePushButton(int id, const QRect& geometry, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    SetControlId(button, id);
    button->setGeometry(geometry);
    // In a dialog Qt makes push buttons auto-default, so one with the focus would take Enter for
    // itself. Switching that off leaves Enter to the button a constructor marks with setDefault.
    button->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    return button;
}

QListWidget* GuideDialog::MakeShowList(const QRect& geometry) {
    auto* list = new QListWidget(this);
    SetControlId(list, ctl::MainList);
    list->setGeometry(geometry);
    // In this mode a plain click toggles one entry and leaves the others selected, as the dialog's
    // text promises.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Entries move to their sorted place when added, so a row number kept from before an insertion
    // may point at another entry.
    list->setSortingEnabled(true);
    return list;
}

// Acts on the current item, the one with the keyboard focus mark, which need not be a selected
// one. Returns false when there is no current item or the user does not answer Yes, and true only
// when an entry was removed.
bool GuideDialog::DeleteCurrentItem(QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    if (!item) return false;
    const QString question = QStringLiteral("Delete the item %1 ?").arg(item->text());
    if (ShowMessage(this, question, QStringLiteral("Delete Confirmation"), MsgIcon::Question, MsgButtons::YesNo) !=
        kIdYes)
        return false;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(list->row(item));
    return true;
}

// Keeps the list free of entries that differ only in case: adding "news" when "News" is there
// selects "News" and keeps its spelling. The Select flag adds to the selection, where a plain
// setCurrentItem could disturb the entries already chosen.
void GuideDialog::AddAndSelect(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            list->item(i)->setSelected(true);
            list->setCurrentItem(list->item(i), QItemSelectionModel::Select);
            return;
        }
    }
    // The text is set before the item joins the list, because the sorted list places it by its
    // text. From addItem on the list owns the item, and the pointer is used further on since its
    // row is not known.
    auto* item = new QListWidgetItem(text);
    list->addItem(item);
    item->setSelected(true);
    list->setCurrentItem(item, QItemSelectionModel::Select);
    list->scrollToItem(item);
}

// --- My Favorite Shows -------------------------------------------------------------------------

FavoriteShowsDialog::FavoriteShowsDialog(QWidget* parent)
    : GuideDialog(QStringLiteral("PZLVODLG"), QStringLiteral("My Favorite Shows"), 1500, parent) {
    setFixedSize(480, 360);
    MakeText(0, Du(12, 8, 296, 22),
             QStringLiteral("Choose the shows Update My Guide looks for today (click again to deselect)."));
    m_count = MakeText(ctl::CountText, Du(12, 32, 190, 10), QString());
    m_list = MakeShowList(Du(12, 44, 190, 120));
    m_list->setAccessibleName(QStringLiteral("Favorite shows"));
    MakeImageButton(GuideControl::Done, 1501, 1505, QPoint(DuX(222), DuY(44)), QStringLiteral("Done"));
    MakeImageButton(GuideControl::Cancel, 1502, 1506, QPoint(DuX(222), DuY(68)), QStringLiteral("Cancel"));
    MakeImageButton(GuideControl::DeleteShow, 1503, 1507, QPoint(DuX(222), DuY(92)), QStringLiteral("Delete"));
    MakeText(0, Du(12, 172, 190, 10), QStringLiteral("Add a show (up to 16 characters):"));
    m_entry = new QLineEdit(this);
    SetControlId(m_entry, ctl::Input);
    m_entry->setGeometry(Du(12, 184, 160, 14));
    m_entry->setMaxLength(kMaxGuideItemLength);
    m_entry->setFont(Shared().hfSans14);
    m_entry->setAccessibleName(QStringLiteral("New show name"));
    MakeImageButton(GuideControl::AddShow, 1504, 1508, QPoint(DuX(178), DuY(185)), QStringLiteral("OK"));
    FillGuideList(m_list, kListShow, true);
    // Gives Delete and the arrow keys a starting entry; NoUpdate keeps this from changing which
    // shows are selected.
    if (m_list->count() > 0) m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateCount(); });
    UpdateCount();
    m_list->setFocus();
}

// Counts the selected shows, not all entries of the list.
void FavoriteShowsDialog::UpdateCount() {
    m_count->setText(QString::fromStdString(CountingText(static_cast<int>(m_list->selectedItems().size()))));
}

// QLineEdit passes Enter on to its parent, so the key arrives here from the entry field too. A
// field holding only blanks counts as empty and Enter then means Done. Other keys go on to the
// base class, which closes the dialog on Escape.
void FavoriteShowsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the entry field adds what was typed, so that it is not lost; elsewhere it is Done.
        SendCommand(this, m_entry->hasFocus() && !m_entry->text().trimmed().isEmpty() ? GuideControl::AddShow : GuideControl::Done);
        return;
    }
    GuideDialog::keyPressEvent(event);
}

// The dialog ends with 1 after both saves succeed and with 0 on Cancel. If a save fails it stays
// open with the user's changes still in the list; the selection is not written when saving the
// list has failed.
std::intptr_t FavoriteShowsDialog::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case GuideControl::Done:
        // Written only here, so that Cancel leaves the stored shows and selection as they were.
        if (SaveGuideList(this, m_list, kListShow) && SaveGuideSelection(this, m_list, kListShow)) done(1);
        break;
    case GuideControl::Cancel: done(0); break;
    case GuideControl::DeleteShow:
        DeleteCurrentItem(m_list);
        UpdateCount();
        break;
    case GuideControl::AddShow: {
        // Blanks around the name are dropped first, so an entry of blanks alone adds nothing.
        const QString text = m_entry->text().trimmed().left(63);
        if (text.isEmpty()) break;
        AddAndSelect(m_list, text);
        m_entry->clear();
        UpdateCount();
        break;
    }
    default: break;
    }
    return 0;
}

// --- Customizing dialog ------------------------------------------------------------------------

CustomizeDialog::CustomizeDialog(int list, QWidget* parent)
    : GuideDialog(QStringLiteral("MODIFYZLVO"),
                  QString::fromLatin1(kCustomizeCaptions[(list >= kListCategory && list <= kListShow ? list : kListShow) -
                                                         kListCategory]),
                  0, parent),
      m_nList(list >= kListCategory && list <= kListShow ? list : kListShow) {
    setFixedSize(DuX(220), DuY(176));
    const QString what = QString::fromLatin1(GuideListName(m_nList));
    MakeText(0, Du(8, 6, 204, 20), QStringLiteral("Add or delete entries of the list \"%1\".").arg(what));
    m_count = MakeText(ctl::CountText, Du(8, 28, 140, 10), QString());
    m_list = MakeShowList(Du(8, 40, 140, 128));
    m_list->setAccessibleName(what);
    MakePushButton(GuideControl::Add, Du(158, 40, 54, 14), QStringLiteral("&Add..."));
    MakePushButton(GuideControl::Delete, Du(158, 58, 54, 14), QStringLiteral("&Delete"));
    auto* ok = MakePushButton(1, Du(158, 136, 54, 14), QStringLiteral("OK"));
    MakePushButton(2, Du(158, 154, 54, 14), QStringLiteral("Cancel"));
    static_cast<QPushButton*>(ok)->setDefault(true);
    // Filled before the selection signal is connected, so loading the stored entries does not
    // count as a change and an untouched dialog writes nothing on OK.
    FillGuideList(m_list, m_nList, true);
    if (m_list->count() > 0) m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // A changed selection is a change too: OK keeps what the user sees.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        m_bChanged = true;
        UpdateCount();
    });
    UpdateCount();
}

void CustomizeDialog::UpdateCount() {
    m_count->setText(QString::fromStdString(
        CountingText(static_cast<int>(m_list->selectedItems().size()), m_nList == kListShow ? "shows" : "items")));
}

std::intptr_t CustomizeDialog::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case GuideControl::Add: {
        AddItemDialog add(this);
        // The result is 1 only for a non-empty item, so no empty entry can be added here.
        if (RunModal(&add) == 1) {
            AddAndSelect(m_list, add.Item());
            // Set by hand because selecting an entry that is already selected sends no selection
            // signal.
            m_bChanged = true;
            UpdateCount();
        }
        break;
    }
    case GuideControl::Delete:
        // Removing an unselected entry leaves the selection alike, so the change is recorded here
        // and not left to the signal.
        if (DeleteCurrentItem(m_list)) m_bChanged = true;
        UpdateCount();
        break;
    case 1:
        if (!m_bChanged) {
            // Nothing to write: the caller gets the same 0 as after Cancel, and 1 means that the
            // list was saved.
            done(0);
        } else if (SaveGuideList(this, m_list, m_nList) && SaveGuideSelection(this, m_list, m_nList)) {
            done(1);
        }
        break;
    case 2: done(0); break;
    default: break;
    }
    return 0;
}

// --- Add New Item ------------------------------------------------------------------------------

AddItemDialog::AddItemDialog(QWidget* parent)
    : GuideDialog(QStringLiteral("ADDTOPZLVO"), QStringLiteral("Add New Item"), 0, parent) {
    setFixedSize(DuX(160), DuY(64));
    MakeText(0, Du(8, 6, 144, 10), QStringLiteral("Enter new item below:"));
    m_entry = new QLineEdit(this);
    SetControlId(m_entry, ctl::Input);
    m_entry->setGeometry(Du(8, 20, 144, 14));
    m_entry->setMaxLength(kMaxGuideItemLength);
    m_entry->setFont(Shared().hfSans14);
    m_entry->setAccessibleName(QStringLiteral("New item"));
    auto* ok = MakePushButton(1, Du(40, 42, 50, 14), QStringLiteral("OK"));
    MakePushButton(2, Du(100, 42, 50, 14), QStringLiteral("Cancel"));
    static_cast<QPushButton*>(ok)->setDefault(true);
    connect(m_entry, &QLineEdit::returnPressed, this, [this] { SendCommand(this, 1); });
    m_entry->setFocus();
}

// Read from the field at each call. CustomizeDialog calls it after the dialog has closed, which
// works because its dialog object lives until the end of that case.
QString AddItemDialog::Item() const { return m_entry->text().trimmed().left(17); }

std::intptr_t AddItemDialog::OnCommand(int id, const CmdArg&) {
    // OK with an empty or blank field ends like Cancel.
    if (id == 1) done(Item().isEmpty() ? 0 : 1);
    else if (id == 2) done(0);
    return 0;
}

// --- Edit My Picks -----------------------------------------------------------------------------

EditPicksDialog::EditPicksDialog(QWidget* parent)
    : GuideDialog(QStringLiteral("EDITMYPICKS"), QStringLiteral("Edit My Picks"), -1, parent) {
    setFixedSize(DuX(300), DuY(196));
    MakeText(0, Du(8, 6, 284, 10), QStringLiteral("Your picks, in the order of their airing:"));
    // Not made with MakeShowList, which sorts: row n here must stay the pick in m_raw[n], since
    // Delete removes both by the same row.
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    m_list->setGeometry(Du(8, 18, 284, 84));
    m_list->setAccessibleName(QStringLiteral("My picks"));
    MakeText(0, Du(8, 106, 284, 10), QStringLiteral("Viewer window:"));
    m_viewer = new QPlainTextEdit(this);
    SetControlId(m_viewer, ctl::Input);
    m_viewer->setGeometry(Du(8, 118, 284, 52));
    m_viewer->setReadOnly(true);
    m_viewer->setAccessibleName(QStringLiteral("Viewer window"));
    MakePushButton(GuideControl::Delete, Du(8, 176, 54, 14), QStringLiteral("&Delete"));
    auto* ok = MakePushButton(1, Du(178, 176, 54, 14), QStringLiteral("OK"));
    MakePushButton(2, Du(238, 176, 54, 14), QStringLiteral("Cancel"));
    static_cast<QPushButton*>(ok)->setDefault(true);

    const GuidePaths paths = CurrentGuidePaths();
    // The user id is checked first, so the disk is asked for a picks file only when the id is
    // usable.
    m_bFileExists = UsableUserId(paths.userId) && QFile::exists(QString::fromStdString(paths.Picks()));
    if (!m_bFileExists) {
        m_viewer->setPlainText(QStringLiteral("Not Defined"));
    } else {
        QFile file(QString::fromStdString(paths.Picks()));
        if (!file.open(QIODevice::ReadOnly)) {
            ShowMessage(this, QStringLiteral("Read ERROR."), AppName(), MsgIcon::None);
            m_bFileExists = false; // nothing read: OK must not empty the file
        } else {
            const QByteArray bytes = file.readAll();
            m_raw = PicksFileLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            // One item for each raw line, even if stripping leaves it empty, keeps the rows in
            // step. The list shows the text without tilde codes while m_raw keeps them for writing
            // back.
            for (const std::string& line : m_raw) m_list->addItem(FromGuideText(StripTildeCodes(line)));
        }
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowCurrent(); });
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    // Needed for an empty list, where no row change calls it.
    ShowCurrent();
}

void EditPicksDialog::ShowCurrent() {
    const int row = m_list->currentRow();
    // The viewer is cleared only when a picks file was read, so that "Not Defined" stays visible
    // without one.
    if (row >= 0 && row < m_list->count()) m_viewer->setPlainText(m_list->item(row)->text());
    else if (m_bFileExists) m_viewer->clear();
}

std::intptr_t EditPicksDialog::OnCommand(int id, const CmdArg&) {
    switch (id) {
    // Only the copies in memory change here; the file is written on OK, so Cancel brings every
    // deleted pick back.
    case GuideControl::Delete: {
        const int row = m_list->currentRow();
        if (row < 0 || row >= m_list->count()) break;
        m_raw.erase(m_raw.begin() + row);
        {
            // Taking the item moves the current row and would call ShowCurrent in the middle of
            // the removal. The block ends before the new row is set.
            const QSignalBlocker quiet(m_list);
            delete m_list->takeItem(row);
        }
        // The next pick moves up into the deleted row; after the last one the row before is taken.
        // With five picks, deleting row 4 gives min(4, 3) = 3.
        if (m_list->count() > 0) m_list->setCurrentRow(std::min(row, m_list->count() - 1));
        // The row number may not have changed, in which case no signal comes and the viewer would
        // keep the deleted pick's text.
        ShowCurrent();
        break;
    }
    case 1:
        if (!m_bFileExists) {
            // Writes the raw lines with their codes, not the shown text. On failure the dialog
            // stays open with the edits, so the user can try again.
            done(0);
        } else if (WritePickLines(CurrentGuidePaths(), m_raw)) {
            done(1);
        } else {
            ShowMessage(this, QStringLiteral("Your picks could not be saved. Check that the disk is not full and try again."),
                        AppName(), MsgIcon::Warning);
        }
        break;
    case 2: done(0); break;
    default: break;
    }
    return 0;
}

// --- Frame commands ----------------------------------------------------------------------------

int RunFavoriteShows(QWidget* owner) {
    FavoriteShowsDialog dialog(owner);
    return RunModal(&dialog);
}

int RunEditPicks(QWidget* owner) {
    // Returns 1 only after the picks were written; 0 covers Cancel as well as OK when no picks
    // file was read.
    EditPicksDialog dialog(owner);
    return RunModal(&dialog);
}

} // namespace zlvo::guide
