// The sign-on panel, the preferences panel, and the listing-area and rules dialogs.
#include "session/signon.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include "session/companion_programs.h"
#include "session/dialogs.h"
#include "ui/message_box.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/picture_button.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_util.h"

namespace zlvo {

namespace {
// The items of the sign-on panel's dialog template that do what its picture buttons do.
enum : int {
    // OnCommand handles the first four in the same cases as the matching SignOnButton ids.
    // kTemplateExit has a case of its own, since the panel builds no button for it.
    kTemplateConnect = 1,
    kTemplateCommunications = 1002,
    kTemplatePreferences = 1047,
    kTemplateBetaSurvey = 2022,
    kTemplateExit = 2226,
};
// The rules' "Disable this message in the future" box.
constexpr int kRulesDisable = 2016;

QLabel* StaticText(const QString& text, int id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, id);
    return label;
}

void ErrorBox(QWidget* owner, const char* text) {
    ShowMessage(owner, QString::fromLatin1(text), Shared().appName, MsgIcon::Error);
}

// A caption beside a jewel button; clicking it clicks the button.
class JewelCaption final : public QLabel {
public:
    // The caption does not own the button. AddJewel gives both the same parent, which deletes them
    // together.
    JewelCaption(const QString& text, QAbstractButton* button, QWidget* parent) : QLabel(text, parent), m_button(button) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // click() makes the button emit its clicked signal, so the caption takes the same path through
    // Wire and OnCommand as the button. It does nothing while the button is disabled.
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_button) m_button->click();
    }

private:
    QAbstractButton* m_button;
};

// The id becomes the button's control id and so the command that OnCommand receives when it is
// clicked.
struct JewelItem {
    int id;
    const char* caption;
};

// One jewel button (bitmaps 1516 up, 1517 pressed) at (x, y) with its caption to the right.
void AddJewel(QWidget* parent, const JewelItem& item, int x, int y) {
    const QString caption = QString::fromLatin1(item.caption);
    auto* button = new PictureButton(item.id, 1516, 1517, caption, parent);
    button->move(x, y);
    // The caption is a QLabel, so the dialogs' search for QAbstractButton children does not wire
    // it. It works only through the button passed here.
    auto* label = new JewelCaption(caption, button, parent);
    SetControlId(label, ctl::Caption);
    // The caption starts 8 pixels to the right of the button and takes its height, so the centred
    // text lines up with the picture.
    label->setGeometry(x + button->width() + 8, y, 180, button->height());
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

// Places a row of buttons centred at height y.
void CentreRow(const std::vector<QWidget*>& row, int width, int y, int gap) {
    // The widths are read here, so the widgets need their final size before the call. Two widgets
    // of 100 with a gap of 10 in a width of 482 take 210 and are placed at x = 136 and x = 246.
    int total = 0;
    for (QWidget* w : row) total += w->width();
    total += gap * static_cast<int>(row.size() - 1);
    int x = (width - total) / 2;
    for (QWidget* w : row) {
        w->move(x, y);
        x += w->width() + gap;
    }
}
} // namespace

// --- Sign-on panel ---------------------------------------------------------------------------------

SignOnDialog::SignOnDialog(QObject* frame, QWidget* parent) : CommandDialog(parent), m_frame(frame) {
    setObjectName(QStringLiteral("SIGNON_DLG"));
    setWindowTitle(Shared().appName);
    setModal(false);
    // The panel is deleted after it closes, so Connect and Communications hand their command to
    // the frame before they call close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(482, 356);

    QLabel* title = StaticText(QStringLiteral("Sign On"), ctl::BigText, this);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 8, 482, 48);

    auto field = [this](const QString& caption, int labelId, int fieldId, int y) {
        QLabel* label = StaticText(caption, labelId, this);
        label->setGeometry(40, y, 130, 22);
        auto* edit = new QLineEdit(this);
        // These fields only display settings. They cannot be edited or take the focus, and Refresh
        // fills them.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        SetControlId(edit, fieldId);
        edit->setGeometry(170, y, 272, 22);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, QColor(48, 48, 48));
        pal.setColor(QPalette::Text, Qt::white);
        edit->setPalette(pal);
        edit->setAutoFillBackground(true);
        return edit;
    };
    m_location = field(QStringLiteral("Location Name"), ctl::Header, ctl::Input, 66);
    m_screenName = field(QStringLiteral("Screen Name"), ctl::Label1, ctl::Input2, 96);

    auto* connectButton =
        new PictureButton(SignOnButton::Connect, 1518, 1519, QStringLiteral("CONNECT TO SERVICE"), this);
    auto* prefs = new PictureButton(SignOnButton::Preferences, 1557, 1558, QStringLiteral("Your Preferences"), this);
    CentreRow({connectButton}, 482, 134, 0);
    // Each row is placed from the real height of the one above: the connect button at 134, the
    // preferences 10 pixels below it and the jewels 22 below that. A picture of another height
    // moves everything under it.
    const int prefsY = connectButton->y() + connectButton->height() + 10;
    CentreRow({prefs}, 482, prefsY, 0);

    // The small jewel buttons, each with its caption beside it, in two columns.
    const JewelItem smalls[] = {{SignOnButton::Communications, "Communications Setup"},
                                {SignOnButton::BetaSurvey, "Beta Survey"},
                                {SignOnButton::MailManager, "Mail Manager"},
                                {SignOnButton::Crosswords, "TV Crossword Game"},
                                {SignOnButton::Help, "Help"}};
    const int top = prefs->y() + prefs->height() + 22;
    for (int i = 0; i < 5; ++i) {
        // The first three items fill the left column and the other two the right one. Item 2 goes
        // to (70, top + 68), item 3 to (270, top) and item 4 to (270, top + 34).
        const int column = i < 3 ? 0 : 1;
        const int row = i < 3 ? i : i - 3;
        AddJewel(this, smalls[i], 70 + column * 200, top + row * 34);
    }

    // Has to come after the last button is made, because findChildren sees only the children that
    // exist at this point. A button added later would need its own Wire call.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) Wire(b);
    DarkColours(this);
    Refresh();
    move(80, 80);
    connectButton->setFocus();
}

