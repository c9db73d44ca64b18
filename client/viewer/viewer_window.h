// The record viewer window ("vexaViewerClass"), its text pane and its button bar, and the viewer
// record they share.
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "ui/command.h"
#include "ui/command_ids.h"
#include "viewer/markup.h"
#include "zlv/global_memory.h"

namespace zlvo {
class PictureButton;
}

namespace zlvo::viewer {

// The largest record a viewer holds: files are read up to here and streamed text beyond it is
// dropped (the host's records are at most 24,000 characters).
inline constexpr std::size_t kMaxRecordBytes = 65535;
inline constexpr std::size_t kInitialBlockBytes = 24000;

// The viewer's own controls: the header's five tabs (the cover page, then the four departments),
// the Print and Save As picture-button ids it also takes as commands, and the button bar's buttons.
namespace ViewerControl {
enum : int { PrintButton = ctl::Button1, SaveButton = ctl::Button3, CoverTab = 4000 };
}
namespace ViewerBarButton {
enum : int { Print = 4000, Save = 4001, AddToGuide = 4002, Cancel = 4003 };
}

// One per viewer window, owned by it.
struct ViewerRecord {
    int nSection = 0;                  // nPageCode at creation; code::OfflineArea once offline
    std::array<int, 5> anHeader{};     // normal-state codes of the header buttons
    std::array<int, 5> anHeaderPressed{};
    bool bUnsaved = false;             // asks on closing whether to save
    int nTopLine = 0;                  // first text line shown
    int nPrevTopLine = 0;
    int nPageHeight = 0;               // pixels of a keyboard page
    int nLastLine = 0;                 // scroll range maximum
    int nPenX = 2, nPenY = 0;          // the streaming display's output position
    bool bFormatted = false;           // draw with the markup renderer; else raw streamed lines
    bool bRecount = false;             // the next render counts the lines
    int nLineCount = 0;
    std::size_t nStreamPos = 0;        // where the next streamed chunk goes in the text block
    zlv::GlobalHandle hText = 0;       // the record text, NUL-terminated
    std::string szPath;                // file loaded from or last saved to; empty for host records
};

class ViewerWindow;

// The text pane (control 1, "vexaStatic"): raw lines while streaming, the markup once finished.
class TextPane final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextPane)
public:
    explicit TextPane(ViewerWindow* viewer);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Moves the top line to `line` (clamped to 0 ... last line) and redraws.
    void ScrollTo(int line);
    void ScrollBy(int lines) { ScrollTo(Record().nTopLine + lines); }
    int LineHeight() const { return m_nLineHeight; }
    // The lines the streaming display has shown (codes removed).
    const QStringList& StreamedLines() const { return m_streamed; }
    void ClearStreamedLines();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ViewerRecord& Record() const;
    void AppendChunk(const char* chunk);
    void UpdateScrollRange();
    ViewerWindow* m_viewer;
    int m_nLineHeight;
    QStringList m_streamed;
};

// The button bar (control 2, "vexaControl"): the scroll bar and the Print, Save, Add to My Guide
// and Cancel buttons with their labels.
class ButtonBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButtonBar)
public:
    explicit ButtonBar(ViewerWindow* viewer);
    QScrollBar* ScrollBar() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Place();
    ViewerWindow* m_viewer;
    QScrollBar* m_scroll;
};

class ViewerWindow final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerWindow)
public:
    // `textBlock` is the record's zero-filled block, which the viewer owns from here on.
    ViewerWindow(zlv::GlobalHandle textBlock, QWidget* parent);
    ~ViewerWindow() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

    ViewerRecord& Record() { return m_record; }
    // A copy of the record text (up to its NUL).
    std::string Text() const;
    // The same, false when the text block cannot be locked.
    bool CopyText(std::string& text) const;
    TextPane* Pane() const { return m_pane; }
    ButtonBar* Bar() const { return m_bar; }
    // The window title; the caption code of a record sets it.
    void SetTitle(const QString& title);
    // A record without a caption code: its first line titles the window, unless a file name or a
    // caption already does.
    void SetTitleFromText(const QString& title);
    // The client went offline: the header buttons go, only the background strip stays.
    void DropHeaderButtons();
    // Appends streamed text to the record; false when the block cannot be locked.
    bool AppendText(const char* chunk, std::size_t length);
    // While a print job of this viewer runs, the viewer is not closed: a close asked for meanwhile
    // (the user, the end of a call, the host) waits until the job ends.
    void BeginPrintJob();
    void EndPrintJob();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetHeader();
    void PlaceChildren();
    void LoadFile(const char* path);
    void Finish();
    void AddToGuide();
    // The save dialog with the default name, then the text is written; false when cancelled or failed.
    bool SaveRecordAs();
    bool OfferToSave();
    void HeaderButton(int id);
    void WatchDocument();
    ViewerRecord m_record;
    QString m_textTitle; // the title the last record's first line gave
    TextPane* m_pane = nullptr;
    ButtonBar* m_bar = nullptr;
    std::array<QPointer<PictureButton>, 5> m_header{};
    bool m_bWatching = false;
    bool m_bPrinting = false;
    bool m_bCloseAfterJob = false;
};

// The viewer's messages.
inline constexpr const char* kNotAListing =
    "During the test, listings can only be added to your Guide from \"Tonight's Prime Time\", \"Extended "
    "Listings\", \"Movies on TV\", \"Sports Events\", and \"My Grid\".";

} // namespace zlvo::viewer
