// Tests of the windows' shared controls offscreen: the read-only edit and area, the bounded input
// and its one truncation rule, badge lines, the focus ring, sounds without a device, the page trace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "testing/run_until.h"
#include "ui/badge_line.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/focus_ring.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/page_trace.h"
#include "ui/roedit.h"
#include "ui/sound.h"
#include "ui/text_fields.h"
#include "ui/window_registry.h"

namespace zlvo {
namespace {

TEST(TextFields, ReadOnlyEditSwallowsKeysAndClicks) {
    ASSERT_TRUE(RegisterReadOnlyEditClass());
    QWidget* edit = CreateWindowOfClass(QStringLiteral("ROEDIT"), nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("fixed"));
    line->show();
    QTest::keyClicks(line, QStringLiteral("abc"));
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QStringLiteral("fixed"));
    delete edit;
}

class Pane final : public QWidget, public CommandTarget {
public:
    std::intptr_t OnCommand(int id, const CmdArg& arg) override {
        commands.emplace_back(id, arg.value);
        if (arg.text) texts.emplace_back(arg.text);
        return 0;
    }
    std::vector<std::pair<int, std::intptr_t>> commands;
    std::vector<std::string> texts;
};

TEST(TextFields, ReadOnlyAreaTakesNoInput) {
    ReadOnlyArea area(ctl::Text1, QRect(0, 0, 200, 80), true, nullptr);
    area.setPlainText(QStringLiteral("host text"));
    area.show();
    QTest::keyClicks(&area, QStringLiteral("abc"));
    QTest::mouseDClick(area.viewport(), Qt::LeftButton);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("host text"));
    EXPECT_FALSE(area.textCursor().hasSelection());
    EXPECT_EQ(ControlId(&area), ctl::Text1);
}

// One rule for every bounded input (chat, mail, profile): the excess of what came in goes, at the
// cursor; text set whole keeps its head; each cut tells the system-message bar once.
TEST(TextFields, BoundedInputCutsWhatCameInAndSaysWhy) {
    Pane frame;
    QWidget* const realFrame = MainFrame();
    QMdiArea* const realArea = DocumentArea();
    SetMainFrame(&frame, nullptr);
    const struct {
        const char* name;
        const char* before; // the field's text, the cursor at '|'
        const char* typed;  // inserted at the cursor; null: `before` is set whole instead
        const char* after;
        int notices;
    } rows[] = {
        {"fits exactly", "abc|", "de", "abcde", 0},
        {"typed at the end", "abcd|", "xyz", "abcdx", 1},
        {"pasted in the middle", "ab|cd", "XYZ", "abXcd", 1},
        {"pasted at the start", "|abcd", "XY", "Xabcd", 1},
        {"set whole", "abcdefg", nullptr, "abcde", 1},
    };
    for (const auto& r : rows) {
        BoundedInput input(ctl::Input, QRect(0, 0, 200, 80), 5, nullptr);
        const QString before = QString::fromLatin1(r.before);
        const int cursorAt = static_cast<int>(before.indexOf(QLatin1Char('|')));
        frame.texts.clear();
        input.setPlainText(QString(before).remove(QLatin1Char('|')));
        if (r.typed) {
            frame.texts.clear();
            QTextCursor cursor = input.textCursor();
            cursor.setPosition(cursorAt);
            input.setTextCursor(cursor);
            input.insertPlainText(QString::fromLatin1(r.typed));
        }
        EXPECT_EQ(input.toPlainText().toStdString(), r.after) << r.name;
        EXPECT_EQ(static_cast<int>(frame.texts.size()), r.notices) << r.name;
        if (!frame.texts.empty()) {
            EXPECT_EQ(frame.texts[0], kBufferFullNotice) << r.name;
        }
    }
    SetMainFrame(realFrame, realArea);
}

// A badge has rounded corners, not the ends of a pill: near the middle of its left edge, a little
// above the centre line, the badge is painted.
TEST(BadgeLine, CornersAreRoundedNotAPill) {
    QListWidget list;
    list.addItem(QStringLiteral("~xyNEW!~Rest of it."));
    list.resize(300, 40);
    auto* delegate = new BadgeLineDelegate(&list);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 30);
    option.state = QStyle::State_Enabled;
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    delegate->paint(&painter, option, list.model()->index(0, 0));
    painter.end();
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int h = fm.height();
    const int top = (30 - h) / 2;
    // The badge's left edge is at x 10; a pill's end would leave (11, top + h/4) white.
    const QColor c = image.pixelColor(11, top + h / 4);
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.green(), 100) << "corner at (11, " << top + h / 4 << ") is not the badge's red";
}

// --- Focus ring ----------------------------------------------------------------------------------