// Reads the settings again at each call. A change made while the panel is open shows only after
// another Refresh.
void SignOnDialog::Refresh() {
    m_location->setText(QString::fromStdString(settings::Get("ConfigurationName")));
    m_screenName->setText(QString::fromStdString(settings::Get("UserId")));
}

// Most choices are passed to the frame as commands. Connect and Communications also close the
// panel, while the others leave it open behind whatever they start. The preferences and the rules
// are run from here as modal dialogs.
std::intptr_t SignOnDialog::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case SignOnButton::Connect:
    case kTemplateConnect:
        // Without a UserID there is nothing to sign on with. The panel stays open, so the user can
        // go on to the communications setup.
        if (settings::Get("UserID").empty()) {
            ErrorBox(this, kNoSetupConnect);
            return 0;
        }
        PostCommand(m_frame, cmd::Dial);
        close();
        return 0;
    case SignOnButton::Communications:
    case kTemplateCommunications:
        PostCommand(m_frame, cmd::CommunicationsSetup);
        close();
        return 0;
    case SignOnButton::Preferences:
    case kTemplatePreferences:
        if (settings::Get("UserID").empty()) {
            ErrorBox(this, kNoSetupPreferences);
            return 0;
        }
        {
            // The dialog lives on the stack and ends with this block. For that reason
            // PreferencesDialog must not set WA_DeleteOnClose, or Qt would try to delete an object
            // that is not on the heap.
            PreferencesDialog prefs(m_frame, this);
            RunModal(&prefs);
        }
        return 0;
    case SignOnButton::BetaSurvey:
    case kTemplateBetaSurvey: PostCommand(m_frame, cmd::BetaSurvey); return 0;
    case SignOnButton::MailManager: PostCommand(m_frame, cmd::MailManager); return 0;
    case SignOnButton::Crosswords: PostCommand(m_frame, cmd::Crosswords); return 0;
    case SignOnButton::Help: PostCommand(m_frame, cmd::Help); return 0;
    case kTemplateExit: PostCommand(m_frame, cmd::Exit); return 0;
    // No button of the panel sends this. It arrives as a command and shows the rules on top of the
    // panel until they are closed.
    case cmd::FirstTimeMessage: {
        RulesDialog rules(this);
        RunModal(&rules);
        return 0;
    }
    default: return CommandDialog::OnCommand(id, arg);
    }
}

// --- Preferences ---------------------------------------------------------------------------------

PreferencesDialog::PreferencesDialog(QObject* frame, QWidget* parent) : CommandDialog(parent), m_frame(frame) {
    setObjectName(QStringLiteral("PREFERENCES_DLG"));
    setWindowTitle(QStringLiteral("Your Preferences"));
    setModal(true);
    setFixedSize(482, 356);
    QLabel* title = StaticText(QStringLiteral("Your Preferences"), ctl::BigText, this);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 8, 482, 48);

    const JewelItem items[] = {{PreferencesButton::MyGuide, "My Guide"},
                               {PreferencesButton::MyGrid, "My Grid"},
                               {PreferencesButton::MyProfile, "My Profile"},
                               {PreferencesButton::ListingArea, "My Listing Area"}};
    // One column of four, 44 pixels apart, so the last item is at y = 90 + 3 * 44 = 222.
    for (int i = 0; i < 4; ++i) AddJewel(this, items[i], 150, 90 + i * 44);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    // Id 1 is the accept case in OnCommand, so Done needs no handler of its own.
    SetControlId(done, 1);
    done->resize(100, 28);
    // Comes after the resize, as CentreRow works from the width: (482 - 100) / 2 = 191, at y =
    // 316.
    CentreRow({done}, 482, 356 - 40, 0);

    // Wires the four jewel buttons and Done together, so it stays below the code that creates
    // them.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) Wire(b);
    DarkColours(this);
    move(80, 80);
}

