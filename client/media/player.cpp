// The player page: opening photos and sound bites, reading and drawing the picture, playing the sound.
#include "media/player.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/bitmaps.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"
#include "zlv/atomic_file.h"
#if defined(ZLVO_HAS_SCRAPBIN)
#include "scrapbin.h"
#include "ui/command_ids.h"
#endif

namespace zlvo::media {

namespace {
// The largest picture shown; bigger ones are clipped.
constexpr int kMaxPictureWidth = 420;
constexpr int kMaxPictureHeight = 340;
constexpr int kMinFrameWidth = 240;
constexpr int kBorder = 1;
// Row of the page's controls.
constexpr int kControlsY = 380;
constexpr int kControlsHeight = 16;

// The one player page; the pointer turns null by itself when the page is destroyed, so the next
// opening makes a new one.
QPointer<PlayerPage> g_playerPage;
// State of the last picture read. LoadDib sets these three and the destructor of a PictureWindow
// that holds a picture resets them, so an old window must be gone before a new picture is read.
std::vector<std::uint32_t> g_palette;
bool g_bPictureLoaded = false;
bool g_bPaletteIndex = false;

void Warn(const QString& text) { ShowMessage(nullptr, text, Shared().appName, MsgIcon::Warning); }

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromLocal(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QImage ToImage(const zlv::Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* src = bitmap.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width());
        // Format_RGB32 expects 0xFF in the top byte, so it is set here whatever the bitmap holds
        // there.
        for (int x = 0; x < bitmap.Width(); ++x) line[x] = 0xFF000000u | src[x];
    }
    return image;
}

QPushButton* MakeButton(PlayerPage* page, int id, const QString& caption, int x) {
    auto* button = new QPushButton(caption, page);
    SetControlId(button, id);
    button->setGeometry(x, kControlsY, 80, kControlsHeight);
    button->setFont(Shared().hfSmall12Bold);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(pal);
    button->setFocusPolicy(Qt::StrongFocus);
    // The page is the context object, so the connection ends with it. A click and the automatic
    // play in Open both go through SendCommand.
    QObject::connect(button, &QPushButton::clicked, page, [page, id]() { SendCommand(page, id); });
    return button;
}

QLabel* MakeTitle(PlayerPage* page, const QString& title, int x) {
    auto* label = new QLabel(page);
    SetControlId(label, kIdTitle);
    label->setTextFormat(Qt::PlainText);
    label->setText(title);
    label->setGeometry(x, kControlsY, 120, kControlsHeight);
    label->setFont(Shared().hfSmall12Bold);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

// The page, made as a document of the frame when there is none yet.
PlayerPage* PageForOpening() {
    if (g_playerPage) return g_playerPage;
    QMdiArea* area = DocumentArea();
    if (!area) return nullptr;
    // The factory registered for this name sets g_playerPage as well, so RegisterPlayerClasses
    // must have run first.
    auto* page = qobject_cast<PlayerPage*>(CreateWindowOfClass(QStringLiteral("vexaPlayer"), nullptr));
    if (!page) return nullptr;
    QMdiSubWindow* document = area->addSubWindow(page);
    document->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(page, &QWidget::windowTitleChanged, document, &QWidget::setWindowTitle);
    document->setGeometry(0, 0, 638, 480);
    // Shown now so that the page has its size when the picture is centred in it.
    document->show();
    g_playerPage = page;
    return page;
}

bool CanRead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// The steps shared by both openings: `picture` is the file drawn, `opened` the file the user chose.
QWidget* Open(const QString& title, const QString& opened, const QString& picture, bool soundAlways) {
    const bool hadFrame = g_playerPage && FindControl(g_playerPage, kIdPictureFrame);
    PlayerPage* page = PageForOpening();
    if (!page) return nullptr;
    // The old controls go before new ones are made under the same ids. The old picture window's
    // destructor also clears the shared palette state, which would wipe the new picture's if it
    // ran later.
    if (hadFrame) page->ClosePictureFrame();

    auto* frame = qobject_cast<PictureFrame*>(CreateWindowOfClass(QStringLiteral("ZLVOSHOWDIBMAINWINDOW"), page));
    if (!frame) return nullptr;
    SetControlId(frame, kIdPictureFrame);
    // The frame keeps the file the user chose, the picture window the file drawn. For a sound bite
    // they differ, and both playing and adding to the clip library work from the frame's path.
    frame->SetPath(LocalPath(opened));

    MakeButton(page, kCmdClose, QStringLiteral("Close"), 80);
    // A photo gets the Play button only if a sound file with its name can be opened: pics/dog.bmp
    // looks for pics/dog.wav. A sound bite gets the button without a test.
    const bool sound =
        soundAlways || CanRead(FromLocal(CompanionPath(LocalPath(opened), "wav")));
    if (sound) MakeButton(page, kCmdPlay, QStringLiteral("&Play >>"), 180);
    // Without the Play button the title moves left into its place, from x = 280 to 180.
    MakeTitle(page, title, sound ? 280 : 180);

    auto* window = qobject_cast<PictureWindow*>(CreateWindowOfClass(QStringLiteral("ZLVOSHOWDIBWINDOW"), frame));
    if (!window) return page;
    window->Data().szPath = LocalPath(picture);
    // An empty picture window of the smallest frame size until a picture is read.
    window->setGeometry(kBorder, kBorder, kMinFrameWidth - 2 * kBorder, 180);
    frame->resize(kMinFrameWidth + 2 * kBorder, 180 + 2 * kBorder);
    // In a page of 638 by 480 the 242 by 182 frame lands at 198, 129. LoadDib places it again once
    // it has a picture; this position remains if the file can't be opened or its header is
    // refused.
    frame->move((page->width() - frame->width()) / 2, (page->height() - frame->height()) / 2 - 20);
    {
        WaitCursor wait;
        // A false result does not stop the opening: LoadDib has already told the user, and the
        // page stays open with an empty or partly filled picture.
        LoadDib(window, picture);
    }
    // Widgets added to a page already on screen stay hidden until shown, and a new page was shown
    // in PageForOpening.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) control->show();
    window->show();
    // Opening starts the sound at once, for a photo with a companion as well.
    if (sound) SendCommand(page, kCmdPlay);
    // Once added to the MDI area the page has its QMdiSubWindow as parent; a page made by other
    // means may have another parent, hence the cast before activating.
    if (QWidget* document = page->parentWidget()) {
        document->show();
        document->raise();
        if (QMdiArea* area = DocumentArea())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(document)) area->setActiveSubWindow(sub);
    }
    return page;
}

// The title the file carries for the clip library, else its name.
QString FileTitle(const QString& path) {
    std::string contents;
    zlv::ReadWholeFile(LocalPath(path), contents);
    // ClipTitle answers with a single space when there is no title; trimming makes that empty,
    // which leads to the file name.
    const QString title =
        QString::fromLatin1(ClipTitle(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size())).trimmed();
    return title.isEmpty() ? QFileInfo(path).fileName() : title;
}

// Frame commands OpenSoundBite and OpenPhoto: the file named by the command's text, else one the user picks.
std::intptr_t OpenFromFrame(int id, const CmdArg& arg) {
    QString path = arg.text && *arg.text ? QFile::decodeName(arg.text) : QString();
    if (path.isEmpty()) path = ChooseFile(MainFrame(), id);
    if (path.isEmpty()) return 0;
    const QString title = FileTitle(path);
    QWidget* page = id == cmd::OpenSoundBite ? OpenSoundBite(title, path) : OpenPhoto(title, path);
    if (page) page->setWindowTitle(title);
    return page ? 1 : 0;
}

// Frame commands AddSoundBiteToClips and AddPictureToClips: the active document's shown file into the clip library.
std::intptr_t AddToClipLibrary(const CmdArg&) {
    QMdiArea* area = DocumentArea();
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    const QString path = active ? PictureFramePath(active->widget()) : QString();
    if (path.isEmpty()) return 0;
#if defined(ZLVO_HAS_SCRAPBIN)
    std::string contents;
    zlv::ReadWholeFile(LocalPath(path), contents);
    // Unlike in FileTitle, an absent title is passed on as the single space, not replaced by the
    // file name.
    const std::string title =
        ClipTitle(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
    return _SCRAPBINSAVEAS(MainFrame(), LocalPath(path).c_str(), title.c_str());
#else
    return 0;
#endif
}
} // namespace

// --- Player page ---------------------------------------------------------------------------------

PlayerPage::PlayerPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("vexaPlayer"));
    setFocusPolicy(Qt::StrongFocus);
    resize(638, 480);
}