TEST(FocusRing, TabAndArrowsMoveAndReturnSends) {
    Pane pane;
    auto* a = new QLineEdit(&pane);
    auto* b = new QPushButton(QStringLiteral("B"), &pane);
    auto* c = new QListWidget(&pane);
    SetControlId(a, ctl::Input);
    SetControlId(b, ctl::Button1);
    SetControlId(c, ctl::MainList);
    a->setGeometry(10, 10, 100, 20);
    b->setGeometry(10, 40, 100, 20);
    c->setGeometry(10, 70, 100, 60);
    pane.resize(200, 200);
    pane.show();
    pane.activateWindow();
    MakeFocusRing(&pane, {ctl::Input, ctl::Button1, ctl::MainList, 9999});
    FocusFirst(&pane, true);
    test::Pump();
    EXPECT_TRUE(a->hasFocus());
    QTest::keyRelease(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    b->setEnabled(false);
    QTest::keyRelease(a, Qt::Key_Right);
    EXPECT_TRUE(c->hasFocus()); // the disabled button is skipped
    b->setEnabled(true);
    QTest::keyRelease(c, Qt::Key_Left);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyRelease(b, Qt::Key_Return);
    QTest::keyRelease(c, Qt::Key_Return);
    QTest::keyRelease(a, Qt::Key_Return);
    EXPECT_EQ(pane.commands, (std::vector<std::pair<int, std::intptr_t>>{
                                 {ctl::Button1, 0}, {ctl::MainList, 2}, {cmd::FieldEnter, 0}}));
    FreeFocusRing(&pane);
    pane.commands.clear();
    QTest::keyRelease(b, Qt::Key_Return);
    EXPECT_TRUE(pane.commands.empty());
}

TEST(FocusRing, RingOfOneKeepsTheFocus) {
    Pane pane;
    auto* only = new QLineEdit(&pane);
    SetControlId(only, ctl::Input);
    pane.show();
    pane.activateWindow();
    MakeFocusRing(&pane, {ctl::Input});
    FocusFirst(&pane, true);
    test::Pump();
    QTest::keyRelease(only, Qt::Key_Tab);
    EXPECT_TRUE(only->hasFocus());
}

TEST(Sounds, WithoutADeviceTheyAreSilent) {
    std::vector<std::string> messages;
    SetMessageHook([&messages](const ShownMessage& m) {
        messages.push_back(m.text.toStdString());
        return static_cast<int>(kIdOk);
    });
    StartSounds();
    EXPECT_FALSE(SoundsAvailable());
    PlaySound(QStringLiteral("welcome.wav"));
    PlaySound(QStringLiteral("goodbye.wav"));
    EXPECT_TRUE(messages.empty());
    SetMessageHook({});
}

// The page trace: a page's sample ends once the first repaint of a document window after the page
// completed has run (its end is posted at its first paint); a page never painted before the next one
// began gives none; only the last samples stay.
TEST(PageTrace, SamplesEndAfterTheFirstRepaintAndOnlyTheLastAreKept) {
    QMdiSubWindow document;
    auto* inside = new QWidget;
    document.setWidget(inside);
    QWidget outside;
    const auto paint = [](QWidget* w) {
        QPaintEvent event(QRect(0, 0, 1, 1));
        QCoreApplication::sendEvent(w, &event);
    };
    const auto page = [](int kind) {
        trace::MarkBlockToParser();
        trace::MarkPageShown(kind);
        trace::MarkPageComplete();
    };
    trace::EnablePageTrace(true);
    trace::PageSamples(true);
    page(1);
    paint(&outside);
    QCoreApplication::sendPostedEvents();
    trace::MarkBlockToParser();
    trace::MarkPageShown(2);
    paint(inside); // page 2 still arriving
    QCoreApplication::sendPostedEvents();
    trace::MarkPageComplete();
    paint(inside);
    paint(inside);
    EXPECT_TRUE(trace::PageSamples().empty()) << "the repaint has not ended yet";
    QCoreApplication::sendPostedEvents();
    std::vector<trace::PageSample> samples = trace::PageSamples(true);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].kind, 2);
    EXPECT_LE(samples[0].blockToComplete_us, samples[0].blockToFirstPaint_us);
    EXPECT_LE(samples[0].blockToFirstPaint_us, samples[0].blockToPaint_us);

    // A repaint made at once, inside the work of the next page's block, ends at that block.
    page(3);
    paint(inside);
    page(4);
    QCoreApplication::sendPostedEvents();
    samples = trace::PageSamples(true);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].kind, 3);

    for (int k = 0; k < static_cast<int>(trace::kKeptSamples) + 10; ++k) {
        page(k);
        paint(inside);
        QCoreApplication::sendPostedEvents();
    }
    const std::vector<trace::PageSample> kept = trace::PageSamples(true);
    ASSERT_EQ(kept.size(), trace::kKeptSamples);
    EXPECT_EQ(kept.front().kind, 10);
    EXPECT_EQ(kept.back().kind, static_cast<int>(trace::kKeptSamples) + 9);
    EXPECT_TRUE(trace::PageSamples().empty());
    trace::EnablePageTrace(false);
}

} // namespace
} // namespace zlvo
