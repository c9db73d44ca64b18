// The clip library dialogs driven offscreen against a temporary profile file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "clip_store.h"
#include "dialogs.h"
#include "list_icons.h"
#include "scrapbin.h"
#include "scrapbin_ui.h"
#include "zlv/atomic_file.h"
#include "zlv/bitmap.h"
#include "zlv/profile.h"

// The frame's part: receives the opened item's path with command 2302.
class OwnerWindow final : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE enters the method in the meta-object, where SendOwnerCommand looks it up by name
    // and by the argument types int and quintptr; changing either type here would make the call
    // fail at run time, not at compile time. The text is copied at once, because its address is
    // good only during the call and the tests read the list later.
    Q_INVOKABLE void command(int id, quintptr param) {
        commands.push_back({id, std::string(reinterpret_cast<const char*>(param))});
    }
    std::vector<std::pair<int, std::string>> commands;
};

namespace scrapbin {
namespace {

// Qt allows one application object per process and needs it before the first widget. The static
// initialiser runs once, so repeated calls cost nothing, and an application created elsewhere is
// left in use. The object is never deleted and so outlives the tests' widgets.
void EnsureApp() {
    // QApplication keeps a reference to argc and the pointer argv, so these must live as long as
    // the application does and cannot be plain locals.
    static int argc = 1;
    static char name[] = "scrapbin_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Folder 1 "Shows" with a deleted first item and Leo; folder 2 deleted; folder 3 "Pictures".
const char* const kLibrary = "[System]\r\nMaxEntry=3\r\nFolder1=Shows\r\nFolder2=|\r\nFolder3=Pictures\r\n"
                             "[Folder1]\r\nMaxEntry=3\r\nFile1=|\r\nFile2=./clips/leo.vur;Leo\r\nFile3=./clips/tv.vur;TV tonight\r\n"
                             "[Folder2]\r\nMaxEntry=0\r\n"
                             "[Folder3]\r\nMaxEntry=1\r\nFile1=./clips/cap.bmp;Cap\r\n";

// Gives each test a fresh library file and answers every dialog through the hooks, so nothing
// waits for a user. A test sets the answers in the members, sends commands to a dialog, then
// checks the list, the recorded texts and the keys in the file.
class ClipDialogTest : public testing::Test {
protected:
    // Members are constructed in the order they are declared, and m_owner is a widget. SetUp would
    // be too late to create the application, since it runs after the whole fixture has been
    // constructed.
    struct AppFirst {
        AppFirst() { EnsureApp(); }
    } m_appFirst; // before any widget member
    void SetUp() override {
        EnsureApp();
        m_ini = m_dir.path().toStdString() + "/scrapbin.ini";
        zlv::WriteFileAtomic(m_ini, kLibrary);
        // The hooks capture this and read the answer members when they are called, so a test can
        // change m_answer or m_chosenFile between two commands. Caption and text are joined, so
        // one string checks both.
        SetMessageHook([this](const QString& text, const QString& caption) {
            m_messages.push_back(caption + QStringLiteral(": ") + text);
            return m_answer;
        });
        // m_chosenFile starts out null, which the dialog takes as a cancelled file choice.
        SetOpenFileHook([this](const QString& caption, const QString&, const QString&) {
            m_fileCaption = caption;
            return m_chosenFile;
        });
        // The nested dialog is never shown: the hook fills in its field and returns the result a
        // user would have caused. Widgets carry their control number as object name, and each
        // dialog run this way must have the name field, because the pointer is used unchecked.
        SetModalHook([this](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::number(kIdNameEdit));
            // Read before the field is overwritten below, so that tests can check what the dialog
            // proposed.
            m_nestedProposal = edit->text();
            m_nestedTitle = dialog.windowTitle();
            // Tests for null, not for empty, so a test can still accept the dialog with blank
            // text.
            if (m_nestedText.isNull())
                return static_cast<int>(QDialog::Rejected);
            edit->setText(m_nestedText);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // The hooks live in static storage and outlast the fixture they captured. Left in place, the
    // next dialog function would call into a destroyed object.
    void TearDown() override {
        SetMessageHook({});
        SetOpenFileHook({});
        SetModalHook({});
    }
    std::string Key(const char* section, const char* key) const {
        return zlv::profile::GetString(m_ini, section, key, std::string("<none>"));
    }
    static QStringList Lines(QListWidget* list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    static QString FolderLabel(QDialog& dlg) {
        return dlg.findChild<QLabel*>(QString::number(kIdFolderName))->text();
    }

    QTemporaryDir m_dir;
    std::string m_ini;
    OwnerWindow m_owner;
    QStringList m_messages;
    // Confirmations are accepted unless a test says otherwise.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    QString m_chosenFile;
    QString m_fileCaption;
    QString m_nestedText; // null: the nested dialog is cancelled
    QString m_nestedProposal, m_nestedTitle;
};

// The deleted folder 2 takes no line, so list rows and folder slots differ from the start: row 1
// is folder 3. The first row is selected at once, and the label follows it.
TEST_F(ClipDialogTest, OpensWithTheLiveFoldersClosed) {
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Personal Scrapbin"));
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Pictures")}));
    EXPECT_EQ(dlg.List()->currentRow(), 0);
    EXPECT_EQ(FolderLabel(dlg), QStringLiteral("Shows"));
    EXPECT_TRUE(ListIcons::IsLoaded());
    // A slot marked "|" is an ordinary deleted one and must not raise the message about a missing
    // slot.
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ClipDialogTest, ReportsAMissingSlotOnceAndListsTheRest) {
    // Replaces the fixture's file before the dialog reads it. Slots 1 and 3 have no key, yet only
    // one message is expected for the two gaps.
    zlv::WriteFileAtomic(m_ini, "[System]\r\nMaxEntry=4\r\nFolder2=Shows\r\nFolder4=Films\r\n");
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    // The caption names "./scrapbin.ini" although the dialog was given a path in the temporary
    // directory.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("./scrapbin.ini: Missing INI file")});
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Films")}));
}

TEST_F(ClipDialogTest, FolderOpensAndClosesAndItsItemGoesToTheOwner) {
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    // This command with a row number acts on that line: a folder line opens or closes, an item
    // line sends its path to the owner and ends the dialog.
    ASSERT_TRUE(dlg.Command(kIdClipList, 0));
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Leo"),
                                              QStringLiteral("TV tonight"), QStringLiteral("Pictures")}));
    // Selecting a line opens nothing but updates the label to the folder the line belongs to, so
    // row 2, an item, shows "Shows" again.
    dlg.List()->setCurrentRow(3);
    EXPECT_EQ(FolderLabel(dlg), QStringLiteral("Pictures"));
    dlg.List()->setCurrentRow(2);
    EXPECT_EQ(FolderLabel(dlg), QStringLiteral("Shows"));

    // Enter on the folder line closes it again.
    dlg.List()->setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the list can be checked on the next line
    // without running an event loop.
    QApplication::sendEvent(dlg.List(), &enter);
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Pictures")}));
    // The Enter that closed the folder must not also finish the dialog with 1, the result it has
    // after an item was sent.
    EXPECT_FALSE(dlg.isHidden() && dlg.result() == 1);

    // The folder has to be opened again first: while it is closed, row 1 is the folder Pictures
    // and not Leo.
    ASSERT_TRUE(dlg.Command(kIdClipList, 0));
    ASSERT_TRUE(dlg.Command(kIdClipList, 1));
    ASSERT_EQ(m_owner.commands.size(), 1u);
    // The owner gets only the path part of the entry, without the description.
    EXPECT_EQ(m_owner.commands[0], (std::pair<int, std::string>{2302, "./clips/leo.vur"}));
    EXPECT_EQ(dlg.result(), 1);
}

TEST_F(ClipDialogTest, AddItemProposesTheCaptionAndFillsTheOpenFolder) {
    std::string record = m_dir.path().toStdString() + "/guide.vur";
    // The text between the marks, "My Week", is what the description dialog must propose.
    zlv::WriteFileAtomic(record, "~A Guide ~~ ~I My Week ~J");
    m_chosenFile = QString::fromStdString(record);
    m_nestedText = QStringLiteral("My week of shows");
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    dlg.Command(kIdClipList, 0); // open Shows
    // The selected line is an item, so the new item has to go to the folder that holds it.
    dlg.List()->setCurrentRow(1); // Leo
    ASSERT_TRUE(dlg.Command(kIdAddItem));
    EXPECT_EQ(m_fileCaption, QStringLiteral("Add file to scrapbin"));
    EXPECT_EQ(m_nestedTitle, QStringLiteral("Add Item to Scrapbin"));
    EXPECT_EQ(m_nestedProposal, QStringLiteral("My Week"));
    EXPECT_EQ(Key("Folder1", "File1"), record + ";My week of shows"); // the deleted slot is reused
    // The new item stands directly below Leo, although its slot 1 comes before Leo's slot 2 in the
    // file.
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Leo"),
                                              QStringLiteral("My week of shows"), QStringLiteral("TV tonight"),
                                              QStringLiteral("Pictures")}));
}

