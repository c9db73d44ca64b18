// The TV page: the background of the community panes, its button rows, their clicks and the mode
// commands that show and hide them.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstring>
#include <string>

#include "pages/pages.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/sound.h"

namespace zlvo::pages {

namespace {
bool g_bSpeakerButtons = false;
char g_szSendBuffer[2 * 2048] = {};

struct RowButton {
    int id;
    const char* caption; // null: an empty static text rather than a button
    int x;
    bool visible;
    int width = 80;
};
struct ButtonRow {
    int command;
    std::vector<RowButton> buttons;
    std::vector<int> hiddenAfter; // hidden once the row is made
};

const std::vector<ButtonRow>& Rows() {
    static const std::vector<ButtonRow> rows = {
        {3146, {{2312, "Send", 180, true}, {2313, "Leave", 80, true}, {3145, nullptr, 280, true, 240}}, {}},
        {3151,
         {{2196, "Leave", 80, true},
          {2309, "Close", 280, false},
          {2311, "Profile", 180, false},
          {2310, "Send", 180, false},
          {2308, "Ignore", 280, false},
          {2307, "Read", 280, false}},
         {}},
        {3152,
         {{2318, "Leave", 80, true},
          {2314, "Send", 180, true},
          {2343, "Broadcast", 280, true},
          {2315, ">>", 380, true, 40},
          {2344, "--", 422, true, 40},
          {2317, "McOFF", 522, true, 40},
          {2316, "McON", 480, true, 40}},
         {2314, 2315, 2316, 2317, 2343, 2344}},
        {3153,
         {{2323, "Leave", 80, true},
          {2319, "Send", 80, true},
          {2320, ">>", 180, true},
          {2321, "<<", 280, true},
          {2322, "Reply", 380, true},
          {2324, "Delete", 480, false}},
         {2319}},
        {3155, {{2326, "Leave", 80, true}, {2325, "More", 180, true}}, {}},
        {3156, {{2328, "OK", 80, false}, {2329, "List", 180, false}, {2327, "More", 80, false}}, {}},
        {3157, {{2331, "Leave", 80, true}, {2330, "Send", 180, true}}, {}},
        {3158, {{2333, "Leave", 80, true}, {2332, "Send", 180, true}}, {}},
        {3159, {{2196, "Leave", 80, true}}, {}},
        {3160, {{2196, "Leave", 80, true}}, {}},
        {3161, {{2196, "Leave", 80, true}, {2336, "Close", 180, true}}, {}},
    };
    return rows;
}

const ButtonRow* FindRow(int command) {
    for (const ButtonRow& row : Rows())
        if (row.command == command) return &row;
    return nullptr;
}

// The text of a pane's input field.
QString FieldText(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(field)) return t->toPlainText();
    return {};
}
void ClearField(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->clear();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) p->clear();
    if (auto* t = qobject_cast<QTextEdit*>(field)) t->clear();
}

// Appends at most `limit` typed characters of `text` to the send buffer. A line break counts as one
// character and goes out as CR LF, which the request encoder turns into the host's "~~"; the buffer
// has room for a full field of them.
std::size_t Append(std::size_t used, const QString& text, std::size_t limit) {
    QString cut = text.left(static_cast<qsizetype>(std::min<std::size_t>(limit, 1u << 20)));
    const QByteArray bytes = cut.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1();
    const std::size_t n = std::min(static_cast<std::size_t>(bytes.size()), sizeof g_szSendBuffer - 1 - used);
    std::memcpy(g_szSendBuffer + used, bytes.constData(), n);
    g_szSendBuffer[used + n] = '\0';
    return used + n;
}
} // namespace

bool SpeakerButtons() { return g_bSpeakerButtons; }
void SetSpeakerButtonsForTesting(bool on) { g_bSpeakerButtons = on; }
const char* SendBuffer() { return g_szSendBuffer; }

TvPage::TvPage(QWidget* parent) : ServicePage(4000, 1, parent) {
    SetEntry(0, 420, 421, "");
    DarkColours(this);
}

void TvPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmapRaw(painter, 1437, 0, 0);
}

QWidget* TvPage::OwnButton(int id) const {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (ControlId(w) == id && qobject_cast<QAbstractButton*>(w)) return w;
    return nullptr;
}

void TvPage::ShowButton(int id, bool show) {
    if (QWidget* b = OwnButton(id)) b->setVisible(show);
}

