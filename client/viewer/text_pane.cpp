// The viewer's text pane: the streaming display of raw lines, the formatted record, scrolling.
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>
#include <cstring>

#include "ui/message_box.h"
#include "ui/resources.h"
#include "viewer/record_file.h"
#include "viewer/qt_surface.h"
#include "viewer/viewer_window.h"
#include "ui/command_ids.h"

namespace zlvo::viewer {

// The pen position is written into the viewer's record, so that record must exist before the pane
// is built. Strong focus lets the pane take the scrolling keys that the viewer passes on as its
// focus proxy.
TextPane::TextPane(ViewerWindow* viewer) : QWidget(viewer), m_viewer(viewer), m_nLineHeight(ScreenLineHeight()) {
    SetControlId(this, 1);
    setObjectName(QStringLiteral("vexaStatic"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    Record().nPenX = 2;
    Record().nPenY = m_nLineHeight;
}

ViewerRecord& TextPane::Record() const { return m_viewer->Record(); }

// Puts the pen back to one line down, where streaming starts. The repaint is left to the caller.
void TextPane::ClearStreamedLines() {
    m_streamed.clear();
    Record().nPenY = m_nLineHeight;
}

std::intptr_t TextPane::OnCommand(int id, const CmdArg& arg) {
    if (id == cmd::ViewerPaneText && arg.text) AppendChunk(arg.text);
    return 0;
}

// A chunk from the host: kept in the record and shown at once as lines without their codes; the
// chunk's last line is shown too, so every chunk ends a display line.
void TextPane::AppendChunk(const char* chunk) {
    ViewerRecord& r = Record();
    if (r.bFormatted) {
        // A finished record does not take more text; a new stream starts a new record.
        r.bFormatted = false;
        // Finish has set the stream position to 0, so the new text overwrites the old from the
        // start of the block.
        m_streamed.clear();
    }
    // False means the block could not be locked. Text beyond the size limit is dropped and still
    // returns true.
    if (!m_viewer->AppendText(chunk, std::strlen(chunk))) {
        ShowMessage(this, QStringLiteral("Memory allocation error!"), Shared().appName, MsgIcon::Warning);
        return;
    }
    const std::string stripped = StripMarkup(chunk);
    std::size_t start = 0;
    // For example, "a\r\nb" gives "a" and "b". A final newline adds no empty line, and a line over
    // 1,024 characters loses its rest, since start moves on past the newline.
    while (start < stripped.size()) {
        std::size_t end = stripped.find('\n', start);
        if (end == std::string::npos) end = stripped.size();
        std::string line = stripped.substr(start, std::min<std::size_t>(end - start, 1024));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_streamed.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
        r.nPenY += m_nLineHeight;
        start = end + 1;
    }
    // The pen starts one line down, so six lines leave it at seven line heights and the last line
    // is 7.
    r.nLastLine = r.nPenY / std::max(1, m_nLineHeight);
    UpdateScrollRange();
    update();
}

void TextPane::UpdateScrollRange() {
    if (QScrollBar* bar = m_viewer->Bar() ? m_viewer->Bar()->ScrollBar() : nullptr) {
        // Without the blocker, setting the value would be reported as a scroll by the user. The
        // range goes first because Qt clamps the value to it.
        const QSignalBlocker block(bar);
        bar->setRange(0, std::max(0, Record().nLastLine));
        bar->setValue(Record().nTopLine);
    }
}

void TextPane::paintEvent(QPaintEvent* event) {
    if (event->rect().isEmpty()) return;
    ViewerRecord& r = Record();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    m_nLineHeight = ScreenLineHeight();
    if (r.bFormatted) {
        const std::string text = m_viewer->Text();
        if (!text.empty()) {
            PainterSurface surface(painter);
            const Rect area{0, (1 - r.nTopLine) * m_nLineHeight, width(), height()};
            const RenderResult result = RenderMarkup(surface, text, area, false, r.bRecount, ScreenBaseFont());
            // Lines are counted once per new text; repaints after scrolling reuse the stored
            // count.
            if (r.bRecount) r.nLineCount = result.nLineCount;
            if (surface.Caption()) m_viewer->SetTitle(*surface.Caption());
            else if (r.bRecount) m_viewer->SetTitleFromText(QString::fromLatin1(RecordTitleFromText(text)));
        } else if (r.bRecount) {
            r.nLineCount = 0;
        }
        // 60 lines give 58; 2 lines give 0, which becomes 1.
        r.nLastLine = r.nLineCount - 2 > 0 ? r.nLineCount - 2 : 1;
        r.bRecount = false;
        UpdateScrollRange();
        return;
    }
    painter.setFont(FontFor(ScreenBaseFont()));
    painter.setPen(Qt::black);
    const int ascent = QFontMetrics(painter.font()).ascent();
    for (int i = 0; i < m_streamed.size(); ++i) {
        const int y = (i + 1) * m_nLineHeight - r.nTopLine * m_nLineHeight;
        if (y + m_nLineHeight < event->rect().top() || y > event->rect().bottom()) continue;
        painter.drawText(2, y + ascent, m_streamed[i]);
    }
}

void TextPane::ScrollTo(int line) {
    ViewerRecord& r = Record();
    line = std::clamp(line, 0, std::max(0, r.nLastLine));
    if (line == r.nTopLine) return;
    r.nPrevTopLine = r.nTopLine;
    r.nTopLine = line;
    // The thumb is moved with its signals blocked, so this does not call ScrollTo again.
    UpdateScrollRange();
    update();
}

void TextPane::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(1, Record().nPageHeight / std::max(1, m_nLineHeight));
    switch (event->key()) {
    case Qt::Key_Up: ScrollBy(-1); break;
    case Qt::Key_Down: ScrollBy(1); break;
    case Qt::Key_PageUp: ScrollBy(-page); break;
    case Qt::Key_PageDown: ScrollBy(page); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TextPane::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units, so +120 scrolls up three lines. Smaller turns give 0 and do not
    // scroll.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) ScrollBy(-3 * notches);
    // An ignored wheel event would go on to the parent viewer, whose wheelEvent sends it straight
    // back here.
    event->accept();
}

void TextPane::resizeEvent(QResizeEvent*) { Record().nPageHeight = height(); }

} // namespace zlvo::viewer
