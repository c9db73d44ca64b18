// The hit lists beside a search form: the plain list of the host's lines with tab stops, and the
// listings list whose owner-drawn lines show a time, a channel badge and a title and which keeps
// every line of every page in a hidden list.
#pragma once

#include <QFrame>
#include <QListWidget>
#include <QStyledItemDelegate>

#include "ui/command.h"

namespace zlvo::listings {

// "vexaHitlistClass" (plain) and "vexaListingsHitlist" (listings).
class HitList final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HitList)
public:
    HitList(bool listingsKind, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    bool IsListingsKind() const { return m_hidden != nullptr; }
    bool IsStandAlone() const { return m_bStandAlone; }
    // The text of visible line `row`: the list's own text, or its hidden line in the listings kind.
    QString LineText(int row) const;

private:
    void Choose(int row);
    QListWidget* m_list;
    QListWidget* m_hidden = nullptr;
    bool m_bStandAlone = false;
};

// Draws a plain hit-list line with its tabs at 42, 72 and 104 dialog units.
class TabStopDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabStopDelegate)
public:
    explicit TabStopDelegate(QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws a listings line from the hidden list: leading text in blue, the channel in a badge, the
// rest black on white (white on black when selected). Also used for lists of channel markup.
class ListingsLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingsLineDelegate)
public:
    // `hidden` holds the texts; an item's value (user role) is its index there. Without a hidden
    // list the item's own text is drawn.
    ListingsLineDelegate(QListWidget* hidden, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListWidget* m_hidden;
};

bool RegisterHitListClasses();

} // namespace zlvo::listings
