// The player page ("vexaPlayer"): one document window that shows a photo in a framed picture
// window with Close, "&Play >>" for its sound bite, and the file's title; and its frame commands.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "media/dib_file.h"
#include "ui/command.h"

namespace zlvo::media {

// Control and command numbers of the page.
enum : int {
    kCmdClose = 101,    // the Close button: posts a close request to the page
    kCmdPlay = 102,     // the Play button: plays the companion .wav of the picture frame's path
    kIdTitle = 103,     // the file's title
    kIdPictureFrame = 104,
    kBmpPlayerBackground = 1437,
};

// The page: background bitmap 1437 (1501 when the library lacks it), black class background.
class PlayerPage final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerPage)
public:
    explicit PlayerPage(QWidget* parent);
    ~PlayerPage() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Destroys the picture frame with its picture window and the Close, Play and title controls.
    void ClosePictureFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// The picture frame ("ZLVOSHOWDIBMAINWINDOW", control 104): a bordered child of the page that
// holds the path of the file the user opened (the clip library takes it from here).
class PictureFrame final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureFrame)
public:
    explicit PictureFrame(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const std::string& Path() const { return m_szPath; }
    void SetPath(const std::string& path) { m_szPath = path; }

private:
    std::string m_szPath;
};

// The picture window ("ZLVOSHOWDIBWINDOW"): a bordered child of the picture frame that draws the
// picture read by LoadDib, clipped to at most 420 x 340 pixels.
class PictureWindow final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureWindow)
public:
    explicit PictureWindow(QWidget* parent);
    ~PictureWindow() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // The window's block.
    struct Block {
        std::string szPath;                  // path of the picture shown
        std::vector<std::uint32_t> palette;  // the picture's palette
        DibInfo header;                      // header and colour table, with the pixel offset
        QImage picture;                      // the pixels, read once when the picture is loaded
    };
    Block& Data() { return m_block; }
    const Block& Data() const { return m_block; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Block m_block;
};

// Registers the classes "vexaPlayer", "ZLVOSHOWDIBMAINWINDOW" and "ZLVOSHOWDIBWINDOW".
bool RegisterPlayerClasses();
// Registers the frame commands 1021 (Open Sound Bite), 1022 (Open Photo) and, when no other area
// has, 1039 and 1040 (add the shown sound bite or picture to the clip library).
void RegisterPlayerFrameCommands();

// Shows the photo `path` in the player page (made when there is none, else reused) and plays its
// sound bite when the companion .wav exists. Returns the page; null without a document area.
QWidget* OpenPhoto(const QString& title, const QString& path);
// Shows the companion .bmp of the sound bite `path` ("default.bmp" of the working directory when it
// has none) and plays the sound bite. Returns the page; null without a document area.
QWidget* OpenSoundBite(const QString& title, const QString& path);
// Reads the picture `path` into `pictureWindow`, sizes the window and centres its picture frame.
// True when the picture can be shown; false after reporting the error in a warning message box.
bool LoadDib(PictureWindow* pictureWindow, const QString& path);

// The one player page, or null.
PlayerPage* ThePlayerPage();
// The path held by the picture frame (control 104) of `document`; empty when it has none.
QString PictureFramePath(const QWidget* document);
// True while a picture is loaded; true for pictures with a colour table (drawn palette-relative).
bool PictureLoaded();
bool PaletteIndexed();

} // namespace zlvo::media
