// The frame window: document area, menus, timer, closing rules, shell commands and the connection
// state machine.
#include "app/frame.h"
#include "app/zoom.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPainter>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "app/startup.h"
#include "routing/callbacks.h"
#include "routing/local_actions.h"
#include "routing/session_start.h"
#include "session/companion_programs.h"
#include "session/dialing_box.h"
#include "session/dialogs.h"
#include "session/host_prompt.h"
#include "session/signon.h"
#include "session/splash.h"
#include "session/sysmessage.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/roedit.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/text_util.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"
#include "vidparse.h"
#include "zlv/global_memory.h"
#if defined(ZLVO_HAS_QUEST)
#include "quest.h"
#endif
#if defined(ZLVO_HAS_SCRAPBIN)
#include "scrapbin.h"
#endif

namespace zlvo {

using namespace conn;

namespace {
// These are positions in the kinds table of FrameWindow::Message, so the two must keep the same
// order.
enum { kIconInfo = 0, kIconError = 1, kIconQuestion = 2, kIconWarning = 3 };

// The keys a desktop user tries, each giving a frame command from any of the program's windows.
struct DesktopKey {
    QKeySequence::StandardKey key;
    int command;
};
const DesktopKey kDesktopKeys[] = {
    {QKeySequence::HelpContents, cmd::Help}, // F1: Help
    {QKeySequence::Quit, cmd::Exit},         // Ctrl+Q: Exit
    {QKeySequence::Open, cmd::OpenRecord},         // Ctrl+O: Open Record
    {QKeySequence::Print, cmd::PrintActive},        // Ctrl+P: Print the active document
};

// Gives the key as menu text. Qt draws what follows a tab in the shortcut column without binding
// the key. The binding is made once, in the frame's constructor; set on the items as well, the
// same key would be claimed by several actions, since three menu sets are built.
QString KeyTextOf(int command) {
    for (const DesktopKey& k : kDesktopKeys)
        if (k.command == command)
            return QLatin1Char('\t') + QKeySequence(k.key).toString(QKeySequence::NativeText);
    return {};
}

// The command id of the window list's first document entry.
constexpr int kFirstDocumentId = 5000;

// The frame's place, size and state, as Qt saves them (base64).
constexpr const char* kFrameGeometryKey = "FrameGeometry";

// Commands whose windows come from other areas: under construction until an area handles them.
const int kLaterWindows[] = {cmd::OpenRecord,    cmd::OpenSoundBite, cmd::OpenPhoto,        cmd::MailManager,
                             cmd::BetaSurvey,    cmd::ClipLibrary,   cmd::MyGuideDialog,    cmd::MyGridDialog,
                             cmd::OpenMyGuide,   cmd::EditMyPicks,   cmd::AddRecordToClips, cmd::AddSoundBiteToClips,
                             cmd::AddPictureToClips};

// OnCommand asks this after its own switch, so a command that the switch has answered does not get
// here.
bool IsLaterWindow(int id) {
    for (int later : kLaterWindows)
        if (later == id) return true;
    return false;
}

// The classes MINSERVICEPROC minimises.
const char* const kServiceClasses[] = {
    "vexaHitlistClass", "vexaTVHitlistClass", "vexaGuideClass", "vexaSearchClass", "vexaMessageClass",
    "vexaMailWriteClass", "vexaGuide1ChatClass", "vexaGuideMailClass", "vexaGroupChatClass",
    "vexaGroupChatRoomsClass", "vexaMailClass", "vexaMailProfileClass", "vexaForumListClass", "vexaChatEditClass"};
} // namespace

// --- Document area -------------------------------------------------------------------------------

DocumentAreaWidget::DocumentAreaWidget(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("MDICLIENT"));
    // A closed document gives way to the one active before it (a record to the page it came from).
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

void DocumentAreaWidget::SetShowLogo(bool show) {
    m_bShowLogo = show;
    // QMdiArea scrolls, so its picture is on the viewport; updating the widget itself would not
    // repaint the logo.
    viewport()->update();
}

void DocumentAreaWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QImage tile = LibraryImage(kBmpTile);
    const QRect area = viewport()->rect();
    // A tile without a size, as when the bitmap did not load, must skip the loops: a step of 0
    // would keep them running for ever. With a tile 100 wide, an area of 250 is covered from x =
    // 0, 100 and 200.
    if (tile.width() > 0 && tile.height() > 0) {
        for (int y = 0; y < area.height(); y += tile.height())
            for (int x = 0; x < area.width(); x += tile.width()) painter.drawImage(x, y, tile);
    }
    // Drawn after the tiles, which would otherwise cover it.
    if (m_bShowLogo) DrawLibraryBitmap(painter, kBmpLogo, 0, 0);
}

// --- Frame ---------------------------------------------------------------------------------------

FrameWindow::FrameWindow(ConnectionServices& services, QWidget* parent)
    : QMainWindow(parent), m_services(services) {
    setObjectName(QStringLiteral("vexaAppMainClass"));
    setWindowTitle(Shared().appName);
    m_services.SetPhase(kOffline);
    // -1 means that the start sequence has not begun; StartNow tests for this value before it
    // takes a short cut.
    m_nTimerCount = -1;
    m_bFirstLogon = true;

    m_documents = new DocumentAreaWidget(this);
    m_documents->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    setCentralWidget(m_documents);
    SetMainFrame(this, m_documents);
    // The path is made absolute here, so a later change of the working directory does not move the
    // clip directory.
    SetClipDirectory(QDir::current().absoluteFilePath(QStringLiteral("clips")));

    // The order counts: InstallMenuBar takes its menus from the sets that BuildMenus fills, and
    // MenusOffline then enables and disables the actions in them.
    BuildMenus();
    InstallMenuBar(MenuKind::Main);
    SetMenuInstaller([this](MenuKind kind) { InstallMenuBar(kind); }, [this]() { return m_currentMenu; });
    SetClipItemOpener([this](const QString& fileName) { OpenClipFile(fileName); });
    MenusOffline();

    // The accelerator table: Tab beeps (TabBeep), unless the active page has controls to move
    // between: then Tab and Shift+Tab go through its picture buttons, tabs and fields.
    auto* tab = new QShortcut(QKeySequence(Qt::Key_Tab), this);
    tab->setContext(Qt::WindowShortcut);
    connect(tab, &QShortcut::activated, this, [this]() {
        if (!MoveFocusInPage(true)) OnCommand(cmd::TabBeep, {});
    });
    auto* backTab = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Backtab), this);
    backTab->setContext(Qt::WindowShortcut);
    connect(backTab, &QShortcut::activated, this, [this]() {
        if (!MoveFocusInPage(false)) OnCommand(cmd::TabBeep, {});
    });

    for (const DesktopKey& k : kDesktopKeys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        // Application-wide, unlike the Tab shortcuts above, so the keys also work while another
        // window of the program, such as the help, is in front.
        shortcut->setContext(Qt::ApplicationShortcut);
        const int command = k.command;
        connect(shortcut, &QShortcut::activated, this, [this, command]() {
            // Not while a modal dialog waits for its answer.
            if (!QApplication::activeModalWidget()) OnCommand(command, {});
        });
    }

    // The phase is read when the zoom code asks, not now, so the answer follows the call as it
    // comes and goes.
    zoom::InstallZoomKeys(this, [this]() { return m_services.Phase() == kOffline; });

    // The one-second beat behind the start sequence, the dial watchdog and the script and parser
    // ticks; TimerTick decides what a beat does.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &FrameWindow::TimerTick);
    m_timer->start();

    routing::SetCallbackFrame(this);
    routing::CallbackHooks hooks;
    // Answers with the number of bytes taken, or -1 when the link refuses them.
    hooks.sendToHost = [this](const char* bytes, std::uint16_t count) {
        return m_services.WriteLink(bytes, count) ? static_cast<int>(count) : -1;
    };
    hooks.sendPaced = [this](const char* bytes, std::uint16_t count) { m_services.WritePaced(bytes, count); };
    hooks.surveySent = []() { routing::MarkSurveySent(); };
    hooks.faceFileDone = []() { routing::MarkFaceTextSent(settings::Get("UserID")); };
    hooks.outboxEmptied = []() { routing::EmptyOutbox(); };
    hooks.downloadBlocks = [](int blocks) {
        if (Shell().downloadBlocks) Shell().downloadBlocks(blocks);
    };
    routing::SetCallbackHooks(std::move(hooks));

    m_services.InitScript();
    // The link's bytes reach ModemBytes through this lambda, which holds the frame's address; the
    // destructor has to detach it.
    m_services.Attach(this, [this](const std::uint8_t* data, int length) { ModemBytes(data, length); });
    SetRequestSink([this](std::uint16_t type, std::int16_t value, const char* text) {
        return m_services.SendData(type, value, text);
    });
}

