// The mail panes of the TV page: what they share (the bounded line, the serif text fields, tab
// stops, a face, the pane base), the mail options and the mail writer, and the registration of the
// six mail, profile, message and forum classes.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/text_fields.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace zlvo::community {

// A one-line input field of at most `limit` characters; a key that would go past the limit shows
// the buffer-full notice.
class MailLine final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailLine)
public:
    MailLine(int id, const QRect& geometry, int limit, bool bordered, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The mail panes' multi-line fields (the shared read-only area and bounded input) in the serif font;
// inputs keep the standard edit colours.
ReadOnlyArea* MailText(ReadOnlyArea* area);
BoundedInput* MailText(BoundedInput* input);

// Where a list's tab stops are, in dialog units; an empty list means a stop every 32 units.
void SetListTabStops(QListWidget* list, std::initializer_list<int> stops_du);

// A face drawn by a pane: a face vector, the empty-seat picture for a vector starting with "-1",
// nothing when empty.
struct PaneFace {
    char szVector[40] = {};
    void Set(const char* vector);
    void Clear() { szVector[0] = '\0'; }
    bool IsSet() const { return szVector[0] != '\0'; }
    bool IsEmptySeat() const;
    void Paint(QPainter& painter, int x, int y) const;
};

// The base of these panes: a child of the TV page that takes commands, coloured dark.
class MailPane : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailPane)
public:
    explicit MailPane(QWidget* parent);

protected:
    // The chat panes' rule: left = side-panel width, top 50, width = parent width - side panel - 104,
    // height = parent height - 154.
    void PlaceAsChatPane();
    void PlaceAt(int x, int y, int width);
    QLabel* MakeLabel(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment, bool visible);
    QListWidget* MakeList(int id, const QRect& geometry, bool visible);
    void ShowControls(std::initializer_list<int> ids, bool show);
    void SetPageCaption(const QString& caption);
    int ParentHeight() const;
    int ParentWidth() const;
};

// "vexaMailClass" (MAILPROC): the mail options, the screen-name entry, the user list and a face.
class MailOptionsPane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailOptionsPane)
public:
    explicit MailOptionsPane(QWidget* parent);
    // UserListEnd: the screen-name entry; UserList: the user list; MailListSelect / MailListPick hide
    // the entry / the list (the page hides its buttons likewise); WriteText and MailProfileExtra: a
    // face vector; PaneClose.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const PaneFace& Face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaneFace m_face;
};

// "vexaMailWriteClass" (MAILWRITEPROC): the outgoing mail's subject and body, and the recipient's
// profile.
class MailWritePane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailWritePane)
public:
    explicit MailWritePane(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
};

// Registers the six classes. False when one cannot be registered.
bool RegisterMailClasses();

} // namespace zlvo::community