// The guide and the grid are commands to the frame. The face composer and the listing area are
// started from here, and the preferences stay open meanwhile.
std::intptr_t PreferencesDialog::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case PreferencesButton::MyGuide: SendCommand(m_frame, cmd::MyGuideDialog); return 0; // as from the menu
    case PreferencesButton::MyGrid: SendCommand(m_frame, cmd::MyGridDialog); return 0;
    case PreferencesButton::MyProfile: {
        QString error;
        // Passing true gives a user without a face file a copy of the active face to begin with.
        // `error` holds the reason only when the call returns false.
        if (!StartFaceComposer(true, &error))
            ShowMessage(this, QStringLiteral("The face composer could not be started.\n") + error, Shared().appName,
                        MsgIcon::Warning);
        return 0;
    }
    case PreferencesButton::ListingArea: {
        ListingAreaDialog area(this);
        RunModal(&area);
        return 0;
    }
    // Both ids end the dialog in the same way. It holds no pending changes, so there is nothing to
    // save or undo.
    case 1:
    case 2: accept(); return 0;
    default: return CommandDialog::OnCommand(id, arg);
    }
}

// --- Listing area --------------------------------------------------------------------------------

ListingAreaDialog::ListingAreaDialog(QWidget* parent) : CommandDialog(parent) {
    setObjectName(QStringLiteral("MYLOCALAREA"));
    setWindowTitle(QStringLiteral("My Listing Area"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    // The row number is what gets saved in MyListingArea: 0 New York, 1 Philadelphia, 2 Chicago.
    // Reordering the items would change the meaning of settings already stored.
    m_list->addItems({QStringLiteral("New York"), QStringLiteral("Philadelphia"), QStringLiteral("Chicago")});
    const int area = settings::GetInt("MyListingArea", 0);
    // A stored value outside the list, such as 5 or -1, selects the first row, so the list opens
    // with a selection.
    m_list->setCurrentRow(area >= 0 && area <= 2 ? area : 0);
    m_list->setFixedHeight(80);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, 2);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    Wire(ok);
    Wire(cancel);
    // A double click on an area does the same as selecting it and pressing OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this]() { OnCommand(1, {}); });
    WhiteColours(this);
    resize(240, sizeHint().height());
    CentreWindow(this);
}

std::intptr_t ListingAreaDialog::OnCommand(int id, const CmdArg& arg) {
    if (id == 1) {
        const int row = m_list->currentRow();
        // currentRow() is -1 when no row is current. The stored area is then kept, and the dialog
        // still closes as accepted.
        if (row >= 0) settings::Set("MyListingArea", std::to_string(static_cast<unsigned>(row)));
        accept();
        return 0;
    }
    if (id == 2) {
        // Cancel leaves MyListingArea as it was, since the choice is written only in the OK
        // branch.
        QDialog::reject();
        return 0;
    }
    return CommandDialog::OnCommand(id, arg);
}

// --- Rules ---------------------------------------------------------------------------------------

RulesDialog::RulesDialog(QWidget* parent) : CommandDialog(parent) {
    setObjectName(QStringLiteral("FIRSTTIMEMESSAGE"));
    setWindowTitle(QStringLiteral("Zelvo Online Rules"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    SetControlId(m_text, ctl::Input);
    // A relative name, so the file is looked for in the current directory of the process.
    QFile file(QStringLiteral("therules.txt"));
    QString text;
    // Latin-1 gives each byte a character, so no file content can fail to decode.
    if (file.open(QIODevice::ReadOnly)) text = QString::fromLatin1(file.readAll());
    // A file that cannot be opened leaves `text` empty, and one holding only white space counts as
    // empty too. Both show the notice instead of a blank page.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("The rules of Zelvo Online could not be shown: the file \"therules.txt\" is missing "
                              "or empty in your Zelvo Online folder.");
    m_text->setPlainText(text);
    m_text->setFont(Shared().hfSans14);
    layout->addWidget(m_text);
    m_disable = new QCheckBox(QStringLiteral("Disable this message in the future"), this);
    SetControlId(m_disable, kRulesDisable);
    layout->addWidget(m_disable);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, 1);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    Wire(ok);
    resize(520, 420);
    CentreWindow(this);
}

QString RulesDialog::RulesText() const { return m_text->toPlainText(); }

std::intptr_t RulesDialog::OnCommand(int id, const CmdArg& arg) {
    if (id == 1) {
        // Written only when the box is ticked and OK is pressed. Closing the dialog another way
        // discards the tick, and an unticked box leaves the setting untouched instead of turning
        // the message back on.
        if (m_disable->isChecked()) settings::Set("FirstTimeMessage", "0");
        accept();
        return 0;
    }
    return CommandDialog::OnCommand(id, arg);
}

} // namespace zlvo