PlayerPage::~PlayerPage() = default;

void PlayerPage::ClosePictureFrame() {
    // Deleting a widget takes it out of its parent, so the loop reaches the next one with the same
    // id and ends at null. The deletion is immediate, so this must not run from within a click of
    // one of these buttons.
    for (int id : {kIdPictureFrame, kCmdClose, kCmdPlay, kIdTitle})
        while (QWidget* control = FindControl(this, id)) delete control;
}

std::intptr_t PlayerPage::OnCommand(int id, const CmdArg&) {
    switch (id) {
    // `this` is the context, so the queued call is dropped if the page goes first. Inside the MDI
    // area it is the document window that closes, and its delete-on-close flag takes the page with
    // it.
    case kCmdClose:
        // A close request, after the button's own click has finished.
        QMetaObject::invokeMethod(
            this, [this]() { (parentWidget() ? parentWidget() : this)->close(); }, Qt::QueuedConnection);
        return 0;
    case kCmdPlay: {
        const auto* frame = qobject_cast<const PictureFrame*>(FindControl(this, kIdPictureFrame));
        if (!frame || frame->Path().empty()) return 0;
        // A sound bite the user opened plays itself, whatever dots its name holds.
        const std::string& path = frame->Path();
        // my.song.wav is played as it is, where CompanionPath would give my.wav; photo.bmp leads
        // to photo.wav. The length test keeps the subtraction from wrapping on short paths.
        const bool isSound = path.size() > 4 && QByteArray::fromStdString(path.substr(path.size() - 4)).toLower() == ".wav";
        PlaySound(FromLocal(isSound ? path : CompanionPath(path, "wav")));
        return 0;
    }
    default: return 0;
    }
}

void PlayerPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, kBmpPlayerBackground, 0, 0);
}

void PlayerPage::focusInEvent(QFocusEvent* event) {
    // The picture's palette is realised again here; a true-colour screen draws without one.
    QWidget::focusInEvent(event);
    update();
}

// --- Picture frame and picture window ------------------------------------------------------------

PictureFrame::PictureFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kBorder);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

std::intptr_t PictureFrame::OnCommand(int, const CmdArg&) { return 0; }

PictureWindow::PictureWindow(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kBorder);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

PictureWindow::~PictureWindow() {
    if (!m_block.picture.isNull()) {
        g_palette.clear();
        g_bPictureLoaded = false;
        g_bPaletteIndex = false;
    }
}

std::intptr_t PictureWindow::OnCommand(int, const CmdArg&) { return 0; }

void PictureWindow::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (m_block.picture.isNull()) return;
    QPainter painter(this);
    // contentsRect leaves out the one-pixel border, so the picture starts at 1, 1 and can't paint
    // over the frame line.
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.drawImage(inside.topLeft(), m_block.picture);
}

// --- Reading a picture ---------------------------------------------------------------------------

bool LoadDib(PictureWindow* window, const QString& path) {
    if (!window) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("Can't open file '%1'").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    DibInfo info;
    if (!ReadDibHeader(data, size, info)) {
        Warn(QStringLiteral("%1 is not a Legitimate DIB File!").arg(path));
        return false;
    }
    PictureWindow::Block& block = window->Data();
    block.header = info;
    block.palette = DibPalette(info);
    if (block.palette.empty()) {
        Warn(QStringLiteral("CreatePalette() Failed"));
        return false;
    }
    zlv::Bitmap pixels;
    // Only the part the window can show is kept.
    const bool complete = DecodeDibPixels(data, size, info, pixels, kMaxPictureWidth, kMaxPictureHeight);
    block.picture = ToImage(pixels);
    g_palette = block.palette;
    // True for pictures of up to 8 bits per pixel, which have a colour table; deeper ones use the
    // fixed 256-entry palette from DibPalette.
    g_bPaletteIndex = info.nColours > 0;
    g_bPictureLoaded = true;

    // The window fits the picture up to the largest size; the frame fits the window, at least 240
    // wide, centred in the page 20 pixels above the middle.
    const int width = std::min(info.nWidth, kMaxPictureWidth) + 2 * kBorder;
    const int height = std::min(info.nHeight, kMaxPictureHeight) + 2 * kBorder;
    // A 100 by 50 picture gives a window of 102 by 52 and a frame of 240 by 54, with the window at
    // x = (240 - 102) / 2 = 69. A 1000 by 1000 one is cut to 422 by 342 in a frame of 424 by 344.
    const int frameWidth = std::max(width + 2 * kBorder, kMinFrameWidth);
    const int frameHeight = height + 2 * kBorder;
    window->setGeometry((frameWidth - width) / 2, kBorder, width, height);
    if (QWidget* frame = window->parentWidget()) {
        frame->resize(frameWidth, frameHeight);
        if (QWidget* page = frame->parentWidget())
            frame->move((page->width() - frameWidth) / 2, (page->height() - frameHeight) / 2 - 20);
    }
    window->update();
    // The part that was read stays in the window and the shared state says loaded, even though the
    // result is false.
    if (!complete) {
        Warn(QStringLiteral("Could not draw DIB scans!"));
        return false;
    }
    return true;
}

