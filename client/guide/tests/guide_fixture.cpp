// Shared set-up of the guide window tests.
#include "guide_fixture.h"

#include <QDir>

#include "guide/guide_lists.h"
#include "routing/window_routing.h"
#include "testing/environment.h"
#include "testing/local_noon.h"
#include "ui/frame_access.h"
#include "ui/settings.h"

// Declared outside the namespaces, because the environment below takes the addresses of the global
// functions.
void ZlvoInitArea_pages();
void ZlvoInitArea_listings();
void ZlvoInitArea_guide();
void ZlvoInitArea_viewer();

namespace zlvo::guidetest {

using test::LocalNoon;

namespace {

// Runs during static initialisation, so the environment is set up before any test starts. The
// value itself is not needed.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment(
    {"guide_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_listings, &ZlvoInitArea_guide, &ZlvoInitArea_viewer}, {}, {}});

} // namespace

std::time_t Wednesday() { return LocalNoon(2026, 6, 10); }

void GuideWindowTest::SetUp() {
    // Finishes pending routing work before the state is replaced, so that one test's leftovers do
    // not act on the next one's state.
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    m_oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.Path())));
    settings::Backend backend;
    // The callbacks capture this fixture, so TearDown has to remove them before the object is
    // gone.
    backend.get = [this](const char* key, const std::string& def) {
        auto it = m_settings.find(key);
        return it == m_settings.end() ? def : it->second;
    };
    backend.set = [this](const char* key, const std::string& value) {
        m_settings[key] = value;
        return true;
    };
    settings::SetBackend(backend);
    m_settings["UserID"] = "bob";
    guide::SetGuideClockForTesting([] { return Wednesday(); });
    m_frame = new StandInFrame;
    m_frame->show();
    // Yes/No boxes get m_nAnswer as it stands when the box appears, so a test can change it
    // midway. Other boxes get OK.
    SetMessageHook([this](const ShownMessage& m) {
        m_messages.push_back(m);
        return m.buttons == MsgButtons::YesNo ? m_nAnswer : static_cast<int>(kIdOk);
    });
    SetModalHook([this](QDialog* dialog) { return m_onModal ? m_onModal(dialog) : 0; });
    routing::SetRoutingDebug([](const std::string&) {});
}

void GuideWindowTest::TearDown() {
    routing::EndOfCall();
    Pump();
    // The frame goes while hooks, settings and clock are still in place, since closing may still
    // use them.
    delete m_frame;
    Pump();
    SetMessageHook({});
    SetModalHook({});
    routing::SetRoutingDebug({});
    guide::SetGuideClockForTesting({});
    settings::SetBackend({});
    QDir::setCurrent(m_oldDir);
}

void GuideWindowTest::WriteShows(const std::vector<std::string>& shows, const std::string& selection) {
    // Two empty sections come before the shows. The four blank lines after them are the selections
    // of lists 0 to 3, which makes the given selection number 4, the index StoredShowSelection
    // reads.
    std::string text = "0\r\n0\r\n" + std::to_string(shows.size()) + "\r\n";
    for (const auto& s : shows) text += s + "\r\n";
    text += " \r\n \r\n \r\n \r\n" + selection + "\r\n \r\n";
    m_dir.Write("bob.dat", text);
}

std::vector<std::string> GuideWindowTest::StoredShows() const {
    const guide::GuideProfile profile = guide::ParseGuideProfile(m_dir.Read("bob.dat"));
    return profile.sections[2];
}

std::string GuideWindowTest::StoredShowSelection() const {
    return guide::ParseGuideProfile(m_dir.Read("bob.dat")).selectionLines[4];
}


} // namespace zlvo::guidetest
