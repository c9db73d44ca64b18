// The shared dialog base, the notices and error dialogs, and the companion programs.
#include "session/dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/companion_link.h"
#include "session/companion_programs.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/text_util.h"
#include "ui/window_util.h"
#include "zlv/program.h"

namespace zlvo {

CommandDialog::CommandDialog(QWidget* parent) : QDialog(parent) {}

// Subclasses pass on the ids they do not handle, so PaneClose closes a dialog that has no case of
// its own for it. Other ids have no effect and answer 0.
std::intptr_t CommandDialog::OnCommand(int id, const CmdArg&) {
    if (id == cmd::PaneClose) close();
    return 0;
}

// The id is read at the click, not here, so SetControlId may come before or after Wire. OnCommand
// is virtual, so the click reaches the subclass's handler. With `this` as the context object the
// connection ends with the dialog.
void CommandDialog::Wire(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this, button]() { OnCommand(ControlId(button), {}); });
}

// QDialog answers Escape with reject(), which would end the dialog without passing through
// OnCommand. Accepting the event stops it here, so it does not travel on to the parent widget.
void CommandDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !AllowEscape()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {
// Some texts come from the settings or from a caller's status string. Plain format shows any
// markup in them literally, and word wrap lets long sentences fit the dialog's width.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The pattern background with transparent texts that the notices and error dialogs use.
void PatternBackground(QWidget* w) {
    // The labels in the dialog inherit the black WindowText and do not fill their own background,
    // so the pattern shows through behind the text.
    QPalette pal = w->palette();
    pal.setBrush(QPalette::Window, Shared().hbrPattern);
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QString SupportPhone() { return QString::fromStdString(settings::Get("SupportPhone", "1-800-555-0142")); }
} // namespace

// The notice is returned without being shown, so the caller shows it. It has no button and ignores
// Escape. It goes away when it is closed, for instance by cmd::PaneClose, and then deletes itself.
QDialog* CreateUploadNotice(bool survey, QWidget* parent) {
    auto* dialog = new CommandDialog(parent);
    dialog->setObjectName(survey ? QStringLiteral("SENDSURVEYDLG") : QStringLiteral("SENDOFFLINEMAILDLG"));
    dialog->setWindowTitle(survey ? QStringLiteral("Online Survey") : QStringLiteral("Sending Offline Mail"));
    dialog->setModal(false);
    PatternBackground(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* text = PlainLabel(
        survey ? QStringLiteral("Thank you for participating in our survey.  Please wait while we transfer your response.")
               : QStringLiteral("Thank you for using Zelvo Online.  Please wait while we transfer your offline mail."),
        dialog);
    text->setFont(Shared().hfSans14);
    layout->addWidget(text);
    dialog->setFixedSize(360, 110);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    CentreWindow(dialog);
    return dialog;
}

// Builds the dialog from top to bottom: the texts of `kind`, the status text if there is one, then
// OK. This is a plain QDialog, so unlike the CommandDialog notices it can be left with Escape. It
// does not delete itself on close, so the caller deletes it or leaves that to the parent.
QDialog* CreateInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(Shared().appName);
    dialog->setModal(true);
    PatternBackground(dialog);
    auto* layout = new QVBoxLayout(dialog);
    // Labels appear in the order of the calls. The label is returned so that a caller can give it
    // a control id.
    auto add = [&](const QString& text, const QFont& font) {
        QLabel* label = PlainLabel(text, dialog);
        label->setFont(font);
        layout->addWidget(label);
        return label;
    };
    switch (kind) {
    case InfoDialog::NetworkError:
        dialog->setObjectName(QStringLiteral("NETWORKNOTWORKINGDLG"));
        add(QStringLiteral("We cannot connect you to the server at this time.  This results from a temporary "
                           "overload or network problem."), Shared().hfSans14);
        add(QStringLiteral("Please try again a little later."), Shared().hfSans14);
        break;
    case InfoDialog::InvalidAccount: {
        dialog->setObjectName(QStringLiteral("INVALIDACCOUNTDLG"));
        add(QStringLiteral("You have entered an invalid account number or password in settings.  Please note the "
                           "status code below and contact customer service at ") + SupportPhone() +
                QStringLiteral("."), Shared().hfSans14);
        // This label is added even when the status text is empty, so the account dialog has a
        // kInfoStatusCode control in either case.
        QLabel* code = add(statusText, Shared().hfSans15Bold);
        SetControlId(code, kInfoStatusCode);
        break;
    }
    case InfoDialog::UnderConstruction:
        dialog->setObjectName(QStringLiteral("NOTWORKINGDLG"));
        add(QString::fromLatin1(kUnderConstructionText), Shared().hfSans16Bold);
        break;
    case InfoDialog::About:
        dialog->setObjectName(QStringLiteral("ABOUTDLG"));
        add(QString::fromStdString(settings::Get("AboutRelease", "Zelvo Online for Linux, release 0.1")),
            Shared().hfSans16Bold);
        add(QString::fromStdString(settings::Get(
                "AboutMaker", "Client software by the Zelvo Online team.")), Shared().hfSans14);
        add(QString::fromStdString(settings::Get(
                "AboutContent", "Service content and listings belong to their owners; the demo service "
                                "carries sample data only.")), Shared().hfSans14);
        break;
    }
    // InvalidAccount has placed its status text already. Without the test it would appear twice,
    // under the same control id.
    if (kind != InfoDialog::InvalidAccount && !statusText.isEmpty()) {
        QLabel* extra = add(statusText, Shared().hfSans14);
        SetControlId(extra, kInfoStatusCode);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    SetControlId(ok, 1);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    dialog->resize(420, dialog->sizeHint().height());
    CentreWindow(dialog);
    return dialog;
}

// Blocks until the dialog ends and returns its result. The result is taken first and the dialog
// deleted afterwards, as it has no WA_DeleteOnClose.
int RunInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent) {
    QDialog* dialog = CreateInfoDialog(kind, statusText, parent);
    const int result = RunModal(dialog);
    delete dialog;
    return result;
}

namespace {
// Holds the program name in a local static, set to its default at the first call. The reference
// returned lets SetCompanionPrograms replace the name in place.
QString& FaceComposerProgram() {
    static QString name = QStringLiteral("mugra");
    return name;
}
QString& CrosswordProgram() {
    static QString name = QStringLiteral("zlvcp");
    return name;
}
} // namespace

// Takes effect from the next start. Both names are replaced as given, so an empty string does not
// bring the default back.
void SetCompanionPrograms(const QString& faceComposer, const QString& crossword) {
    FaceComposerProgram() = faceComposer;
    CrosswordProgram() = crossword;
}

// Opens the face file named after the user, so the UserID \"Ann7\" gives \"Ann7.fce\". `error` may
// be null and is written only when the result is false.
bool StartFaceComposer(bool copyActive, QString* error) {
    const std::string userId = settings::Get("UserID");
    // The id becomes part of a file name, so anything but letters and digits, such as a slash or a
    // dot, is refused before a path is made from it.
    if (userId.empty() || !IsLettersAndDigits(userId)) {
        if (error) *error = QStringLiteral("The screen name must be letters and digits only to name a face file.");
        return false;
    }
    const QString faceFile = QString::fromStdString(userId) + QStringLiteral(".fce");
    // Only a user without a face file gets a copy of the active one. A file that exists is left as
    // it is, so a face drawn earlier is not overwritten.
    if (copyActive && !QFile::exists(faceFile)) CopyFileBlocks("active.fce", faceFile.toStdString());
    WaitCursor wait;
    std::string why;
    const bool ok =
        zlv::StartProgram({CompanionProgramPath(FaceComposerProgram()).toStdString(), faceFile.toStdString()}, &why);
    if (!ok && error) *error = QString::fromStdString(why);
    return ok;
}

// The arguments go in a fixed order: the program, \"/magic\", the frame id in decimal and, if
// there is one, the puzzle file. Frame 42 without a puzzle gives the path, \"/magic\" and \"42\".
bool StartCrossword(unsigned long frameId, const QString& puzzleFile, QString* error) {
    std::vector<std::string> argv = {CompanionProgramPath(CrosswordProgram()).toStdString(), "/magic",
                                     std::to_string(frameId)};
    if (!puzzleFile.isEmpty()) argv.push_back(puzzleFile.toStdString());
    WaitCursor wait;
    // The game's commands back (a new start, a clip to open) come over the frame's socket; without it
    // the game still runs.
    ListenForCompanions(frameId, nullptr);
    std::string why;
    // The program starts after the listening call, so that a command it sends early does not come
    // before the frame has been told to listen.
    const bool ok = zlv::StartProgram(argv, &why);
    if (!ok && error) *error = QString::fromStdString(why);
    return ok;
}

} // namespace zlvo