// --- Opening -------------------------------------------------------------------------------------

QWidget* OpenPhoto(const QString& title, const QString& path) { return Open(title, path, path, false); }

QWidget* OpenSoundBite(const QString& title, const QString& path) {
    const QString picture = FromLocal(CompanionPath(LocalPath(path), "bmp"));
    // default.bmp is a relative name, so it is looked up in the current directory; the sound file
    // stays the opened path either way.
    return Open(title, path, CanRead(picture) ? picture : QStringLiteral("default.bmp"), true);
}

PlayerPage* ThePlayerPage() { return g_playerPage; }

QString PictureFramePath(const QWidget* document) {
    if (!document) return {};
    const auto* frame = qobject_cast<const PictureFrame*>(FindControl(document, kIdPictureFrame));
    return frame ? FromLocal(frame->Path()) : QString();
}

bool PictureLoaded() { return g_bPictureLoaded; }
bool PaletteIndexed() { return g_bPaletteIndex; }

// --- Registration --------------------------------------------------------------------------------

bool RegisterPlayerClasses() {
    bool ok = true;
    const auto add = [&ok](const char* name, ClassBackground background, WindowFactory factory) {
        const QString className = QString::fromLatin1(name);
        // A name already registered is left as it is and counts as success. The registration
        // stands before `&& ok`, so an earlier failure does not keep later classes from being
        // tried.
        if (!IsWindowClassRegistered(className)) ok = RegisterWindowClass({className, background, std::move(factory)}) && ok;
    };
    add("vexaPlayer", ClassBackground::Black, [](QWidget* parent, const CmdArg&) -> QWidget* {
        auto* page = new PlayerPage(parent);
        // A page the routing makes is the one player page too.
        if (!g_playerPage) g_playerPage = page;
        return page;
    });
    add("ZLVOSHOWDIBMAINWINDOW", ClassBackground::None,
        [](QWidget* parent, const CmdArg&) -> QWidget* { return new PictureFrame(parent); });
    add("ZLVOSHOWDIBWINDOW", ClassBackground::None,
        [](QWidget* parent, const CmdArg&) -> QWidget* { return new PictureWindow(parent); });
    return ok;
}

void RegisterPlayerFrameCommands() {
    RegisterFrameCommand(cmd::OpenSoundBite, [](const CmdArg& arg) { return OpenFromFrame(cmd::OpenSoundBite, arg); });
    RegisterFrameCommand(cmd::OpenPhoto, [](const CmdArg& arg) { return OpenFromFrame(cmd::OpenPhoto, arg); });
    // A handler already in place for these two commands is kept; the open commands above are
    // registered without that test.
    for (int id : {cmd::AddSoundBiteToClips, cmd::AddPictureToClips})
        if (!HasFrameCommand(id)) RegisterFrameCommand(id, AddToClipLibrary);
}

} // namespace zlvo::media