// The receiver, the request sink, the menu installer and the clip opener were given lambdas that
// hold this frame, so they are emptied before it goes. The callback frame and the main frame are
// cleared only while they still name this one, since another frame may have taken their place. The
// services are held by reference and must outlive the frame.
FrameWindow::~FrameWindow() {
    m_services.Detach();
    SetRequestSink({});
    if (routing::CallbackFrame() == this) routing::SetCallbackFrame(nullptr);
    SetMenuInstaller({}, {});
    SetClipItemOpener({});
    if (MainFrame() == this) SetMainFrame(nullptr, nullptr);
}

void FrameWindow::SetQuitOnClose(bool quit) { m_bQuitOnClose = quit; }

std::int16_t FrameWindow::Phase() const { return m_services.Phase(); }

// --- Menus ---------------------------------------------------------------------------------------

FrameWindow::MenuSet FrameWindow::BuildMenuSet(MenuKind kind) {
    // One set for each kind of menu bar. Main has no GoTo menu, View adds the items for the active
    // document, and Service says Picture instead of Photo and leaves out the guide update. The set
    // records its actions by command id, so that SetMenuEnabled and MenuAction can find them
    // without knowing the layout.
    MenuSet set;
    auto menu = [this, &set](const QString& title) {
        // The frame owns the menus, not the bar: InstallMenuBar clears the bar and later puts the
        // same menus back.
        auto* m = new QMenu(title, this);
        set.menus.push_back(m);
        return m;
    };
    auto item = [this, &set](QMenu* m, const QString& text, int id) {
        // The desktop keys are shown beside their items; the frame's shortcuts below press them.
        QAction* a = m->addAction(text + KeyTextOf(id));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id]() { OnCommand(id, {}); });
        set.actions[id].push_back(a);
    };
    QMenu* file = menu(QStringLiteral("&File"));
    item(file, QStringLiteral("Open &Record"), cmd::OpenRecord);
    item(file, QStringLiteral("Open &Sound Bite"), cmd::OpenSoundBite);
    item(file, kind == MenuKind::Service ? QStringLiteral("Open &Picture") : QStringLiteral("Open &Photo"),
         cmd::OpenPhoto);
    item(file, QStringLiteral("Open &My Guide"), cmd::OpenMyGuide);
    item(file, QStringLiteral("Edi&t My Picks"), cmd::EditMyPicks);
    item(file, QStringLiteral("Export My &Guide..."), cmd::ExportMyGuide);
    if (kind != MenuKind::Service) item(file, QStringLiteral("&Update My Guide"), cmd::UpdateMyGuide);
    if (kind == MenuKind::View) {
        file->addSeparator();
        item(file, QStringLiteral("&Add To My Guide"), cmd::AddActiveToGuide);
        item(file, QStringLiteral("&Save As..."), cmd::SaveActive);
        item(file, QStringLiteral("&Print"), cmd::PrintActive);
        item(file, QStringLiteral("&Export"), cmd::ExportActive);
        // Beyond the classic menu: the preview, a PDF file, the record into the clip library.
        item(file, QStringLiteral("Print Pre&view"), cmd::PrintPreview);
        item(file, QStringLiteral("Save as P&DF..."), cmd::SaveAsPdf);
        item(file, QStringLiteral("Add to &Clip Library"), cmd::AddRecordToClips);
    }
    file->addSeparator();
    item(file, QStringLiteral("E&xit"), cmd::Exit);

    QMenu* view = menu(QStringLiteral("&View"));
    // Built for each set; like the zoom keys, it asks for the phase at the time of use.
    zoom::AddZoomMenu(view, this, [this]() { return m_services.Phase() == kOffline; });
    zoom::AddFullScreenItem(view, this);

    QMenu* accessories = menu(QStringLiteral("&Accessories"));
    item(accessories, QStringLiteral("&Mail Manager"), cmd::MailManager);
    item(accessories, QStringLiteral("&Beta Survey"), cmd::BetaSurvey);
    item(accessories, QStringLiteral("Cross&words"), cmd::Crosswords);
    item(accessories, QStringLiteral("&Clip Library"), cmd::ClipLibrary);

    QMenu* settingsMenu = menu(QStringLiteral("&Settings"));
    item(settingsMenu, QStringLiteral("&Communications"), cmd::CommunicationsSetup);
    item(settingsMenu, QStringLiteral("&My Guide"), cmd::MyGuideDialog);
    item(settingsMenu, QStringLiteral("My &Grid"), cmd::MyGridDialog);
    item(settingsMenu, QStringLiteral("My &Profile"), cmd::MyProfile);

    // The open documents are listed at the end of File in the Main set and at the end of GoTo in
    // the other two.
    set.windowList = file;
    if (kind != MenuKind::Main) {
        QMenu* goTo = menu(QStringLiteral("&GoTo"));
        item(goTo, QStringLiteral("&Chat"), cmd::GoToChat);
        item(goTo, QStringLiteral("&Forums"), cmd::GoToForums);
        item(goTo, QStringLiteral("&Live Events"), cmd::GoToLiveEvents);
        set.windowList = goTo;
    }

    QMenu* call = menu(QStringLiteral("&Call"));
    item(call, QStringLiteral("Logo&n"), cmd::Logon);
    item(call, QStringLiteral("Logo&ff"), cmd::Logoff);

    QMenu* help = menu(QStringLiteral("&Help"));
    item(help, QStringLiteral("&Help"), cmd::Help);
    item(help, QStringLiteral("&Guide"), cmd::HelpGuide);
    help->addSeparator();
    item(help, QStringLiteral("&Record this call..."), cmd::RecordCall);
    item(help, QStringLiteral("&Stop Recording"), cmd::StopRecording);
    help->addSeparator();
    item(help, QStringLiteral("&About"), cmd::About);
    // While a recording runs the menu says where to, and only Stop Recording can be chosen.
    QAction* record = set.actions[cmd::RecordCall].back();
    QAction* stop = set.actions[cmd::StopRecording].back();
    record->setCheckable(true);
    // The two actions are captured by value because set is returned from this function. An empty
    // file name means that no recording runs. The state is worked out once now and again whenever
    // the Help menu is about to open, so a recording started elsewhere shows as well.
    const auto showRecording = [record, stop]() {
        const QString file = CallRecordingFile();
        record->setChecked(!file.isEmpty());
        record->setEnabled(file.isEmpty());
        record->setText(file.isEmpty() ? QStringLiteral("&Record this call...")
                                       : QStringLiteral("Recording to %1").arg(QFileInfo(file).fileName()));
        stop->setEnabled(!file.isEmpty());
    };
    showRecording();
    connect(help, &QMenu::aboutToShow, this, showRecording);
    return set;
}

