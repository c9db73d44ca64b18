// The page tests' stand-in frame and panes and their fixture.
#include "testing/pages_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "routing/window_routing.h"
#include "testing/environment.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_community();

namespace zlvo::pagetest {

namespace {
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment(
    {"pages_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_community}, [] { RegisterStandInPanes(); }, {}});

const char* const kPaneClasses[] = {
    "vexaHoroScope",        "vexaListSearch",     "vexaComboSearch",      "vexaListingsSearch",
    "vexaCalSearch",        "vexaCalendar",       "vexaDownload",         "vexaPZLVOSearch",
    "vexaBlankSearch",      "vexaMultiComboSearch", "vexaTime",           "vexaGroupChatRoomsClass",
    "vexaGroupChatClass",   "vexaChatEditClass",  "vexaForumListClass",   "vexaHitlistClass",
    "vexaMailClass",        "vexaMailWriteClass", "vexaMailProfileClass", "vexaSearchClass",
    "vexaMessageClass",     "vexaGuideClass",     "vexaGuide1ChatClass",  "vexaGuideMailClass",
    "vexaListingsGrid",     "vexaListingsHitlist", "vexaTshow",           "vexaTVHitlistClass",
    "vexaViewerClass"};
} // namespace

StandInPane::StandInPane(const QString& name, QWidget* parent) : QWidget(parent), className(name) {
    auto label = [this](int id) {
        auto* l = new QLabel(this);
        SetControlId(l, id);
    };
    for (int id : {ctl::Title, ctl::Instruction, ctl::Heading, ctl::Button1, ctl::Count, ctl::Button1Label}) label(id);
    // The loop needs the ids from Header to Label6 to be consecutive; both ends are included.
    for (int id = ctl::Header; id <= ctl::Label6; ++id) label(id);
    for (int id = ctl::Text1; id <= ctl::Text6; ++id) label(id);
    // The multi search numbers its drop-downs 2162 to 2166, which takes in the fields' 2162 and
    // 2163. It gets no line edits, so that each id names one control.
    const bool multi = name == QLatin1String("vexaMultiComboSearch");
    for (int id : {ctl::Input, ctl::Input2}) {
        if (multi) continue;
        auto* e = new QLineEdit(this);
        SetControlId(e, id);
    }
    for (int id : {ctl::MainList, ctl::HiddenList, ctl::SecondList, ctl::PickList}) {
        auto* l = new QListWidget(this);
        SetControlId(l, id);
    }
    auto* combo = new QComboBox(this);
    SetControlId(combo, ctl::DropDown);
    if (multi)
        for (int id = ctl::Choice1; id <= ctl::Choice5; ++id) {
            auto* c = new QComboBox(this);
            SetControlId(c, id);
        }
    setGeometry(10, 10, 300, 300);
}

std::intptr_t StandInPane::OnCommand(int id, const CmdArg&) {
    commands.push_back(id);
    // The pane's own list dies with it; this one lets a test read commands after the pane has
    // closed.
    if (alsoLog) alsoLog->push_back(id);
    return 0;
}

void RegisterStandInPanes() {
    for (const char* name : kPaneClasses) {
        const QString cls = QString::fromLatin1(name);
        // A class that an area registered keeps its real window, and a second call adds nothing.
        if (IsWindowClassRegistered(cls)) continue;
        // The factory captures the class name, so each pane made can tell which class it stands
        // for.
        RegisterWindowClass({cls, ClassBackground::Pattern,
                             [cls](QWidget* parent, const CmdArg&) -> QWidget* { return new StandInPane(cls, parent); }});
    }
}

void PagesTest::SetUp() {
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    m_frame = new StandInFrame;
    m_frame->show();
    SetMessageHook([this](const ShownMessage& m) {
        m_messages.push_back(m.text.toStdString());
        // The answer is read at each message, so a test can change it between two boxes.
        return m_nMessageAnswer;
    });
    routing::SetRoutingDebug([this](const std::string& line) { m_debug.push_back(line); });
    settings::Set("MyListingArea", "0");
}

void PagesTest::TearDown() {
    routing::EndOfCall();
    Pump();
    // The frame goes while the hooks are still set, so a message raised on closing is answered by
    // the fixture and not shown. The request log is a member and lasts longer still.
    delete m_frame;
    Pump();
    SetMessageHook({});
    routing::SetRoutingDebug({});
}

} // namespace zlvo::pagetest
