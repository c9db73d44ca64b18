// The clip library dialogs, built in code: 100 "Personal Scrapbin", 101 "Add item to scrapbin",
// IDD_NEWFOLDER "Create New Folder" and IDD_NEWITEM "Add Item to Scrapbin".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QStyledItemDelegate>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace scrapbin {

// Control identifiers (each control's objectName is its number).
enum ControlId : int {
    kIdOk = 1,            // "Done" in dialog 100, "OK" in the name dialogs
    kIdCancel = 2,        // Escape, the close box, "Cancel"
    kIdClipList = 101,    // dialog 100: folders and items
    kIdNewFolder = 102,
    kIdDelete = 103,
    kIdAddItem = 105,
    kIdFolderName = 1000, // dialog 100: the current folder's name
    kIdFolderList = 1000, // dialog 101: the folders
    kIdNew = 1002,        // dialog 101: "New"
    kIdNameEdit = 1003,   // the description or folder name
};

// The command the owner of dialog 100 receives with the path of the item the user opens.
constexpr int kCmdOpenClipItem = 2302;

// What a list line of dialog 100 holds, kept in the line's item data.
enum LineKind { kFolderLine = 1, kItemLine = 2 };
enum LineRole { kRoleKind = Qt::UserRole, kRoleIdentifier, kRolePath, kRoleOpen };

// IDD_NEWFOLDER (for New Folder and for "New" of dialog 101) and IDD_NEWITEM: one edit 1003.
class NameDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameDialog)

public:
    enum Kind { kNewFolder, kSaveAsNewFolder, kNewItem };
    NameDialog(QWidget* parent, Kind kind, const QString& text = QString());
    ~NameDialog() override;
    Kind DialogKind() const { return m_kind; }
    QString Text() const;
    // 1 (OK) accepts, 2 (Cancel) rejects.
    bool Command(int id);

private:
    Kind m_kind;
    QLineEdit* m_edit = nullptr;
};

// Draws a line of dialog 100: the folder or item icon and the text, items indented by two icons.
class ClipLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipLineDelegate)

public:
    explicit ClipLineDelegate(QObject* parent);
    ~ClipLineDelegate() override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Dialog 100: the folders and items as a tree in one list.
class ScrapbinDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrapbinDialog)

public:
    ScrapbinDialog(QWidget* owner, std::string ini);
    ~ScrapbinDialog() override;
    // Loads the icons and lists the folders.
    void Start();
    // A control command: 1 Done, 2 Cancel, 101 open or close the line `param` (-1: the current
    // line), 102 New Folder, 103 Delete, 105 Add Item. False when it does not apply.
    bool Command(int id, std::intptr_t param = -1);
    QListWidget* List() const { return m_list; }
    // Repaints the lists of every open dialog 100 (after the icons were remade).
    static void RepaintAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidgetItem* FolderLine(int slot, const std::string& name) const;
    QListWidgetItem* ItemLine(int folder, int item, const std::string& path, const std::string& description) const;
    int FolderRowOf(int row) const;
    bool IsFolderOpen(std::uint32_t identifier) const;
    void Activate(int row);
    void OpenFolder(int row);
    void CloseFolder(int row);
    void AddItem();
    void NewFolder();
    void DeleteSelected();
    void UpdateFolderName();

    QWidget* m_pOwner;
    std::string m_szIni;
    QListWidget* m_list = nullptr;
    QLabel* m_folderName = nullptr;
    std::vector<std::uint32_t> m_openFolders;
};

// Dialog 101: choose or create the folder for an item and edit its description.
class SaveAsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveAsDialog)

public:
    SaveAsDialog(QWidget* owner, std::string ini, std::string itemPath, const QString& description);
    ~SaveAsDialog() override;
    // Lists the folders and focuses the description.
    void Start();
    // 1000 adds the item to the folder on line `param` (-1: the current line) and closes with 1;
    // 1002 "New"; 2 Cancel. False when it does not apply.
    bool Command(int id, std::intptr_t param = -1);
    QListWidget* List() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddToFolder(int row);
    void NewFolder();

    std::string m_szIni;
    std::string m_szPath;
    QListWidget* m_list = nullptr;
    QLineEdit* m_description = nullptr;
};

} // namespace scrapbin