void FrameWindow::BuildMenus() {
    for (MenuKind kind : {MenuKind::Main, MenuKind::View, MenuKind::Service}) {
        m_menus[kind] = BuildMenuSet(kind);
        MenuSet& set = m_menus[kind];
        // The list is filled just before its menu opens, so nothing has to be told when documents
        // open, close or change their titles. The set is looked up by kind at that moment.
        connect(set.windowList, &QMenu::aboutToShow, this, [this, kind]() { FillWindowList(m_menus[kind]); });
    }
}

// Rebuilds the document entries from nothing. The separator is stored as an entry too, so it goes
// with the old list and does not pile up; with no documents open, none is added.
void FrameWindow::FillWindowList(MenuSet& set) {
    for (QAction* a : set.windowEntries) {
        set.windowList->removeAction(a);
        a->deleteLater();
    }
    set.windowEntries.clear();
    const auto windows = m_documents->subWindowList();
    if (windows.isEmpty()) return;
    set.windowEntries.push_back(set.windowList->addSeparator());
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        // The title is put in last, so a "%1" inside a title is left as it is. The numbers follow
        // the order in which the documents were created.
        QAction* a = set.windowList->addAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()));
        // The first document gets 5000, the third 5002.
        a->setData(kFirstDocumentId + n - 1);
        a->setCheckable(true);
        a->setChecked(w == m_documents->activeSubWindow());
        // The document may close between the filling of the menu and the click; the QPointer is
        // then null and the click does nothing.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target]() {
            if (target) m_documents->setActiveSubWindow(target);
        });
        set.windowEntries.push_back(a);
    }
}

void FrameWindow::InstallMenuBar(MenuKind kind) {
    // The bar is filled again only when its menus change: each filling lays out and repaints it.
    if (m_menuBarFilled && kind == m_currentMenu) return;
    // Without this flag the very first call could return early, if m_currentMenu already held the
    // kind asked for while the bar was still empty.
    m_menuBarFilled = true;
    QMenuBar* bar = menuBar();
    // Takes the menus off the bar but does not delete them, since they belong to the frame.
    bar->clear();
    for (QMenu* m : m_menus[kind].menus) bar->addMenu(m);
    m_currentMenu = kind;
}

// Gives the first action with this id in that set, or null when the kind has not been built or has
// no such item.
QAction* FrameWindow::MenuAction(MenuKind kind, int id) const {
    auto set = m_menus.find(kind);
    if (set == m_menus.end()) return nullptr;
    auto it = set->second.actions.find(id);
    return it == set->second.actions.end() || it->second.empty() ? nullptr : it->second.front();
}

// Works on all the sets, not just the one on the bar, so a later change of bar shows the right
// state. A set without the item is passed over.
void FrameWindow::SetMenuEnabled(int id, bool enabled) {
    for (auto& [kind, set] : m_menus) {
        auto it = set.actions.find(id);
        if (it == set.actions.end()) continue;
        for (QAction* a : it->second) a->setEnabled(enabled);
    }
}

namespace {
// MenusOffline and MenusOnline switch these two lists in opposite ways. An id in neither list,
// such as Open Record, keeps its state through a call.
const int kOfflineEnabled[] = {cmd::Logon,         cmd::UpdateMyGuide, cmd::CommunicationsSetup, cmd::MailManager,
                               cmd::MyGuideDialog, cmd::MyGridDialog,  cmd::MyProfile};
const int kOnlineEnabled[] = {cmd::Logoff, cmd::HelpGuide, cmd::GoToChat, cmd::GoToForums, cmd::GoToLiveEvents};
} // namespace

// More than a change of menus: the shell is told and the screen name synchronised too. Dial calls
// this before it opens the link, so both also happen at the start of a call, not just at its end.
void FrameWindow::MenusOffline() {
    for (int id : kOfflineEnabled) SetMenuEnabled(id, true);
    for (int id : kOnlineEnabled) SetMenuEnabled(id, false);
    if (Shell().wentOffline) Shell().wentOffline();
    m_services.SyncScreenNameBack();
}

// Dial calls this as soon as the dialling box exists, long before a session is up, so that Logoff
// can end an attempt that is still dialling.
void FrameWindow::MenusOnline() {
    for (int id : kOfflineEnabled) SetMenuEnabled(id, false);
    for (int id : kOnlineEnabled) SetMenuEnabled(id, true);
}

// --- Timer and modem bytes -----------------------------------------------------------------------

void FrameWindow::TimerTick() {
    // A tick during one of the link's waits (the hang-up's pauses) would run the watchdogs or the
    // script in the middle of it; it is skipped.
    if (m_services.Waiting()) return;
    // OnTimerTick holds the rules; this method stores the count it returns and carries out its
    // action. The count is stored first, so that a new value set while the action runs is not
    // overwritten.
    const TimerStep step = OnTimerTick(m_services.Phase(), m_nTimerCount);
    m_nTimerCount = step.timerCount;
    switch (step.action) {
    case TimerAction::None: break;
    case TimerAction::ParserTick: m_services.SendData(ReqTick, 0, nullptr); break;
    case TimerAction::ScriptTick: m_services.ScriptTick(); break;
    case TimerAction::DrawLogo: m_documents->SetShowLogo(true); break;
    case TimerAction::PostLogon: PostCommand(this, cmd::Logon); break;
    case TimerAction::PostDialTimeout: PostCommand(this, cmd::DialTimeout); break;
    }
    // The phase is read again because the action above may have changed it. This is the second way
    // to a connection, beside the CONNECT line found in ModemBytes.
    if (m_services.Phase() == kDialling && m_scanner.DialTick()) SendCommand(this, cmd::ModemConnect);
}

void FrameWindow::ModemBytes(const std::uint8_t* data, int length) {
    // The scanner gathers bytes until a line ends, so a line may arrive in several pieces, or
    // several lines in one. The line is shown first and then acted on.
    for (int i = 0; i < length; ++i) {
        const ModemScanner::Result r = m_scanner.Feed(data[i]);
        if (!r.lineEnded) continue;
        SendCommandText(this, cmd::ModemLine, r.line.c_str());
        if (r.connect) SendCommand(this, cmd::ModemConnect);
        // A final result that ends the attempt: said at once rather than after the watchdog.
        if (r.failure != ModemResult::None)
            PostCommand(this, cmd::DialTimeout, static_cast<std::intptr_t>(r.failure));
    }
}

// --- Commands ------------------------------------------------------------------------------------

void FrameWindow::Message(const QString& text, int icon) {
    // Indexed by the kIcon constants: kIconError, 1, picks MsgIcon::Error. The index is not
    // checked, so callers must pass one of those four.
    const MsgIcon kinds[] = {MsgIcon::Information, MsgIcon::Error, MsgIcon::Question, MsgIcon::Warning};
    ShowMessage(this, text, Shared().appName, kinds[icon]);
}

void FrameWindow::UnderConstruction() { RunInfoDialog(InfoDialog::UnderConstruction, QString(), this); }