void TvPage::ReplaceRow(int row) {
    // Every button among the descendants goes, the panes' owner-drawn buttons included.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        b->hide();
        b->setParent(nullptr);
        b->deleteLater();
    }
    for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->property("rowStatic").toBool()) l->deleteLater();
    m_nRow = row;
    MakeButton(4000, QRect(0, 402, 29, 34), true);
    const ButtonRow* rowDef = FindRow(row);
    if (!rowDef) return;
    const SharedResources& r = Shared();
    for (const RowButton& b : rowDef->buttons) {
        if (!b.caption) {
            auto* label = new QLabel(this);
            label->setProperty("rowStatic", true);
            SetControlId(label, b.id);
            label->setGeometry(b.x, 380, b.width, 16);
            label->setFont(r.hfSmall12Bold);
            label->setTextFormat(Qt::PlainText);
            label->setAccessibleName(QStringLiteral("Room notice"));
            label->setVisible(b.visible);
            continue;
        }
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        SetControlId(button, b.id);
        button->setGeometry(b.x, 380, b.width, 16);
        button->setFont(r.hfSmall12Bold);
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(pal);
        button->setFocusPolicy(Qt::StrongFocus);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id]() { SendCommand(this, id); });
        button->setVisible(b.visible);
    }
    for (int id : rowDef->hiddenAfter) ShowButton(id, false);
}

std::intptr_t TvPage::OnCommand(int id, const CmdArg&) {
    if (FindRow(id)) {
        ReplaceRow(id);
        return 0;
    }
    if (id == 4000 || (id >= 2196 && id <= 2196) || (id >= 2307 && id <= 2344)) {
        ButtonClick(id);
        return 0;
    }
    ModeCommand(id);
    return 0;
}

