// The record viewer window: the record's text block, its commands, the header strip and buttons.
#include "viewer/viewer_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QWheelEvent>
#include <cstring>

#include "pages/page_base.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"
#include "vidparse.h"
#include "viewer/print_record.h"
#include "viewer/record_file.h"
#include "viewer/viewer.h"
#include "zlv/atomic_file.h"

namespace zlvo::viewer {

namespace {

// Shared by all viewers and empty until SetGuideAdder is called; AddToGuide then shows the
// under-construction dialog instead.
GuideAdder g_guideAdder;

// The pictures of one section's header. The numbers in normal and pressed get 1105 added before
// use, while nRightArt and nLeftArt are bitmap numbers as they stand. nDepartment picks the layout
// that places the buttons.
struct SectionArt {
    int nSection;
    std::array<int, 5> normal;
    std::array<int, 5> pressed;
    int nRightArt;
    int nLeftArt;
    int nDepartment;
};
// The second to fourth buttons have two pictures each. Buttons before the section's own take the
// lower number (350, 354, 358), the section's own and later ones the higher (352, 356, 360). In
// the third row, for example, the second and third buttons use 350 and 354 and the fourth uses
// 360. A pressed number is the normal one plus 1.
const SectionArt kSections[] = {
    {code::ListingsArea, {346, 352, 356, 360, 364}, {347, 353, 357, 361, 365}, 1439, 1440, 1},
    {code::DepartmentsArea, {346, 350, 356, 360, 364}, {347, 351, 357, 361, 365}, 1441, 1442, 2},
    {code::ChatAndMailArea, {346, 350, 354, 360, 364}, {347, 351, 355, 361, 365}, 1443, 1444, 3},
    {code::FunAndGamesArea, {346, 350, 354, 358, 364}, {347, 351, 355, 359, 365}, 1445, 1446, 4},
};
// Returns null for a code outside the table, such as the offline one. SetHeader then makes no
// buttons and paintEvent draws no section art.
const SectionArt* FindSection(int section) {
    for (const SectionArt& s : kSections)
        if (s.nSection == section) return &s;
    return nullptr;
}
// Indexed by the button's distance from CoverTab. The first entry stays empty because the cover
// button sends a frame command and no request.
const char* const kHeaderCommands[5] = {"", "submenu00-1", "submenu01-2", "submenu02-3", "submenu03-4"};

void Warn(QWidget* owner, const char* text) {
    ShowMessage(owner, QString::fromLatin1(text), Shared().appName, MsgIcon::Warning);
}

// The locked text of a block, unlocked again when it goes out of scope.
class LockedText final {
public:
    // When the lock fails the text is null, and the destructor then leaves out the unlock so that
    // locks and unlocks stay paired.
    explicit LockedText(zlv::GlobalHandle block)
        : m_block(block), m_text(static_cast<char*>(zlv::GlobalLock(block))) {}
    ~LockedText() {
        if (m_text) zlv::GlobalUnlock(m_block);
    }
    // A copy would unlock the same block a second time.
    LockedText(const LockedText&) = delete;
    LockedText& operator=(const LockedText&) = delete;
    char* get() const { return m_text; }

private:
    zlv::GlobalHandle m_block;
    char* m_text;
};

// Replaces the block's content by `text` and makes the block exactly its length plus one.
bool StoreText(zlv::GlobalHandle block, std::string_view text) {
    // The block is resized before the copy, so the text must not point into the block itself.
    // Finish passes a string of its own for this reason.
    if (!zlv::GlobalReAlloc(block, text.size() + 1)) return false;
    LockedText locked(block);
    if (!locked.get()) return false;
    std::memcpy(locked.get(), text.data(), text.size());
    locked.get()[text.size()] = '\0';
    return true;
}

} // namespace

// Passing nullptr leaves an empty function, after which HasGuideAdder returns false.
void SetGuideAdder(GuideAdder adder) { g_guideAdder = std::move(adder); }
bool HasGuideAdder() { return static_cast<bool>(g_guideAdder); }

// Takes over the text block, which the destructor frees. The bar is created before the pane
// because the two overlap and Qt stacks later children on top. The title "ZLVO Item" also serves
// as a mark that no title was set yet: LoadFile and SetTitleFromText compare against it.
ViewerWindow::ViewerWindow(zlv::GlobalHandle textBlock, QWidget* parent) : QWidget(parent) {
    m_record.hText = textBlock;
    setWindowTitle(QStringLiteral("ZLVO Item"));
    m_bar = new ButtonBar(this);
    m_pane = new TextPane(this);
    setFocusProxy(m_pane); // the scrolling keys reach the pane
    // The section is fixed here, before SetHeader looks it up; a later change of page does not
    // alter an open viewer.
    m_record.nSection = routing::Routing().nPageCode;
    SetHeader();
    resize(630, 450);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed by hand to give the pane its size and the record its page height at once.
    PlaceChildren();
}

ViewerWindow::~ViewerWindow() {
    if (m_record.hText) zlv::GlobalFree(m_record.hText);
}

// An empty string can mean an empty record or a block that could not be locked. Callers that must
// tell them apart lock the block again, as SaveRecordAs and AddToGuide do.
std::string ViewerWindow::Text() const {
    std::string text;
    CopyText(text);
    return text;
}

bool ViewerWindow::CopyText(std::string& text) const {
    LockedText locked(m_record.hText);
    text.clear();
    if (!locked.get()) return false;
    const std::size_t size = zlv::GlobalSize(m_record.hText);
    // The text ends at its NUL, which may come well before the end of the block while streaming.
    // The block's size is the limit should no NUL be found.
    text.assign(locked.get(), strnlen(locked.get(), size));
    return true;
}

void ViewerWindow::SetTitleFromText(const QString& title) {
    // A title from the text replaces the default or an earlier title from the text. A caption or a
    // file name stays.
    if (title.isEmpty() || (windowTitle() != QLatin1String("ZLVO Item") && windowTitle() != m_textTitle)) return;
    m_textTitle = title;
    SetTitle(title);
}

void ViewerWindow::SetTitle(const QString& title) {
    // paintEvent calls this at each paint of a record with a caption, so an unchanged title ends
    // here.
    if (title == windowTitle()) return;
    setWindowTitle(title);
    if (auto* doc = qobject_cast<QMdiSubWindow*>(parentWidget())) doc->setWindowTitle(title);
}

// --- Header strip ---------------------------------------------------------------------------------

void ViewerWindow::SetHeader() {
    const SectionArt* art = FindSection(m_record.nSection);
    // Without a section the entries of m_header stay null, which DropHeaderButtons can handle.
    if (!art) return;
    m_record.anHeader = art->normal;
    m_record.anHeaderPressed = art->pressed;
    const pages::DepartmentLayout& layout = pages::DepartmentOf(art->nDepartment);
    const int rightColumn = pages::RightColumn();
    // In a Qt button text "&&" stands for one visible ampersand; a single one would mark a
    // shortcut key.
    static const char* const kCaptions[5] = {"Cover", "Listings", "Departments", "Chat && Mail", "Fun && Games"};
    for (int k = 0; k < 5; ++k) {
        auto* button = new PictureButton(ViewerControl::CoverTab + k, art->normal[static_cast<std::size_t>(k)] + 1105,
                                         art->pressed[static_cast<std::size_t>(k)] + 1105,
                                         QString::fromLatin1(kCaptions[k]), this);
        const pages::TabPlace& place = layout.tabPlaces[static_cast<std::size_t>(k)];
        // A place is measured from the left edge or from the right column, depending on fromRight.
        button->move((place.fromRight ? rightColumn : 0) + place.x, place.y);
        connect(button, &QAbstractButton::clicked, this, [this, k]() { HeaderButton(ViewerControl::CoverTab + k); });
        m_header[static_cast<std::size_t>(k)] = button;
    }
}

void ViewerWindow::DropHeaderButtons() {
    // Besides removing the buttons, the offline code makes FindSection return null, so the next
    // paint leaves out the section's art too.
    m_record.nSection = code::OfflineArea;
    for (QPointer<PictureButton>& button : m_header) {
        // Deleted at once and not through the event queue, so a lookup right after the call finds
        // no button. A second call deletes null pointers, which does nothing.
        delete button.data();
        button = nullptr;
    }
    update();
}

void ViewerWindow::HeaderButton(int id) {
    using ViewerControl::CoverTab;
    if (id == CoverTab) {
        SendCommand(MainFrame(), cmd::FocusCover);
        return;
    }
    // The range check keeps the index within kHeaderCommands. CoverTab + 2, for example, gives
    // index 2 and sends "submenu01-2".
    if (id > CoverTab && id <= CoverTab + 4)
        SendRequest(ReqGotoService, KeywordServiceCommand, kHeaderCommands[id - CoverTab]);
}

void ViewerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The common strip is drawn first, so the section's art lies over it where they meet.
    DrawLibraryBitmap(painter, 1447, 20, 0);
    if (const SectionArt* art = FindSection(m_record.nSection)) {
        // Aligned to end at x = 632 whatever the window's width: a picture 100 wide starts at 532.
        DrawLibraryBitmap(painter, art->nRightArt, 632 - LibraryBitmapWidth(art->nRightArt), 0);
        DrawLibraryBitmap(painter, art->nLeftArt, 0, 0);
    }
}