// The notice appears when no area has registered a handler for the command; the result tells which
// of the two happened.
bool FrameWindow::RunOrUnderConstruction(int id, const CmdArg& arg) {
    if (RunFrameCommand(id, arg)) return true;
    UnderConstruction();
    return false;
}

// The entry for callers that pass a bare number. For PendingClipName that number is the address of
// a file name, which is copied into m_chosenClip; the ClipLibrary branch of OnCommand reads it
// once the clip window has returned. Commands arriving here go straight to the registered handlers
// and do not pass through OnCommand.
void FrameWindow::command(int id, quintptr param) {
    if (id == cmd::PendingClipName && param != 0)
        m_chosenClip = QFile::decodeName(reinterpret_cast<const char*>(param));
    RunFrameCommand(id, CmdArg{0, reinterpret_cast<const char*>(param)});
}

// The centre for menu items, keys and posted commands. The switch answers what the frame does
// itself. Below it come the windows that other areas may take over, and whatever is left goes to
// the registered handlers. Several cases also call RunFrameCommand with the same id, which reaches
// the registered handler and does not come back here.
std::intptr_t FrameWindow::OnCommand(int id, const CmdArg& arg) {
    const auto text = [&arg]() { return QString::fromLatin1(arg.text ? arg.text : ""); };
    NoteFrameCommand(id);
    switch (id) {
    // Shell commands.
    case cmd::Exit: QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); return 0;
    case cmd::CommunicationsSetup: {
        CloseSignOn();
        // A result of 1 means dial at once; with another result the sign-on panel, closed above,
        // is brought back.
        const int logon = m_services.RunSetupDirectory(this);
        PostCommand(this, logon == 1 ? cmd::Dial : cmd::Logon);
        return 0;
    }
    case cmd::About:
        RunInfoDialog(InfoDialog::About, QString::fromStdString(m_services.PasswordStoreStatus()), this);
        return 0;
    case cmd::Help: Help(); return 0;
    case cmd::NoAction1007:
    case cmd::NoAction1008:
    case cmd::NoAction1009: return 0;
    case cmd::Cascade: MinimiseServiceWindows(); m_documents->cascadeSubWindows(); return 0;
    case cmd::Tile: MinimiseServiceWindows(); m_documents->tileSubWindows(); return 0;
    case cmd::ArrangeIcons: {
        // Arrange the icons: minimised documents in a row along the bottom edge.
        int x = 0;
        // Each icon starts where the one before it ended: three icons 160 wide stand at 0, 160 and
        // 320.
        for (QMdiSubWindow* w : m_documents->subWindowList()) {
            if (!w->isMinimized()) continue;
            w->move(x, m_documents->viewport()->height() - w->height());
            x += w->width();
        }
        return 0;
    }
    case cmd::CloseAllViewers: CloseAllViewersQuestion(); return 0;
    case cmd::SaveActive: ForwardToActiveDocument(cmd::ViewerSaveAs); return 0;
    case cmd::PrintActive: ForwardToActiveDocument(cmd::ViewerPrint); return 0;
    case cmd::AddActiveToGuide: ForwardToActiveDocument(cmd::ViewerAddToGuide); return 0;
    case cmd::ExportActive: ForwardToActiveDocument(cmd::ViewerCopy); return 0;
    case cmd::TabBeep: Beep(); return 0;
    case cmd::HelpGuide: m_services.SendData(ReqGotoService, KeywordServiceCommand, "helpnot"); return 0;
    case cmd::GoToChat: m_services.SendData(ReqGotoService, KeywordServiceCommand, "party"); return 0;
    case cmd::GoToForums: m_services.SendData(ReqGotoService, KeywordServiceCommand, "forum"); return 0;
    case cmd::GoToLiveEvents: m_services.SendData(ReqGotoService, KeywordServiceCommand, "tlkshow"); return 0;
    case cmd::MyProfile: {
        QString error;
        if (!StartFaceComposer(false, &error))
            ShowMessage(this, QStringLiteral("The face composer could not be started.\n") + error, Shared().appName,
                        MsgIcon::Warning);
        return 0;
    }
    case cmd::Crosswords: StartCrosswordProgram(); return 0;
    case cmd::LocalFeature:
        if (arg.value == 1) StartCrosswordProgram();
        return 0;

    // Connection commands.
    case cmd::Logon: Logon(); return 0;
    case cmd::Dial: Dial(false); return 0;
    case cmd::UpdateMyGuide: Dial(true); return 0;
    case cmd::Logoff: Logoff(true); return 0;
    case cmd::DropCall: Logoff(false); return 0;
    case cmd::DialTimeout: {
        // The watchdog (value 0) or the modem's final answer to the dial command.
        const char* failure = DialFailureMessage(static_cast<ModemResult>(arg.value));
        // The value 0 comes from the watchdog and passes without a look at the phase. A modem
        // result is posted, so the call may have moved on before it arrives; it then counts for
        // nothing, as does a result that has no message.
        if (arg.value != 0 && (!failure || m_services.Phase() != kDialling)) return 0;
        Message(failure ? QString::fromLatin1(failure)
                        : QStringLiteral("Cannot Connect to Network. \nPlease Check Number or Try Again Later."),
                kIconError);
        PostCommand(m_dialBox, cmd::PaneClose);
        return 0;
    }
    case cmd::CloseLink: m_services.CloseLink(); return 0;
    case cmd::ShowDialString: SetDialStatus(m_dialString.toLatin1().constData()); return 0;
    case cmd::ModemLine:
    case cmd::ScriptStatus: SetDialStatus(arg.text); return 0;
    case cmd::ModemConnect:
        // CONNECT and the dial tick can both report the connection. AfterConnect leaves the
        // dialling phase, so a second report finds another phase and is dropped.
        if (m_services.Phase() == kDialling) AfterConnect();
        return 0;
    case cmd::ScriptFinished:
        // A late or repeated end of the script is refused by the phase table; it would otherwise
        // start the parser a second time.
        if (!NextPhase(m_services.Phase(), Event::ScriptFinished, m_nScriptFlag).accepted) return 0;
        StartSession();
        SendCommand(m_dialBox, cmd::LoadingText);
        return 0;
    case cmd::SessionUp: SessionUp(); return 0;
    case cmd::CoverPage: SendCommand(m_dialBox, cmd::ConnectedText); return 0;
    case cmd::NetworkError:
        RunInfoDialog(InfoDialog::NetworkError, QString(), this);
        if (m_dialBox) PostCommand(m_dialBox, cmd::PaneClose);
        return 0;
    case cmd::InvalidAccount: {
        // Set before the modal box opens, because the timer goes on running while the box waits
        // and must not find the call still active.
        m_services.SetPhase(kOffline);
        RunInfoDialog(InfoDialog::InvalidAccount, text(), this);
        if (m_dialBox)
            PostCommand(m_dialBox, cmd::PaneClose);
        else
            CancelCall(); // the box is gone already: end the call all the same
        return 0;
    }
    case cmd::LostConnection:
        // A quiet modem's carrier while dialling stands for its CONNECT (ports with modem lines).
        if (m_services.Phase() == kDialling && m_services.CarrierLine() == 1) m_scanner.CarrierRose();
        LostConnection();
        return 0;
    case cmd::StartDownload:
        // A start that the phase table refuses stops here, and the handler does not hear of it.
        // EndDownload differs: its handler runs even when the phase stays as it is, so that an
        // open download can be finished in any phase.
        if (!NextPhase(m_services.Phase(), Event::DownloadStart, 0).accepted) return 0;
        m_services.FlushQueues();
        m_services.SetPhase(kDownload);
        RunFrameCommand(cmd::StartDownload, arg);
        return 0;
    case cmd::EndDownload:
        if (NextPhase(m_services.Phase(), Event::DownloadEnd, 0).accepted) m_services.SetPhase(kSessionUp);
        RunFrameCommand(cmd::EndDownload, arg);
        return 0;
    case cmd::SignOnWanted:
        if (!SignOn()) PostCommand(this, cmd::Logon);
        return 0;
    case cmd::Welcome: Welcome(static_cast<std::uint32_t>(arg.value)); return 0;
    case cmd::DepartmentPage: DepartmentPage(static_cast<std::uint32_t>(arg.value)); return 0;

    // Session windows of the sign-on and identity.
    case cmd::PromptNewUser:
    case cmd::PromptConfirmPassword:
    case cmd::PromptPasswordMismatch:
    case cmd::PromptAlreadyOnline:
    case cmd::PromptScreenName:
    case cmd::PromptPassword: ShowHostPrompt(id); return 0;
    case cmd::UnderConstruction: UnderConstruction(); return 0;
    case cmd::GameUnderConstruction: Message(QStringLiteral("Tessera Rush under construction"), kIconError); return 0;
    case cmd::NoMatch:
        Message(QStringLiteral("No matching records found. \nTry using different search words!"), kIconInfo);
        return 0;
    case cmd::SystemMessage:
        // The bar shows the text first; the registered handler then gets the same message, whether
        // or not there is a bar.
        if (m_sysBar) SendCommandText(m_sysBar, cmd::ShowReading, arg.text);
        RunFrameCommand(id, arg);
        return 0;
    case cmd::SystemMessageCaption:
        if (m_sysBar)
            if (QWidget* field = FindControl(m_sysBar, ctl::StatusText))
                if (auto* label = qobject_cast<QLabel*>(field)) label->setText(text());
        return 0;
    // The first argument chooses the survey notice (true) or the outbox notice (false), the second
    // opens or closes it.
    case cmd::OpenSurveyNotice: ShowNotice(true, true); return 0;
    case cmd::CloseSurveyNotice: ShowNotice(true, false); return 0;
    case cmd::OpenOutboxNotice: ShowNotice(false, true); return 0;
    case cmd::CloseOutboxNotice: ShowNotice(false, false); return 0;
    default: break;
    }