TEST_F(ClipDialogTest, AddItemToAClosedFolderChangesOnlyTheFile) {
    std::string picture = m_dir.path().toStdString() + "/cat.bmp";
    std::vector<std::uint8_t> bmp = zlv::EncodeBmpFile(zlv::Bitmap(8, 8, zlv::Rgb(200, 10, 10)));
    zlv::WriteFileAtomic(picture, std::string(bmp.begin(), bmp.end()));
    m_chosenFile = QString::fromStdString(picture);
    m_nestedText = QStringLiteral("Cat");
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    // With folder 2 deleted, row 1 is folder 3. It has one live item and no deleted slot, so the
    // new item is appended as File2 and the count rises from 1 to 2.
    dlg.List()->setCurrentRow(1); // Pictures, closed
    dlg.Command(kIdAddItem);
    EXPECT_EQ(m_nestedProposal, QStringLiteral(" "));
    EXPECT_EQ(Key("Folder3", "File2"), picture + ";Cat");
    EXPECT_EQ(Key("Folder3", "MaxEntry"), "2");
    // The folder stays closed, so the list keeps its two folder lines.
    EXPECT_EQ(dlg.List()->count(), 2);
}

TEST_F(ClipDialogTest, AddItemStopsWithoutFolderFileOrDescription) {
    // Keeps the whole file as text, so the comparison at the end would catch any change, not just
    // one in the expected keys.
    const std::string before = [&] {
        std::string s;
        zlv::ReadWholeFile(m_ini, s);
        return s;
    }();
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    // Nothing selected: a message, no file dialog.
    dlg.List()->setCurrentRow(-1);
    dlg.Command(kIdAddItem);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_fileCaption.isEmpty());
    // File dialog cancelled.
    dlg.List()->setCurrentRow(0);
    // m_chosenFile is still null here, so the file dialog opens and comes back as cancelled.
    dlg.Command(kIdAddItem);
    EXPECT_FALSE(m_fileCaption.isEmpty());
    // Description dialog cancelled.
    m_chosenFile = QStringLiteral("/tmp/x.wav");
    // Now a file is chosen but m_nestedText is still null, so the run ends one step later, in the
    // description dialog.
    dlg.Command(kIdAddItem);
    EXPECT_EQ(m_nestedTitle, QStringLiteral("Add Item to Scrapbin"));
    // A file name with the entry's separator is refused before the description is asked.
    m_nestedTitle.clear();
    // With an accepted description waiting, only the check of the file name can stop the item. The
    // title cleared above stays empty if the nested dialog was never run.
    m_nestedText = QStringLiteral("Never stored");
    m_chosenFile = QStringLiteral("/tmp/a;b.wav");
    dlg.Command(kIdAddItem);
    EXPECT_TRUE(m_nestedTitle.isEmpty());
    EXPECT_TRUE(m_messages.last().startsWith(QStringLiteral("Error: ")));
    std::string after;
    zlv::ReadWholeFile(m_ini, after);
    EXPECT_EQ(after, before);
}