void ViewerWindow::PlaceChildren() {
    const int w = width(), h = height();
    // Bar and pane share their top left corner. At 630 by 450 the bar is 568 by 400 and the pane
    // 548 by 350, so the bar shows as a strip 20 wide on the right and 50 high below. In a very
    // small window the sizes stop at 0.
    m_bar->setGeometry(28, 8, std::max(0, w - 62), std::max(0, h - 50));
    m_pane->setGeometry(28, 8, std::max(0, w - 82), std::max(0, h - 100));
    m_record.nPageHeight = m_pane->height();
}

void ViewerWindow::resizeEvent(QResizeEvent*) { PlaceChildren(); }

// Turning the wheel over the frame or the header scrolls the record as well; the pane accepts the
// event, which ends its journey.
void ViewerWindow::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(m_pane, event); }

// While the viewer is the active document the viewer menu is installed, the main menu otherwise.
bool ViewerWindow::event(QEvent* event) {
    // addSubWindow gives the viewer its document as parent after construction, so this event is
    // the first moment at which the document can be watched.
    if (event->type() == QEvent::ParentChange) WatchDocument();
    return QWidget::event(event);
}

void ViewerWindow::WatchDocument() {
    auto* doc = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Returns without setting the flag while there is no document, so a later parent gets another
    // try. Once set, the flag keeps the menu from being tied to the viewer twice.
    if (!doc || m_bWatching) return;
    m_bWatching = true;
    InstallMenuWhileActive(doc, this, MenuKind::View);
}