#if defined(ZLVO_HAS_QUEST)
    // The built-in survey steps back as soon as an area has registered its own handler for the
    // command; the clip library and Open Record below follow the same rule.
    if (id == cmd::BetaSurvey && !HasFrameCommand(cmd::BetaSurvey)) {
        TAKESURVEY(this, "zlvoqest.srv", "zlvoqest.ans", "./quest.ini");
        return 0;
    }
#endif
#if defined(ZLVO_HAS_SCRAPBIN)
    if (id == cmd::ClipLibrary && !HasFrameCommand(cmd::ClipLibrary)) {
        // Emptied first, so that a choice left from an earlier visit is not opened when this one
        // ends without a new choice.
        m_chosenClip.clear();
        if (_SCRAPBINOPEN(this) == 1 && !m_chosenClip.isEmpty()) OpenClipFile(m_chosenClip);
        return 0;
    }
#endif
    if (id == cmd::OpenRecord && !HasFrameCommand(cmd::OpenRecord)) {
        OpenRecord();
        return 0;
    }
    // Open Record gets this far only with a registered handler, as the branch above has taken the
    // other case. The sign-on panel is closed for the three document kinds only after the handler
    // is known to exist; otherwise the notice would cost the user the panel.
    if (IsLaterWindow(id)) {
        if (id == cmd::OpenRecord || id == cmd::OpenSoundBite || id == cmd::OpenPhoto || id == cmd::OpenMyGuide) {
            if (!HasFrameCommand(id)) {
                UnderConstruction();
                return 0;
            }
            if (id != cmd::OpenMyGuide) CloseSignOn();
        }
        if (id == cmd::OpenMyGuide) {
            // The sign-on panel goes only once a guide has opened; without one it stays, and the
            // guide has said what to do.
            std::intptr_t opened = 0;
            if (RunFrameCommand(id, arg, &opened) && opened == 1) CloseSignOn();
            return 0;
        }
        RunOrUnderConstruction(id, arg);
        return 0;
    }
    std::intptr_t result = 0;
    RunFrameCommand(id, arg, &result);
    return result;
}

// --- Connection ----------------------------------------------------------------------------------

void FrameWindow::CloseSignOn() {
    // Does nothing without a panel, so callers need not check. The pointer is cleared because
    // other methods take a null pointer to mean that no panel is open.
    if (m_signOn) {
        m_signOn->close();
        m_signOn = nullptr;
    }
}

// Shows a fresh sign-on panel; most ways out of a call end here through a posted Logon. The phase
// goes to offline and an older panel is closed first, so repeated commands do not stack panels.
void FrameWindow::Logon() {
    m_nTimerCount = 4;
    m_services.SetPhase(kOffline);
    CloseSignOn();
    m_signOn = new SignOnDialog(this, this);
    // (80, 80) of the document area, wherever the frame is.
    if (isVisible()) m_signOn->move(m_documents->mapToGlobal(QPoint(80, 80)));
    m_signOn->show();
    ReportStartupStep("sign-on panel shown");
    if (m_bFirstLogon) {
        // Cleared at once and not in the timer below, so that a second Logon within those 250 ms
        // does not schedule the first-time dialogs again.
        m_bFirstLogon = false;
        // A moment after the panel is shown, so that it can paint before the modal loop starts.
        constexpr int kAfterFirstPaint_ms = 250;
        m_bFirstLogonPending = true;
        QTimer::singleShot(kAfterFirstPaint_ms, this, [this]() {
            m_bFirstLogonPending = false;
            // The user may have connected or closed the panel in the meantime. The pointer is
            // tested again after each dialog too, because dialogs turn the event loop and the
            // panel can go while one is open.
            if (!m_signOn) return;
            if (settings::GetInt("FirstTimeMessage", 1) != 0) SendCommand(m_signOn, cmd::FirstTimeMessage);
            // A new user gets the demo location and is asked only for a screen name and a password.
            if (m_signOn && m_services.NeedsFirstRun() && m_services.RunFirstRun(this) && m_signOn) m_signOn->Refresh();
            // The panel takes the keyboard back from the closed dialogs, so that Enter connects.
            if (m_signOn) {
                m_signOn->raise();
                m_signOn->activateWindow();
            }
        });
    }
}

