// The personal guide store for the client's windows: list boxes, the hit list's guide document,
// Open My Guide, picks from the viewer and the start-up purge, with their messages.
#include "guide/guide_lists.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <ctime>

#include "guide/guide_export.h"
#include "session/dialogs.h"
#include "ui/command.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "zlv/atomic_file.h"

namespace zlvo::guide {

namespace {

const char* const kFormatError =
    "File format error found.  Please update Personal Zelvo by selecting <Update My Guide> from the file menu";

// Fetched on each use, so a message carries the name that Shared() holds at that moment.
QString AppName() { return Shared().appName; }

void Report(QWidget* owner, const char* text, const QString& caption, MsgIcon icon) {
    ShowMessage(owner, QString::fromLatin1(text), caption, icon);
}

void CannotSave(QWidget* owner) {
    Report(owner, "Your personal guide settings could not be saved.", AppName(), MsgIcon::Warning);
}

// Both hooks are empty by default, which means the system clock and the real save dialog.
std::function<std::time_t()> g_clock;
std::function<QString(const QString&)> g_exportPathHook;

// Row numbers count from 0 in ascending order. They have a meaning only together with the item
// order of the list, so a list whose order changed must be saved along with its selection.
std::vector<int> SelectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

} // namespace

void SetGuideClockForTesting(std::function<std::time_t()> clock) { g_clock = std::move(clock); }
std::time_t GuideNow() { return g_clock ? g_clock() : std::time(nullptr); }
void SetExportPathHookForTesting(std::function<QString(const QString&)> hook) { g_exportPathHook = std::move(hook); }

// The header's extern declarations give these constants external linkage; without them a const at
// namespace scope would be private to this file.
const char* const kNoGuideMessage = "No personal guide yet: choose Update My Guide while connected";

const char* const kNotAListingMessage =
    "During the test, listings can only be added to your Guide from \"Tonight's Prime Time\", \"Extended "
    "Listings\", \"Movies on TV\", \"Sports Events\", and \"My Grid\".";

// The length is passed explicitly, so the text does not end at an embedded zero byte.
QString FromGuideText(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of FromGuideText for Latin-1 text. Characters outside Latin-1, which a user can type
// into an entry field, do not survive the conversion.
std::string ToGuideText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

GuidePaths CurrentGuidePaths(std::size_t idLength) {
    GuidePaths paths;
    paths.dir = ".";
    // substr cuts a longer identifier and leaves a shorter or empty one as it is. Code that reads
    // and code that writes the guide must use the same length, or they would work on different
    // files.
    paths.userId = settings::Get("UserID").substr(0, idLength);
    return paths;
}

int FillGuideList(QListWidget* list, int number, bool withSelection) {
    if (!list) return 0;
    const GuideProfile profile = ReadGuideProfile(CurrentGuidePaths());
    const int area = settings::GetInt("MyListingArea", 0);
    // Adds to what the list box already holds; a caller that refills a list has to clear it first.
    for (const auto& item : GuideListItems(profile, number, area, GuideNow()))
        list->addItem(FromGuideText(item));
    if (!withSelection) return 0;
    int selected = 0;
    // Selecting is a second pass because rows in a sorted list box move while items are still
    // being inserted.
    for (int k : StoredSelection(profile, number)) {
        // A stored number can lie beyond the end when the list has become shorter; it is skipped
        // and not counted.
        if (k >= list->count()) continue;
        list->item(k)->setSelected(true);
        ++selected;
    }
    return selected;
}

bool SaveGuideList(QWidget* owner, const QListWidget* list, int number) {
    std::vector<std::string> items;
    if (list)
        for (int i = 0; i < list->count(); ++i) items.push_back(ToGuideText(list->item(i)->text()));
    // Calls the store's overload of the same name, chosen by its GuidePaths argument. A null list
    // box arrives there as an empty list.
    const bool ok = guide::SaveGuideList(CurrentGuidePaths(), number, items);
    if (!ok) CannotSave(owner);
    return ok;
}

bool SaveGuideSelection(QWidget* owner, const QListWidget* list, int number) {
    // A null list box stores an empty selection. The rows refer to the items as last saved, so
    // after a change to the items SaveGuideList has to run first; it also clears the selection
    // line.
    const bool ok = guide::SaveGuideSelection(CurrentGuidePaths(), number, list ? SelectedRows(list) : std::vector<int>{});
    if (!ok) CannotSave(owner);
    return ok;
}

std::array<std::string, 6> BuildShowSearch() {
    const GuideProfile profile = ReadGuideProfile(CurrentGuidePaths());
    // The sections start at the first editable list, so the list number is reduced by
    // kListCategory: with Category as 2 and Show Name as 4, the index is 2.
    return guide::BuildShowSearch(profile.sections[kListShow - kListCategory], StoredSelection(profile, kListShow));
}

// Copies the hidden list's lines in their order and stamps the document with GuideNow. On failure
// the user gets a warning and the status line keeps its text.
void StoreGuideFromHitList(QWidget* hitList) {
    if (!hitList) return;
    std::vector<std::string> lines;
    if (auto* hidden = FindControlAs<QListWidget>(hitList, 2270))
        for (int i = 0; i < hidden->count(); ++i) lines.push_back(ToGuideText(hidden->item(i)->text()));
    if (!WriteGuideDocument(CurrentGuidePaths(), lines, GuideNow())) {
        Report(hitList, "Your personal guide could not be written.", AppName(), MsgIcon::Warning);
        return;
    }
    if (QWidget* frame = MainFrame()) SendCommandText(frame, 3079, "Personal Zelvo updated");
}

namespace {
// Builds "final.tmp"; false, with the reason shown, when there is no guide to show.
bool MergeForOwner(QWidget* owner, const GuidePaths& paths) {
    // Each outcome other than Ready shows its own message here, so callers just return on false
    // and must not report again.
    switch (MergeGuide(paths)) {
    case MergeResult::NoGuide: Report(owner, kNoGuideMessage, AppName(), MsgIcon::Information); return false;
    case MergeResult::FormatError: Report(owner, kFormatError, AppName(), MsgIcon::None); return false;
    case MergeResult::ReadError: Report(owner, "Read ERROR.", AppName(), MsgIcon::None); return false;
    case MergeResult::WriteError:
        Report(owner, "Your personal guide could not be written.", AppName(), MsgIcon::Warning);
        return false;
    case MergeResult::Ready: break;
    }
    return true;
}
} // namespace

bool OpenMyGuide(QWidget* owner) {
    const GuidePaths paths = CurrentGuidePaths();
    if (!MergeForOwner(owner, paths)) return false;
    QMdiArea* documents = DocumentArea();
    // True means that the merge succeeded, not that a viewer is on screen: without a document area
    // the merged file is simply left in place.
    if (!documents) return true;
    // Created without a parent, because addSubWindow below takes it over; closing the subwindow
    // then deletes both.
    QWidget* viewer = CreateWindowOfClass(QStringLiteral("vexaViewerClass"), nullptr);
    if (!viewer) {
        // The merged guide is ready, but this build has no record viewer to show it in.
        RunInfoDialog(InfoDialog::UnderConstruction, QString(), owner);
        return true;
    }
    QMdiSubWindow* sub = documents->addSubWindow(viewer);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QStringLiteral("final.tmp"));
    sub->setGeometry(QRect(0, 0, 638, 480));
    // The encoded path is kept in a named variable so that the pointer passed with the command
    // stays valid during the call.
    const QByteArray path = QFile::encodeName(QString::fromStdString(paths.MergedGuide()));
    SendCommandText(viewer, 1100, path.constData());
    sub->show();
    return true;
}

bool ExportMyGuide(QWidget* owner) {
    const GuidePaths paths = CurrentGuidePaths();
    if (!MergeForOwner(owner, paths)) return false;
    std::string merged;
    // The merge leaves its result in a file, so the export reads that file back and does not get
    // the text directly.
    if (!zlv::ReadWholeFile(paths.MergedGuide(), merged)) {
        Report(owner, "Read ERROR.", AppName(), MsgIcon::None);
        return false;
    }
    const std::vector<GuideAiring> airings = ParseGuideAirings(merged);
    // Checked before the save dialog, so the user is not asked for a file name when there is
    // nothing to write.
    if (airings.empty()) {
        Report(owner, "Your personal guide lists no shows to export. Choose Update My Guide while connected.", AppName(),
               MsgIcon::Information);
        return false;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist; the home folder is suggested then.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString suggested = folder + QLatin1Char('/') + FromGuideText(paths.userId) + QStringLiteral("-guide.ics");
    QString path = g_exportPathHook
                       ? g_exportPathHook(suggested)
                       : QFileDialog::getSaveFileName(owner, QStringLiteral("Export My Guide"), suggested,
                                                      QStringLiteral("iCalendar (*.ics);;XMLTV listings (*.xml)"));
    // An empty path is a cancelled dialog, so it ends without a message.
    if (path.isEmpty()) return false;
    // The name decides the format, not the filter chosen in the dialog: "guide.XML" becomes XMLTV,
    // "guide" becomes "guide.ics", and "guide.txt" keeps its name but holds iCalendar text.
    const bool xmltv = path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
    if (!xmltv && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ics");
    const int area = settings::GetInt("MyListingArea", 0);
    const std::string text = xmltv ? GuideToXmltv(airings, area) : GuideToICalendar(airings, area, GuideNow());
    std::string error;
    // The error text is shown with the path, so the user can tell why the folder was refused.
    if (!zlv::WriteFileAtomic(QFile::encodeName(path).toStdString(), text, &error)) {
        ShowMessage(owner,
                    QStringLiteral("Your guide could not be exported to %1.\n%2\nChoose another folder and try again.")
                        .arg(path, QString::fromStdString(error)),
                    AppName(), MsgIcon::Warning);
        return false;
    }
    if (QWidget* frame = MainFrame())
        SendCommandText(frame, 3079, QStringLiteral("My Guide exported").toLatin1().constData());
    return true;
}

// True means that the user has been told the outcome, not that the pick was stored: a file that
// cannot be opened and damaged data return true as well. Just NotListing leaves the message to the
// caller.
bool AddPickFromRecord(QWidget* owner, const std::string& record) {
    switch (AddPick(CurrentGuidePaths(), record)) {
    case PickResult::NotListing: return false;
    case PickResult::CannotOpen: Report(owner, "Cannot open or create MyPicks file.", QString(), MsgIcon::None); break;
    case PickResult::Damaged: Report(owner, "Error #2 found in My Picks data.", AppName(), MsgIcon::Error); break;
    case PickResult::Added:
        Report(owner, "This listing has been successfully added to your personal Zelvo", QStringLiteral("My Guide"),
               MsgIcon::Information);
        break;
    }
    return true;
}

void PurgePicksAtStartup() {
    // The purge has finished by the time the first message appears. Each problem gets its own box,
    // shown without an owner window.
    for (const PurgeProblem& problem : PurgeOldPicks(".", GuideNow())) {
        const QString text = QStringLiteral("Error #%1 found in My Picks data.").arg(problem.error);
        ShowMessage(nullptr, text, AppName(), MsgIcon::Error);
    }
}

} // namespace zlvo::guide