void TvPage::ButtonClick(int id) {
    auto pane = [this](int paneId) { return FindControl(this, paneId); };
    auto field = [](QWidget* p, int fieldId) { return p ? FindControl(p, fieldId) : nullptr; };
    // Field 2162 of a pane into the send buffer, sent, emptied and focused.
    // A field keeps its text when the parser dropped the request (it waits for a reply).
    auto sendField = [&](int paneId, std::uint16_t request, std::size_t limit) {
        QWidget* f = field(pane(paneId), 2162);
        const std::size_t n = Append(0, FieldText(f), limit);
        if (SendRequestWritten(request, static_cast<std::int16_t>(n), g_szSendBuffer)) ClearField(f);
        if (f) f->setFocus();
    };
    // A subject and a body as one text: "subject~~body", or the body alone when the subject is
    // empty. Both fields are emptied once the request went out.
    auto sendLetter = [&](QWidget* p, std::uint16_t request, bool clearSubject) {
        QWidget* subject = field(p, 2163);
        QWidget* body = field(p, 2162);
        std::size_t n = Append(0, FieldText(subject), 50);
        if (n > 0) n = Append(n, QStringLiteral("~~"), 2);
        n = Append(n, FieldText(body), 1996);
        const bool sent = SendRequestWritten(request, static_cast<std::int16_t>(n), g_szSendBuffer);
        if (sent) {
            if (clearSubject) ClearField(subject);
            ClearField(body);
        }
        if (body) body->setFocus();
        return sent;
    };
    switch (id) {
    case 4000:
        PlaySound(QStringLiteral("button.wav"));
        SendRequest(1016, 0, nullptr);
        break;
    case 2196: SendRequest(1016, 0, nullptr); break;
    case 2307: SendRequest(1020, 0, nullptr); break;
    case 2308: SendRequest(1021, 0, nullptr); break;
    case 2309: SendRequest(1040, 0, nullptr); break;
    case 2310: sendField(3033, 1019, 2046); break;
    case 2311: {
        auto* list = qobject_cast<QListWidget*>(field(pane(3033), 2129));
        if (list && list->currentRow() >= 0 && list->currentItem() && list->currentItem()->isSelected())
            SendRequest(1061, static_cast<std::int16_t>(list->currentRow()), nullptr);
        break;
    }
    case 2312: sendField(3004, 1018, 2046); break;
    case 2313:
    case 2318:
    case 2336: SendRequest(1015, 0, nullptr); break;
    case 2314: sendField(3128, 1018, 2046); break;
    case 2315: SendRequest(1071, 0, nullptr); break;
    case 2316: SendRequest(1073, 0, nullptr); break;
    case 2317: SendRequest(1072, 0, nullptr); break;
    case 2319: {
        sendLetter(pane(3083) ? pane(3083) : pane(3084), 1023, true);
        break;
    }
    case 2320: SendRequest(1024, 0, nullptr); break;
    case 2321: SendRequest(1026, 0, nullptr); break;
    case 2323: SendRequest(1028, 0, nullptr); break;
    case 2324: SendRequest(1027, 0, nullptr); break;
    case 2322: {
        QWidget* reader = pane(3083) ? pane(3083) : pane(3084);
        ShowButton(2319, true);
        for (int f : {2162, 2163, 2131})
            if (QWidget* w = field(reader, f)) w->show();
        if (QWidget* w = field(reader, 2163)) w->setFocus();
        SendRequest(1025, 0, nullptr);
        for (int b : {2322, 2320, 2321, 2323, 2324}) ShowButton(b, false);
        break;
    }
    case 2325: SendRequest(1009, 0, nullptr); break;
    case 2326: SendRequest(1008, 0, nullptr); break;
    case 2327: SendRequest(1033, 0, nullptr); break;
    case 2328:
    case 2329: {
        const std::size_t n = Append(0, FieldText(field(pane(3048), 2162)), 2047);
        SendRequest(id == 2328 ? 1030 : 1031, static_cast<std::int16_t>(n), g_szSendBuffer);
        break;
    }
    case 2330: {
        if (sendLetter(pane(3052), 1035, false)) SendCommandText(MainFrame(), 3079, "Message has been sent.");
        break;
    }
    case 2331:
    case 2333: SendRequest(1036, 0, nullptr); break;
    case 2332: {
        // The whole profile (the field holds at most 2046 characters) and one space.
        QWidget* f = field(pane(3053), 2162);
        std::size_t n = Append(0, FieldText(f), 2046);
        n = Append(n, QStringLiteral(" "), 1);
        if (SendRequestWritten(1062, static_cast<std::int16_t>(n), g_szSendBuffer)) ClearField(f);
        if (f) f->setFocus();
        break;
    }
    case 2343: SendRequest(1076, 0, nullptr); break;
    case 2344:
        if (ShowMessage(this, QStringLiteral("You are about to remove any waiting messages. Do you want to proceed?"),
                        Shared().appName, MsgIcon::Question, MsgButtons::YesNo) == kIdYes)
            SendRequest(1077, 0, nullptr);
        break;
    default: break;
    }
}

void TvPage::ModeCommand(int id) {
    auto show = [this](std::initializer_list<int> ids) {
        for (int b : ids) ShowButton(b, true);
    };
    auto hide = [this](std::initializer_list<int> ids) {
        for (int b : ids) ShowButton(b, false);
    };
    switch (id) {
    case 2215: show({2320, 2322, 2321, 2323}); hide({2319}); break;
    case 2218: hide({2328, 2329, 2327}); break;
    case 2219: show({2328, 2329}); hide({2327}); break;
    case 2220: hide({2328, 2329}); show({2327}); break;
    case 2224: hide({2328}); show({2329}); break;
    case 2225: hide({2327}); break;
    case 2296:
    case 2297:
    case 2298: hide({2328, 2329, 2327}); break;
    case 3024: hide({2310, 2308, 2309}); show({2307, 2311}); break;
    case 3025: show({2310}); hide({2307, 2308, 2311, 2309}); break;
    case 3026:
    case 3027: hide({2307, 2311, 2309}); show({2310, 2308}); break;
    case 3029:
        show({2310});
        if (QWidget* b = OwnButton(2310)) b->setFocus();
        hide({2307, 2308});
        show({2309});
        hide({2311});
        break;
    case 3115: hide({2314, 2315, 2316, 2317, 2343, 2344}); break;
    case 3130:
        g_bSpeakerButtons = true;
        show({2314, 2315, 2316, 2317, 2343, 2344});
        break;
    case 3131:
        g_bSpeakerButtons = true;
        show({2314});
        break;
    case 3132:
        if (!g_bSpeakerButtons) show({2314});
        break;
    case 3133:
    case 3143:
        if (!g_bSpeakerButtons) hide({2314});
        break;
    default: break;
    }
}

} // namespace zlvo::pages