// The file and the list order the folder differently: it takes slot 2, between the two live
// folders, but its line is added at the end until the list is built anew.
TEST_F(ClipDialogTest, NewFolderTakesTheDeletedSlotAndIsListedLast) {
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    m_nestedText = QStringLiteral("Films");
    dlg.Command(kIdNewFolder);
    EXPECT_EQ(m_nestedTitle, QStringLiteral("Create New Folder"));
    EXPECT_EQ(Key("System", "Folder2"), "Films");
    // Reusing a slot leaves the count alone; only an appended folder would raise it to 4.
    EXPECT_EQ(Key("System", "MaxEntry"), "3");
    EXPECT_EQ(Lines(dlg.List()).last(), QStringLiteral("Films"));
    // An empty name changes nothing.
    m_nestedText = QStringLiteral("   ");
    dlg.Command(kIdNewFolder);
    EXPECT_EQ(dlg.List()->count(), 3);
    EXPECT_EQ(Key("System", "MaxEntry"), "3");
}

TEST_F(ClipDialogTest, DeleteAsksAndMarksTheSlot) {
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    dlg.Command(kIdClipList, 0);
    // With Shows open, the rows are Shows, Leo, TV tonight, Pictures. Row 2 is the item in slot 3,
    // since the deleted slot 1 has no line.
    dlg.List()->setCurrentRow(2); // TV tonight
    m_answer = QMessageBox::No;
    dlg.Command(kIdDelete);
    // Has to be checked before the second attempt, which asks again and so adds another message.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Delete Confirmation: Delete selected item?")});
    EXPECT_EQ(dlg.List()->count(), 4);
    m_answer = QMessageBox::Yes;
    dlg.Command(kIdDelete);
    EXPECT_EQ(Key("Folder1", "File3"), "|");
    EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Leo"), QStringLiteral("Pictures")}));
}