// Moves the focus to the next or previous control inside the active document and tells whether it
// found one; on false the Tab shortcuts beep instead. Needed because those shortcuts take the key
// before Qt's own focus handling sees it.
bool FrameWindow::MoveFocusInPage(bool next) {
    QMdiSubWindow* page = m_documents->activeSubWindow();
    if (!page || !page->widget()) return false;
    const auto usable = [page](QWidget* w) {
        return w && w != page && page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
               w->isEnabled();
    };
    QWidget* from = focusWidget(); // the frame's focus, also while another window is active
    // With the focus outside the page, the walk starts at the page's content, so Tab enters the
    // page rather than going on from where the focus was.
    if (!from || !page->isAncestorOf(from)) from = page->widget();
    QWidget* w = from;
    // The focus chain is a ring through the whole window, so widgets outside the page are met and
    // passed over. The walk ends on coming back to its start; the limit of 500 steps bounds it
    // even if the ring does not lead back there.
    for (int step = 0; step < 500; ++step) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (usable(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void FrameWindow::PlaceOnScreen() {
    // The last place and state (maximised, full screen) when it still fits a screen; Qt moves a
    // window restored off every screen back onto one.
    // A place saved at another zoom may no longer fit: then the frame is placed afresh.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QByteArray saved = QByteArray::fromBase64(QByteArray::fromStdString(settings::Get(kFrameGeometryKey)));
    // restoreGeometry answers false for data it cannot read, and the frame is then placed afresh.
    // A maximised or full-screen frame is accepted as it is; a normal one must lie wholly within
    // the free area of the screen that holds its centre.
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        const QScreen* on = QGuiApplication::screenAt(geometry().center());
        if (isMaximized() || isFullScreen() || (on && on->availableGeometry().contains(geometry()))) return;
        setWindowState(Qt::WindowNoState);
    }
    // Centred, four fifths of the screen, so the title bar and the edges stay in view.
    const QSize size(area.width() * 4 / 5, area.height() * 4 / 5);
    resize(size);
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// Encoded as base64 because the state is raw bytes and the settings hold text; PlaceOnScreen
// decodes it.
void FrameWindow::SaveGeometry() { settings::Set(kFrameGeometryKey, saveGeometry().toBase64().toStdString()); }

void FrameWindow::StartNow() {
    // The logo and the sign-on panel at once, instead of on the timer's first two ticks.
    if (m_nTimerCount != -1) return;
    m_nTimerCount = 4;
    m_documents->SetShowLogo(true);
    PostCommand(this, cmd::Logon);
}

// Runs a call attempt up to the dial string: checks, phase, port, dialling box, modem set-up, then
// the number. It does not wait for the answer, which arrives through ModemBytes or TimerTick. Each
// early return after the panel has closed posts Logon to bring it back.
void FrameWindow::Dial(bool guideUpdate) {
    const std::string userId = settings::Get("UserID");
    // An ordinary dial without a user ID returns in silence and leaves the panel open; a guide
    // update, chosen from the menu, explains itself.
    if (userId.empty()) {
        if (guideUpdate) Message(QString::fromLatin1(kNoSetupConnect), kIconError);
        return;
    }
    CloseSignOn();
    // Paints at once, without waiting for the event loop, so the closed panel does not leave its
    // image while the port is opened.
    repaint();
    const DialTimeSettings dial = m_services.ReadDialSettings();
    if (!dial.problem.empty()) {
        ShowMessage(this, QString::fromStdString(dial.problem), QStringLiteral("Error"), MsgIcon::Error);
        PostCommand(this, cmd::Logon);
        return;
    }
    m_services.SetNetworkAccount(dial.networkId, dial.networkPassword);
    // Kept for later: NextPhase uses it in AfterConnect to choose between a network script and
    // starting the session directly.
    m_nScriptFlag = dial.networkScript;
    m_services.SetPhase(kDialling);
    m_nTimerCount = 5;
    MenusOffline();
    if (!m_services.OpenLink()) {
        // The fixed text, then the cause: the port, what it is mapped to and the system's reason.
        const std::string problem = m_services.LinkOpenProblem();
        Message(QStringLiteral("Can't Open Com Port. \nPlease Check Setup.") +
                    (problem.empty() ? QString() : QStringLiteral("\n\n") + QString::fromStdString(problem)),
                kIconError);
        // Back to the sign-on panel at once rather than waiting for the dial watchdog.
        m_services.SetPhase(kOffline);
        PostCommand(this, cmd::Logon);
        return;
    }
    m_bGuideUpdate = guideUpdate;
    const std::string& init = dial.modemInit;
    // Tells the scanner whether the set-up string begins with AT in upper or lower case: "ATZ" and
    // "atz" do, "A" and an empty string do not. The length is tested first so that the two
    // characters exist.
    m_scanner.Reset(init.size() >= 2 && (init[0] == 'A' || init[0] == 'a') && (init[1] == 'T' || init[1] == 't'));
    m_dialBox = new DialingBox([this]() { CancelCall(); }, this);
    SendCommand(m_dialBox, cmd::DialingText);
    MenusOnline();
    m_dialBox->show();
    m_dialBox->repaint();
    m_services.WriteLink(dial.modemInit.data(), dial.modemInit.size());
    m_services.WriteLink("\r", 1);
    // The modem needs time to carry out its set-up command; characters that arrive too early can
    // abort it.
    m_services.WaitOneSecond();
    const std::string dialString = dial.dialPrefix + dial.phoneNumber + "\r";
    // Kept in a member because the command that shows it is posted and runs after this method has
    // returned. A prefix "ATDT" with the number "555" goes out as "ATDT555" and a carriage return.
    m_dialString = QString::fromLatin1(dialString.c_str());
    m_services.WriteLink(dialString.data(), dialString.size());
    PostCommand(this, cmd::ShowDialString);
    m_services.SetPhase(kDialling);
}

void FrameWindow::AfterConnect() {
    // Without a ScriptName setting the file is "MSC.srp".
    const std::string script = settings::Get("ScriptName", "MSC") + ".srp";
    SendCommand(m_dialBox, cmd::WaitingText);
    // The phase table decides, from the flag that Dial stored, whether a network script runs
    // first. With a script the session starts later, when ScriptFinished reaches OnCommand.
    const Transition t = NextPhase(m_services.Phase(), Event::Connect, m_nScriptFlag);
    if (t.phase == kScript) {
        m_services.StartScriptFile(script);
        m_services.SetPhase(kScript);
    } else {
        StartSession();
    }
}

namespace {
// One-parameter functions whose addresses can be handed to ReadSessionStartInput. Passwords have a
// reader of their own, so the two must not be swapped.
std::string SettingForSession(const char* key) { return settings::Get(key); }
std::string PasswordForSession(const char* key) { return settings::GetPassword(key); }
} // namespace

void FrameWindow::StartSession() {
    // The parser is set up before it gets requests, and these go out in the order that
    // SessionSetupRequests gives. The phase changes last: from then on Logoff and CancelCall take
    // it that there is a parser to close.
    m_services.InitParser();
    const routing::SessionStartInput input =
        routing::ReadSessionStartInput(m_bGuideUpdate, &SettingForSession, &PasswordForSession);
    for (const routing::ParserRequest& r : routing::SessionSetupRequests(input))
        m_services.SendData(r.type, r.value, r.text.c_str());
    m_services.SetPhase(kSessionStarting);
}

void FrameWindow::SessionUp() {
    // Reached by the host's status or by way of Welcome; a report that does not fit the present
    // phase changes nothing.
    if (!NextPhase(m_services.Phase(), Event::SessionUp, m_nScriptFlag).accepted) return;
    m_services.SetPhase(kSessionUp);
    if (!m_sysBar) {
        m_sysBar = new SysMessageBar(this);
        m_sysBar->show();
    }
    // Called whether or not this call used a script; the session no longer needs one.
    m_services.CloseScript();
    SendCommand(m_dialBox, cmd::LoadingText);
}

void FrameWindow::SetDialStatus(const char* text) {
    // Lines can still arrive after the dialling box has gone; they are dropped. A null text is
    // shown as empty.
    if (m_dialBox) SendCommandText(m_dialBox, cmd::DialStatus, text ? text : "");
}

void FrameWindow::HangUp() {
    // The pauses turn the event loop: the window paints, and says what it is doing.
    statusBar()->showMessage(QStringLiteral("Hanging up..."));
    // Because events are handled during the pauses, callers set the phase to offline before they
    // call this; timer ticks are skipped while the link waits.
    m_services.HangUpModem();
    statusBar()->clearMessage();
}

// Ends an attempt given up from the dialling box, which Dial hands this method as its callback.
// OnCommand also calls it for a refused account when the box is already gone.
void FrameWindow::CancelCall() {
    // Remembered before it is overwritten: below it tells whether the parser had been started,
    // which StartSession does just before kSessionStarting.
    const std::int16_t phase = m_services.Phase();
    m_services.SetPhase(kOffline); // nothing of the call may go on during the hang-up's pauses
    HangUp();
    SetBusyCursor(false);
    MenusOffline();
    m_services.CloseScript();
    if (phase >= kSessionStarting) m_services.CloseParser();
    DismissHostPrompt();
    PostCommand(this, cmd::CloseLink);
    PostCommand(this, cmd::Logon);
}

// The part of the clean-up that Logoff and LostConnection share. The shell's hooks are optional,
// so each is tested before it is called.
void FrameWindow::EndOfCallWindows() {
    if (Shell().closeDownload) Shell().closeDownload();
    if (Shell().closeServiceWindows) Shell().closeServiceWindows();
    if (m_sysBar) SendCommand(m_sysBar, cmd::PaneClose);
    // Forgotten at once, so that the next SessionUp makes a new bar and does not reuse the one
    // being closed.
    m_sysBar = nullptr;
    if (m_splash) m_splash->close();
    DismissHostPrompt();
}

void FrameWindow::LostConnection() {
    // A carrier loss that does not fit the phase, such as one reported after the call has ended,
    // is ignored.
    if (!NextPhase(m_services.Phase(), Event::LostConnection, 0).accepted) return;
    Beep();
    // Set before the message, since the message box turns the event loop and the rest of the
    // program must already see the call as over.
    m_services.SetPhase(kOffline);
    Message(QStringLiteral("Lost Connection to Host\n  Please Reconnect"), kIconError);
    EndOfCallWindows();
    ShowNotice(true, false);
    ShowNotice(false, false);
    if (m_dialBox) m_dialBox->Dismiss();
    MenusOffline();
    HangUp();
    m_services.CloseParser();
    PostCommand(this, cmd::CloseLink);
    PostCommand(this, cmd::Logon);
}

// Ends a call. With ask, from the menu, the user may cancel, and the goodbye sound, the closing of
// the viewers and the closing of the link belong to it. Without ask, for DropCall, there is no
// question and those three steps are left out.
void FrameWindow::Logoff(bool ask) {
    // Taken and cleared before the question. If the flag outlived a Cancel, the next ordinary
    // logoff would end the program.
    const bool closeAfter = std::exchange(m_bCloseAfterLogoff, false);
    if (ask && ShowMessage(this, QStringLiteral("Disconnect from Host?"), Shared().appName, MsgIcon::Question,
                           MsgButtons::OkCancel) != kIdOk)
        return;
    // The phase before the hang-up decides below what there is to close: the parser after the
    // script phase, the script during it, neither while dialling.
    const std::int16_t phase = m_services.Phase();
    // The service hears the sign-off before the modem is escaped and hung up.
    if (phase > kScript) m_services.SendData(ReqDisconnect, 0, nullptr);
    m_services.SetPhase(kOffline); // nothing of the call may go on during the hang-up's pauses
    HangUp();
    if (ask) PlaySound(QStringLiteral("goodbye.wav"));
    EndOfCallWindows();
    ShowNotice(true, false);
    ShowNotice(false, false);
    if (m_dialBox) m_dialBox->Dismiss(); // a logoff while dialling ends the dialling too
    if (ask && Shell().closeViewers) Shell().closeViewers();
    MenusOffline();
    SetBusyCursor(false);
    if (Shell().forgetCoverMark) Shell().forgetCoverMark();
    if (phase > kScript) {
        m_services.CloseParser();
    } else if (phase == kScript) {
        m_services.CloseScript();
    }
    m_services.SetPhase(kOffline);
    if (ask) PostCommand(this, cmd::CloseLink);
    if (closeAfter && ask) {
        // The program is ending, so the link is closed here and now, and no sign-on panel is
        // posted. The queued close reaches closeEvent again, this time off line, and goes through.
        m_services.CloseLink();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    PostCommand(this, cmd::Logon);
}

void FrameWindow::Welcome(std::uint32_t framesBlock) {
    // The frames block is the client's now: checked before use, freed once the cover page is built.
    const bool valid = framesBlock != 0 && zlv::GlobalSize(framesBlock) > 0;
    // The host reports the session up only when the password went out by itself; a sign-on answered
    // through the password prompt reaches its first home page without that status. The home page is
    // proof enough, so the session counts as up from here (lost carrier and the message bar need it).
    if (m_services.Phase() == kSessionStarting) SessionUp();
    // Later home pages find the splash window still there and reuse it.
    if (!m_splash) {
        m_splash = new SplashDialog(this, this);
        m_splash->show();
    }
    if (valid) RunFrameCommand(cmd::Welcome, CmdArg{static_cast<std::intptr_t>(framesBlock), nullptr});
    // Freed as soon as the handler returns, so a handler must copy what it wants to keep.
    if (valid) zlv::GlobalFree(framesBlock);
    SendCommand(m_dialBox, cmd::CloseDialingBox);
    // Forgotten here, so that later status lines and a later logoff do not turn to a box that has
    // been told to close.
    m_dialBox = nullptr;
    PlaySound(QStringLiteral("welcome.wav"));
}

void FrameWindow::DepartmentPage(std::uint32_t submenuCopy) {
    // The callback posted a copy of the parser's submenu block; it is ours to free.
    if (submenuCopy == 0 || zlv::GlobalSize(submenuCopy) == 0) return;
    // The handler has the block for the length of this call; it is freed on return.
    RunFrameCommand(cmd::DepartmentPage, CmdArg{static_cast<std::intptr_t>(submenuCopy), nullptr});
    zlv::GlobalFree(submenuCopy);
}

void FrameWindow::ShowHostPrompt(int frameCommand) {
    // An unknown command leaves the present prompt alone. For a known one the old prompt is
    // dismissed first, so two are not open together.
    const HostPromptForm* form = FindHostPrompt(frameCommand);
    if (!form) return;
    DismissHostPrompt();
    auto* prompt = new HostPromptDialog(*form, this);
    m_hostPrompt = prompt;
    prompt->show();
    prompt->activateWindow();
}

void FrameWindow::DismissHostPrompt() {
    // m_hostPrompt holds a more general type, while Dismiss belongs to HostPromptDialog; the cast
    // gives null for an empty pointer, and the call is then skipped.
    if (auto* prompt = dynamic_cast<HostPromptDialog*>(m_hostPrompt.data())) prompt->Dismiss();
    m_hostPrompt = nullptr;
}

void FrameWindow::ShowNotice(bool survey, bool open) {
    // A reference, so the code below works on the chosen member itself. Opening a notice that is
    // open changes nothing; closing one that is not open is harmless, and the end of a call does
    // so for both.
    QPointer<QDialog>& slot = survey ? m_surveyNotice : m_mailNotice;
    if (!open) {
        if (slot) slot->close();
        slot = nullptr;
        return;
    }
    if (slot) return;
    slot = CreateUploadNotice(survey, this);
    slot->show();
}

// --- Shell commands ------------------------------------------------------------------------------

void FrameWindow::Help() {
    // A help window that is still open is brought forward, so its page is kept and there is no
    // second one.
    if (m_help) {
        m_help->show();
        m_help->raise();
        return;
    }
    // The help contents ("zlvo.hlp"): the pages of the working directory's help folder, our own
    // files; links lead only to other pages of that folder.
    auto* window = new QTextBrowser;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("zlvo.hlp"));
    window->setWindowTitle(Shared().appName + QStringLiteral(" Help"));
    window->setOpenExternalLinks(false);
    window->setOpenLinks(true);
    const QString index = QDir::current().absoluteFilePath(QStringLiteral("help/index.html"));
    if (QFile::exists(index)) {
        window->setSearchPaths({QFileInfo(index).absolutePath()});
        window->setSource(QUrl::fromLocalFile(index));
    } else {
        window->setPlainText(QStringLiteral("The help pages were not found in the help folder of your Zelvo Online folder."));
    }
    // (100, 100), 800 x 900 in 1/1024 of the screen.
    QScreen* screen = QGuiApplication::primaryScreen();
    // Multiplied before dividing, as whole numbers would lose the fraction: 1024 x 768 gives (100,
    // 75) and 800 x 675.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    window->setGeometry(s.width() * 100 / 1024, s.height() * 100 / 1024, s.width() * 800 / 1024,
                        s.height() * 900 / 1024);
    m_help = window;
    window->show();
}

void FrameWindow::MinimiseServiceWindows() {
    for (QMdiSubWindow* sub : m_documents->subWindowList()) {
        // Service panes can lie at any depth inside a document, so its whole tree is searched and
        // matched by exact class name.
        const QList<QWidget*> widgets = sub->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            const QString cls = WindowClassName(w);
            bool service = false;
            for (const char* name : kServiceClasses) service = service || cls == QLatin1String(name);
            // A hidden pane stays hidden: minimising shows a window.
            if (service && !w->isHidden()) w->showMinimized();
        }
    }
}

void FrameWindow::CloseAllViewersQuestion() {
    if (ShowMessage(this, QStringLiteral("Close all viewer windows?"), Shared().appName, MsgIcon::Question,
                    MsgButtons::YesNo) != kIdYes)
        return;
    // subWindowList returns a copy, so closing windows does not disturb the loop. Documents of
    // other classes stay open.
    for (QMdiSubWindow* sub : m_documents->subWindowList()) {
        if (WindowClassName(sub->widget()) == QLatin1String("vexaViewerClass")) sub->close();
    }
}

void FrameWindow::ForwardToActiveDocument(int command) {
    // The command goes to the document's content, not to the frame around it; with no active
    // document nothing happens.
    if (QMdiSubWindow* sub = m_documents->activeSubWindow()) SendCommand(sub->widget(), command);
}

// Returns the content widget, or null for a class that cannot be created. The document is not
// shown yet: callers first load it and then show parentWidget(), which is the sub-window around
// it. Closing that sub-window deletes the content as well.
QWidget* FrameWindow::OpenDocument(const QString& className, const QString& title, const QRect& geometry) {
    QWidget* content = CreateWindowOfClass(className, nullptr);
    if (!content) return nullptr;
    QMdiSubWindow* sub = m_documents->addSubWindow(content);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(title);
    sub->setGeometry(geometry);
    return content;
}

void FrameWindow::OpenRecord() {
    // Asked before the file dialog, so the user does not choose a file that nothing can display.
    if (!IsWindowClassRegistered(QStringLiteral("vexaViewerClass"))) {
        UnderConstruction();
        return;
    }
    const QString file = ChooseFile(this, cmd::OpenRecord);
    if (file.isEmpty()) return;
    // Closed only after a file has been chosen; a cancelled dialog leaves the sign-on panel in
    // place.
    CloseSignOn();
    if (QWidget* viewer = OpenDocument(QStringLiteral("vexaViewerClass"), QFileInfo(file).fileName(),
                                       QRect(0, 0, 638, 480))) {
        SendCommandText(viewer, cmd::ViewerOpenFile, QFile::encodeName(file).constData());
        viewer->parentWidget()->show();
    }
}

void FrameWindow::OpenClipFile(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) {
        Message(QStringLiteral("The item you selected was not found. Please choose another item."), kIconError);
        return;
    }
    const QByteArray name = QFile::encodeName(fileName);
    // The view points into name, which must therefore live as long as it.
    const std::string_view view(name.constData(), static_cast<std::size_t>(name.size()));
    const QString title = QFileInfo(fileName).fileName();
    // The extension decides who opens the item: records go to a viewer, sounds and pictures to the
    // handlers of their commands, crosswords to their own program. Another extension does nothing.
    if (HasExtension(view, "VUR") || HasExtension(view, "PTV")) {
        CloseSignOn();
        QWidget* viewer = OpenDocument(QStringLiteral("vexaViewerClass"), title, QRect(0, 0, 638, 480));
        if (!viewer) {
            UnderConstruction();
            return;
        }
        SendCommandText(viewer, cmd::ViewerOpenFile, name.constData());
        viewer->parentWidget()->show();
    } else if (HasExtension(view, "WAV") || HasExtension(view, "BMP")) {
        CloseSignOn();
        RunOrUnderConstruction(HasExtension(view, "WAV") ? cmd::OpenSoundBite : cmd::OpenPhoto,
                               CmdArg{0, name.constData()});
    } else if (HasExtension(view, "XWD")) {
        QString error;
        // The crossword program gets the bare file name below "./clips/", not the path passed in,
        // so the item is looked for under the working directory.
        StartCrossword(static_cast<unsigned long>(winId()), QStringLiteral("./clips/") + title, &error);
    }
}

