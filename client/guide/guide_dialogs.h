// The personal guide's dialogs: My Favorite Shows ("PZLVODLG"), the customizing dialog of a list
// ("MODIFYZLVO"), Add New Item ("ADDTOPZLVO") and Edit My Picks ("EDITMYPICKS"). Each is modal and
// ends with 1 when it saved something, 0 otherwise.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QString>
#include <string>
#include <vector>

#include "ui/command.h"
#include "ui/command_ids.h"

class QLabel;

namespace zlvo::guide {

// The guide dialogs' own controls.
namespace GuideControl {
enum : int {
    Delete = 2214,       // the customizing and Edit My Picks dialogs' Delete
    Add = 3124,          // the customizing dialog's Add...
    Done = 4000,         // My Favorite Shows: Done, Cancel, Delete and the entry's OK
    Cancel = 4001,
    DeleteShow = 4002,
    AddShow = 4003,
};
}

// What the guide dialogs share: a picture or plain background, texts drawn transparent over it,
// controls found by number and commands by number (the buttons send them).
class GuideDialog : public QDialog, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideDialog)
public:
    // `background` is a library picture number; 0 paints the page brush, -1 the dialog's own.
    GuideDialog(const QString& templateName, const QString& caption, int background, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    QLabel* MakeText(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
    // An owner-drawn image button (library pictures `up` and `pressed`) that sends `id`.
    QWidget* MakeImageButton(int id, int up, int pressed, const QPoint& at, const QString& caption);
    QWidget* MakePushButton(int id, const QRect& geometry, const QString& caption);
    QListWidget* MakeShowList(const QRect& geometry);
    // Asks "Delete the item %s ?" and removes the list's current item on Yes. False when there was
    // none or the user said No.
    bool DeleteCurrentItem(QListWidget* list);
    // Adds `text` to a sorted list (or finds the item already there, whatever its case) and
    // selects it.
    static void AddAndSelect(QListWidget* list, const QString& text);

private:
    int m_nBackground;
};

// "My Favorite Shows": the show names with their selection, an entry field with its OK to add a
// name, Delete, Done (saves list and selection) and Cancel (saves nothing).
class FavoriteShowsDialog final : public GuideDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoriteShowsDialog)
public:
    explicit FavoriteShowsDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateCount();
    QListWidget* m_list;
    QLineEdit* m_entry;
    QLabel* m_count;
};

// The customizing dialog of list 2 (Category), 3 (Actor Name) or 4 (Show Name): Add, Delete, OK
// (saves list and selection when they changed) and Cancel.
class CustomizeDialog final : public GuideDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomizeDialog)
public:
    CustomizeDialog(int list, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    bool Changed() const { return m_bChanged; }

private:
    void UpdateCount();
    int m_nList;
    bool m_bChanged = false;
    QListWidget* m_list;
    QLabel* m_count;
};

// "Add New Item": one entry field of at most 16 characters.
class AddItemDialog final : public GuideDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddItemDialog)
public:
    explicit AddItemDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString Item() const;

private:
    QLineEdit* m_entry;
};

// "Edit My Picks": the picks of "%s.pck" without their codes, the chosen one shown whole in the
// read-only viewer field, Delete, OK (rewrites the file) and Cancel.
class EditPicksDialog final : public GuideDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditPicksDialog)
public:
    explicit EditPicksDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const std::vector<std::string>& RawLines() const { return m_raw; }

private:
    void ShowCurrent();
    bool m_bFileExists = false;
    std::vector<std::string> m_raw; // the hidden list: the file's lines as they are
    QListWidget* m_list;
    QPlainTextEdit* m_viewer;
};

// The frame's commands: My Guide (MyGuideDialog) and Edit My Picks (EditMyPicks). Return the dialog's result.
int RunFavoriteShows(QWidget* owner);
int RunEditPicks(QWidget* owner);

} // namespace zlvo::guide