// Deleting a folder also marks its items, on screen and in the file, so a later folder in the same
// slot cannot inherit them.
TEST_F(ClipDialogTest, DeletingAnOpenFolderRemovesItsItems) {
    ScrapbinDialog dlg(&m_owner, m_ini);
    dlg.Start();
    dlg.Command(kIdClipList, 0);
    dlg.List()->setCurrentRow(0);
    dlg.Command(kIdDelete);
    EXPECT_EQ(Lines(dlg.List()), QStringList{QStringLiteral("Pictures")});
    // The selection moves to the line that is left, and the label follows.
    EXPECT_EQ(FolderLabel(dlg), QStringLiteral("Pictures"));
    EXPECT_EQ(Key("System", "Folder1"), "|");
    for (const char* key : {"File1", "File2", "File3"})
        EXPECT_EQ(Key("Folder1", key), "|") << key;
    // The count goes back to 0 while the marked keys stay in the file; the next folder therefore
    // starts at File1.
    EXPECT_EQ(Key("Folder1", "MaxEntry"), "0");
    // The slot is free for the next folder, which starts empty.
    m_nestedText = QStringLiteral("Again");
    dlg.Command(kIdNewFolder);
    // Slots 1 and 2 are both free by now, and the lower one is taken.
    EXPECT_EQ(Key("System", "Folder1"), "Again");
    EXPECT_TRUE(ReadItems(m_ini, 1).empty());
}