// --- Commands --------------------------------------------------------------------------------------

std::intptr_t ViewerWindow::OnCommand(int id, const CmdArg& arg) {
    // Menu commands and button numbers meet here, so both ways of asking run the same code. The
    // result matters to some senders: ViewerOfferToSave returns 1 when closing may go on, and the
    // end-of-call hook tests for it.
    switch (id) {
    case cmd::ViewerOpenFile:
        if (arg.text) LoadFile(arg.text);
        return 0;
    case cmd::ViewerPrint:
    case ViewerControl::PrintButton: return PrintRecord(this);
    case cmd::ViewerCopy: return CopyRecordToClipboard(this);
    case cmd::ViewerPreview: PreviewRecord(this); return 0;
    case cmd::ViewerSavePdf: return SaveRecordAsPdf(this);
    case cmd::ViewerSaveAs:
    case ViewerControl::SaveButton: return SaveRecordAs() ? 1 : 0;
    case cmd::ViewerClose:
        // The close is queued because the command can come from a button inside this window, which
        // must not be destroyed while its click is still being handled.
        if (QWidget* doc = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QMetaObject::invokeMethod(doc, &QWidget::close, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return 0;
    case cmd::ViewerFinish:
    case cmd::ViewerRecordComplete: Finish(); return 0;
    // The pane shows the chunk and calls back to AppendText to store it, so text and display are
    // filled by one command.
    case cmd::ViewerRecordText: return SendCommandText(m_pane, cmd::ViewerPaneText, arg.text);
    case cmd::ViewerOfferToSave: return OfferToSave() ? 1 : 0;
    case cmd::ViewerAddToGuide: AddToGuide(); return 0;
    case ViewerControl::CoverTab:
    case ViewerControl::CoverTab + 1:
    case ViewerControl::CoverTab + 2:
    case ViewerControl::CoverTab + 3:
    case ViewerControl::CoverTab + 4: HeaderButton(id); return 0;
    default: return 0;
    }
}

bool ViewerWindow::AppendText(const char* chunk, std::size_t length) {
    ViewerRecord& r = m_record;
    // Once the limit is reached the room is 0 and further chunks are dropped without an error.
    const std::size_t room = kMaxRecordBytes > r.nStreamPos ? kMaxRecordBytes - r.nStreamPos : 0;
    length = std::min(length, room);
    // Grows to at least double, so a long stream needs few moves. A block of 24,000 bytes that
    // needs 24,001 asks for 48,000, capped at kMaxRecordBytes + 1.
    if (r.nStreamPos + length + 1 > zlv::GlobalSize(r.hText))
        zlv::GlobalReAlloc(r.hText, std::min(kMaxRecordBytes + 1, std::max<std::size_t>(r.nStreamPos + length + 1,
                                                                                    2 * zlv::GlobalSize(r.hText))));
    LockedText locked(r.hText);
    if (!locked.get()) return false;
    // The size is read again because the enlargement may have failed; the chunk is then cut to
    // what fits in front of the NUL.
    const std::size_t size = zlv::GlobalSize(r.hText);
    if (r.nStreamPos + 1 > size) return true;
    length = std::min(length, size - 1 - r.nStreamPos);
    std::memcpy(locked.get() + r.nStreamPos, chunk, length);
    r.nStreamPos += length;
    // The text is terminated after each chunk, so Text() can be called in mid-stream. The next
    // chunk overwrites this NUL.
    locked.get()[r.nStreamPos] = '\0';
    return true;
}

// Host status StatusRecordComplete: the streamed lines become one stream with "~~" line breaks.
void ViewerWindow::Finish() {
    // Text() returns a copy, so the block can be resized while the joined text is stored in it. On
    // failure the record stays in its streaming state.
    const std::string joined = JoinRecordLines(Text());
    if (!StoreText(m_record.hText, joined)) {
        Warn(this, "Memory allocation error!");
        return;
    }
    // The next chunk from the host starts at the beginning of the block and so replaces this
    // record.
    m_record.nStreamPos = 0;
    m_record.bFormatted = true;
    // Makes the next paint count the lines and, without a caption, take a title from the text.
    m_record.bRecount = true;
    m_record.bUnsaved = false;
    m_record.nTopLine = m_record.nPrevTopLine = 0;
    m_pane->ClearStreamedLines();
    m_pane->update();
}

void ViewerWindow::LoadFile(const char* path) {
    // The state changes before the file is read, so after a read error the pane paints as a
    // formatted record whatever part arrived.
    m_record.bFormatted = true;
    m_record.bRecount = true;
    m_record.szPath = path;
    m_record.nTopLine = m_record.nPrevTopLine = 0;
    m_pane->ClearStreamedLines();
    const QString name = QFile::decodeName(path);
    QFile file(name);
    const bool opened = file.open(QIODevice::ReadOnly);
    const qint64 size = opened ? file.size() : 0;
    // A longer file is read up to the limit and then reported as a read error below.
    const std::size_t length = static_cast<std::size_t>(std::min<qint64>(size, kMaxRecordBytes));
    if (!zlv::GlobalReAlloc(m_record.hText, length + 1)) {
        Warn(this, "Memory allocation error!");
        return;
    }
    {
        LockedText locked(m_record.hText);
        if (!locked.get()) {
            Warn(this, "Memory allocation error!");
            return;
        }
        std::memset(locked.get(), 0, length + 1);
        qint64 read = 0;
        // One read may return less than asked for, so it is repeated until the length is reached,
        // the file ends or an error occurs.
        while (opened && read < static_cast<qint64>(length)) {
            const qint64 n = file.read(locked.get() + read, static_cast<qint64>(length) - read);
            if (n <= 0) break;
            read += n;
        }
        locked.get()[read] = '\0';
        if (!opened || read < static_cast<qint64>(length) || size > static_cast<qint64>(kMaxRecordBytes)) {
            m_pane->update();
            ShowMessage(this, QStringLiteral("Read ERROR."), Shared().appName, MsgIcon::None);
            return;
        }
    }
    if (windowTitle() == QLatin1String("ZLVO Item")) SetTitle(QFileInfo(name).fileName());
    m_pane->update();
}

bool ViewerWindow::SaveRecordAs() {
    const QString name = QString::fromStdString(DefaultRecordName(windowTitle().toLatin1().toStdString()));
    // The working directory is put back after the dialog, whichever way it ended, so relative
    // paths keep their meaning.
    const QString startDir = QDir::currentPath();
    QFileDialog dialog(this, QString(), ClipDirectory(), QStringLiteral("Viewer Files (*.VUR)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("vur"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's question before overwriting an existing file stays switched on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(name);
    const int result = RunModal(&dialog);
    QDir::setCurrent(startDir);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString chosen = dialog.selectedFiles().first();
    const std::string text = Text();
    // Text() is also empty when the lock fails, and saving that would write an empty file; the
    // second lock tells the two apart.
    if (!LockedText(m_record.hText).get()) {
        Warn(this, "Memory allocation error!");
        return false;
    }
    const std::string path = QFile::encodeName(chosen).toStdString();
    if (!zlv::WriteFileAtomic(path, text)) {
        Warn(this, "Could not write file");
        return false;
    }
    // Reached after a successful write, so a cancelled or failed save leaves both the mark and the
    // old path.
    m_record.bUnsaved = false;
    m_record.szPath = path;
    return true;
}

void ViewerWindow::AddToGuide() {
    const std::string text = Text();
    if (!LockedText(m_record.hText).get()) {
        Warn(this, "Memory allocation error!");
        return;
    }
    if (!g_guideAdder) {
        RunInfoDialog(InfoDialog::UnderConstruction, QString(), this);
        return;
    }
    // The pointer belongs to the local copy, so the adder may use it during the call but must not
    // keep it.
    if (!g_guideAdder(text.c_str()))
        ShowMessage(this, QString::fromLatin1(kNotAListing), Shared().appName, MsgIcon::Information);
}

// With unsaved changes the title is the question; true when the viewer may close. Nothing marks a
// record unsaved yet, so the question is not asked today.
bool ViewerWindow::OfferToSave() {
    if (!m_record.bUnsaved) return true;
    // Either answer, and a cancelled save dialog too, ends with true, so closing goes on.
    if (ShowMessage(this, windowTitle(), QStringLiteral("Save Record?"), MsgIcon::Question, MsgButtons::YesNo) == kIdYes)
        OnCommand(cmd::ViewerSaveAs, {});
    return true;
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    // During a print job the close is refused but remembered; EndPrintJob asks for it again. A
    // document window that is closing asks the viewer first, so it stays open as well.
    if (m_bPrinting) {
        m_bCloseAfterJob = true;
        event->ignore();
        return;
    }
    OfferToSave();
    event->accept();
}

// Has to be paired with EndPrintJob, or the viewer refuses to close from then on. A close
// remembered from an earlier job is forgotten.
void ViewerWindow::BeginPrintJob() {
    m_bPrinting = true;
    m_bCloseAfterJob = false;
}

void ViewerWindow::EndPrintJob() {
    // Cleared before the close is posted, since closeEvent would otherwise refuse it again.
    m_bPrinting = false;
    if (!m_bCloseAfterJob) return;
    m_bCloseAfterJob = false;
    QWidget* doc = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Queued, so the caller that has just ended its job can return before the viewer is deleted.
    QMetaObject::invokeMethod(doc ? doc : this, &QWidget::close, Qt::QueuedConnection);
}

// --- Registration ------------------------------------------------------------------------------------

bool RegisterViewerClasses() {
    const QString name = QStringLiteral("vexaViewerClass");
    // A second call ends here, before the hooks are chained again; otherwise each end of call
    // would run the viewers' part twice.
    if (IsWindowClassRegistered(name)) return true;
    const bool ok = RegisterWindowClass({name, ClassBackground::Black, [](QWidget* parent, const CmdArg&) -> QWidget* {
                                             // The block is allocated before the window exists, so
                                             // a failure returns null with nothing to undo. On
                                             // success the window owns the block.
                                             const zlv::GlobalHandle block = zlv::GlobalAlloc(kInitialBlockBytes);
                                             if (!block) {
                                                 Warn(parent, "Viewer is out of memory.");
                                                 return nullptr;
                                             }
                                             return new ViewerWindow(block, parent);
                                         }});
    // The end of a call: every viewer is asked (and closed); offline, the header buttons go.
    auto viewers = []() {
        // A list of its own, so closing documents while the caller walks through it does not
        // disturb the loop. Without a document area it is empty.
        QList<ViewerWindow*> list;
        if (QMdiArea* area = DocumentArea())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (auto* v = qobject_cast<ViewerWindow*>(sub->widget())) list.append(v);
        return list;
    };
    ShellHooks& hooks = Shell();
    // The hook already installed is kept and called first, so other areas' end-of-call work still
    // runs.
    auto previousClose = hooks.closeViewers;
    hooks.closeViewers = [previousClose, viewers]() {
        if (previousClose) previousClose();
        // Closing the document reaches the viewer's closeEvent, so a viewer that is printing stays
        // open until its job ends.
        for (ViewerWindow* v : viewers())
            if (SendCommand(v, cmd::ViewerOfferToSave) != 0)
                if (auto* doc = qobject_cast<QMdiSubWindow*>(v->parentWidget())) doc->close();
    };
    auto previousOffline = hooks.wentOffline;
    hooks.wentOffline = [previousOffline, viewers]() {
        if (previousOffline) previousOffline();
        for (ViewerWindow* v : viewers()) v->DropHeaderButtons();
    };
    return ok;
}

} // namespace zlvo::viewer