void FrameWindow::StartCrosswordProgram() {
    QString error;
    if (!StartCrossword(static_cast<unsigned long>(winId()), QString(), &error))
        ShowMessage(this, QStringLiteral("The crossword program could not be started.\n") + error, Shared().appName,
                    MsgIcon::Warning);
}

// --- Closing -------------------------------------------------------------------------------------

void FrameWindow::closeEvent(QCloseEvent* event) {
    // On line, the close is refused and a logoff posted. Logoff takes the flag, asks its question
    // and, on OK, queues another close, which then passes this test.
    if (CloseNeedsLogoff(m_services.Phase())) {
        // Exit while on line: the logoff question, and once it is answered OK the program ends.
        m_bCloseAfterLogoff = true;
        PostCommand(this, cmd::Logoff);
        event->ignore();
        return;
    }
    if (Shell().closeViewers) Shell().closeViewers();
    m_documents->closeAllSubWindows();
    CloseSignOn();
    // A document may refuse to close, and one that is left keeps the program open. The steps from
    // here on must wait until that is settled.
    if (!m_documents->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    if (m_dialBox) m_dialBox->Dismiss();
    if (m_help) m_help->close();
    SaveGeometry();
    event->accept();
    // Only reached when the close has been accepted; a frame without the flag leaves the event
    // loop to its owner.
    if (m_bQuitOnClose) QCoreApplication::quit();
}

// --- Registration --------------------------------------------------------------------------------

bool RegisterShellClasses() {
    bool ok = true;
    // Registers the class once, so calling this again is no error. The factory makes frames with
    // the real connection services; other code can construct a FrameWindow with its own.
    if (!IsWindowClassRegistered(QStringLiteral("vexaAppMainClass")))
        ok = RegisterWindowClass({QStringLiteral("vexaAppMainClass"), ClassBackground::None,
                                  [](QWidget* parent, const CmdArg&) -> QWidget* {
                                      return new FrameWindow(RealServices(), parent);
                                  }});
    // The edit class stands first in the expression so that it is registered even when the frame
    // class failed; with ok in front, && would skip the call.
    return RegisterReadOnlyEditClass() && ok;
}

} // namespace zlvo