// Three dialogs run one after another on the same file, so the later blocks see what the earlier
// ones stored.
TEST_F(ClipDialogTest, SaveAsAddsToTheChosenOrANewFolder) {
    {
        SaveAsDialog dlg(&m_owner, m_ini, "./clips/news.vur", QStringLiteral("Evening news"));
        dlg.Start();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Add item to scrapbin"));
        EXPECT_EQ(Lines(dlg.List()), (QStringList{QStringLiteral("Shows"), QStringLiteral("Pictures")}));
        auto* edit = dlg.findChild<QLineEdit*>(QString::number(kIdNameEdit));
        EXPECT_EQ(edit->text(), QStringLiteral("Evening news"));
        edit->setText(QStringLiteral("News at nine"));
        // Row 1 is Pictures in slot 3. The item is stored with the text now in the field, not with
        // the one the dialog was opened with.
        ASSERT_TRUE(dlg.Command(kIdFolderList, 1));
        EXPECT_EQ(dlg.result(), 1);
        EXPECT_EQ(Key("Folder3", "File2"), "./clips/news.vur;News at nine");
    }
    {
        SaveAsDialog dlg(&m_owner, m_ini, "./clips/bite.wav", QStringLiteral("Bite"));
        dlg.Start();
        m_nestedText = QStringLiteral("Sounds");
        // Runs the nested name dialog through the modal hook and adds the folder to the list
        // without closing Save As.
        dlg.Command(kIdNew);
        EXPECT_EQ(Lines(dlg.List()).last(), QStringLiteral("Sounds"));
        EXPECT_EQ(Key("System", "Folder2"), "Sounds");
        // Enter in the description adds to the current line, the new folder.
        auto* edit = dlg.findChild<QLineEdit*>(QString::number(kIdNameEdit));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_EQ(Key("Folder2", "File1"), "./clips/bite.wav;Bite");
    }
    {
        SaveAsDialog dlg(&m_owner, m_ini, "./clips/x.vur", QStringLiteral("X"));
        dlg.Start();
        dlg.Command(kIdCancel);
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_EQ(Key("Folder1", "File4"), "<none>");
    }
}

TEST_F(ClipDialogTest, IconBackgroundTakesTheWindowColour) {
    // The grid is encoded again at 4 and at 8 bits per pixel, so the background has to be replaced
    // for both palette sizes.
    for (int bits : {4, 8}) {
        zlv::Bitmap drawn;
        std::vector<std::uint8_t> dib = DrawnIconGrid();
        ASSERT_TRUE(zlv::DecodePackedDib(dib.data(), dib.size(), drawn));
        std::vector<std::uint8_t> again = zlv::EncodePackedDib(drawn, bits);
        QImage grid = IconGridImage(again, QColor(10, 20, 30));
        ASSERT_FALSE(grid.isNull()) << bits;
        // The grid is 3 icons wide and 4 high, so its size must divide evenly for the cells to be
        // cut out below.
        EXPECT_EQ(grid.width() % 3, 0);
        EXPECT_EQ(grid.height() % 4, 0);
        // Opposite corners are background in the drawing and must come out in the colour that was
        // passed in.
        EXPECT_EQ(grid.pixel(0, 0), qRgb(10, 20, 30)) << bits;
        EXPECT_EQ(grid.pixel(grid.width() - 1, grid.height() - 1), qRgb(10, 20, 30)) << bits;
        int w = grid.width() / 3, h = grid.height() / 4;
        // Guards against a replacement that goes too far: each of these cells must keep at least
        // one pixel that is not background. The loops stop at the first such pixel.
        for (auto [row, col] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 2}}) {
            QImage icon = grid.copy(col * w, row * h, w, h);
            bool drawnSomething = false;
            for (int y = 0; y < h && !drawnSomething; ++y)
                for (int x = 0; x < w && !drawnSomething; ++x)
                    drawnSomething = icon.pixel(x, y) != qRgb(10, 20, 30);
            EXPECT_TRUE(drawnSomething) << row << "," << col;
        }
    }
    // Three bytes are too few even for a bitmap header; the result is a null image.
    EXPECT_TRUE(IconGridImage({1, 2, 3}, Qt::white).isNull());
}

// Bitmap 999 of the bitmap resource library when the library is there (it is built beside the tests).
TEST_F(ClipDialogTest, IconGridComesFromTheBitmapLibrary) {
    // The path is built from the test program's own directory, so it does not depend on the
    // working directory.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libzlvovga.so"));
    // resolve loads the library first and returns null when that fails, which leads to the skip
    // below instead of a failure.
    auto find = reinterpret_cast<const std::uint8_t* (*)(std::uint16_t, std::uint32_t*)>(library.resolve("ZLVOVGA_FINDBITMAP"));
    if (!find)
        GTEST_SKIP() << "bitmap library not built";
    std::uint32_t size = 0;
    const std::uint8_t* bitmap = find(999, &size);
    ASSERT_NE(bitmap, nullptr);
    // Byte for byte the same, so the dialogs' grid is the library's bitmap and not the drawn one.
    EXPECT_EQ(IconGridDib(), std::vector<std::uint8_t>(bitmap, bitmap + size));
    QImage grid = IconGridImage(IconGridDib(), QColor(1, 2, 3));
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid.pixel(0, grid.height() - 1), qRgb(1, 2, 3));
}

// The exports as the client calls them, against "./scrapbin.ini" in the working directory.
class ClipExportTest : public ClipDialogTest {
protected:
    // The base runs first because it writes the library file that the exports will find. The old
    // directory is read before the change, so that TearDown can go back to it.
    void SetUp() override {
        ClipDialogTest::SetUp();
        m_cwd = QDir::currentPath();
        ASSERT_EQ(chdir(m_dir.path().toLocal8Bit().constData()), 0);
    }
    void TearDown() override {
        // Goes back before the fixture is destroyed, since m_dir then removes the directory the
        // process would still be standing in.
        ASSERT_EQ(chdir(m_cwd.toLocal8Bit().constData()), 0);
        ClipDialogTest::TearDown();
    }
    QString m_cwd;
};

TEST_F(ClipExportTest, OpenSendsThePickedItemToTheOwner) {
    // The export blocks in its own event loop until the dialog ends, so the user's part is queued
    // beforehand. The timer fires once that loop runs, when the dialog is the active modal window.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(HLDIALOG_DLGPROC(dlg, kIdClipList, 0), 1); // open Shows
        // Row 2 exists as this item only because the line above opened the folder. Sending it ends
        // the dialog and lets the blocked call return 1.
        EXPECT_EQ(HLDIALOG_DLGPROC(dlg, kIdClipList, 2), 1); // TV tonight
    });
    EXPECT_EQ(_SCRAPBINOPEN(&m_owner), 1);
    ASSERT_EQ(m_owner.commands.size(), 1u);
    EXPECT_EQ(m_owner.commands[0].second, "./clips/tv.vur");
    EXPECT_EQ(_HLSYSTEMCOLORCHANGE(), 1);
}

TEST_F(ClipExportTest, SaveToFolderAddsOnceAndSaveAsAddsThroughTheDialog) {
    // The folder does not exist yet and takes the deleted slot 2. The second, identical call also
    // reports success but adds nothing, so MaxEntry stays at 1.
    EXPECT_EQ(_SCRAPBINSAVETOFOLDER("./clips/leo2.vur", "Horoscopes", "Leo for May"), 1);
    EXPECT_EQ(_SCRAPBINSAVETOFOLDER("./clips/leo2.vur", "Horoscopes", "Leo for May"), 1);
    EXPECT_EQ(Key("System", "Folder2"), "Horoscopes");
    EXPECT_EQ(Key("Folder2", "File1"), "./clips/leo2.vur;Leo for May");
    EXPECT_EQ(Key("Folder2", "MaxEntry"), "1");
    // A null path is refused with 0.
    EXPECT_EQ(_SCRAPBINSAVETOFOLDER(nullptr, "Horoscopes", "x"), 0);

    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        // The other dialog's procedure answers 0 for this window and leaves it open, so the next
        // line can still add the item.
        EXPECT_EQ(HLDIALOG_DLGPROC(dlg, kIdClipList, 0), 0); // not dialog 100
        EXPECT_EQ(SCRAPBINDLGPROC(dlg, kIdFolderList, 0), 1);
    });
    EXPECT_EQ(_SCRAPBINSAVEAS(&m_owner, "./clips/cap2.bmp", "Cap two"), 1);
    // Row 0 is Shows, whose deleted first slot is filled before a new one is appended.
    EXPECT_EQ(Key("Folder1", "File1"), "./clips/cap2.bmp;Cap two");
}

} // namespace
} // namespace scrapbin

#include "dialogs_test.moc"
