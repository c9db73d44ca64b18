// The viewer tests' fixture: a stand-in frame with a document area, the request, message and
// modal-dialog hooks answered by the test, and viewers opened as the frame opens them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "routing/window_routing.h"
#include "testing/requests.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "viewer/viewer.h"
#include "viewer/viewer_window.h"

namespace zlvo::viewer {

// The test program's scratch directory (the working directory is the data directory in it).
extern const std::filesystem::path& g_root;

using test::Pump;
using test::Request;
using test::StandInFrame;

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_frame = new StandInFrame;
        m_frame->show();
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return kIdOk;
        });
        SetModalHook([this](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                m_offeredName = files->selectedFiles().value(0).section(QLatin1Char('/'), -1).toStdString();
                if (m_saveAs.empty())
                    return 0;
                files->selectFile(QString::fromStdString(m_saveAs));
                return 1;
            }
            const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            for (QLabel* l : labels)
                if (!l->text().isEmpty())
                    m_messages.push_back(l->text().toStdString());
            return 1;
        });
        routing::Routing() = routing::RoutingState{};
        SetGuideAdder(nullptr);
    }
    void TearDown() override {
        delete m_frame;
        Pump();
        SetMessageHook(nullptr);
        SetModalHook(nullptr);
        SetGuideAdder(nullptr);
        routing::Routing() = routing::RoutingState{};
    }
    // A viewer as the frame opens it for a record file.
    ViewerWindow* OpenViewer() {
        QWidget* w = CreateWindowOfClass(QStringLiteral("vexaViewerClass"), nullptr);
        auto* viewer = qobject_cast<ViewerWindow*>(w);
        if (!viewer)
            return nullptr;
        QMdiSubWindow* sub = m_frame->Area()->addSubWindow(viewer);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setGeometry(0, 0, 638, 480);
        sub->show();
        return viewer;
    }
    std::string WriteFile(const char* name, const std::string& content) {
        const std::filesystem::path path = g_root / name;
        QFile file(QString::fromStdString(path.string()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
        return path.string();
    }
    // A header button: a direct child of the viewer (the bar's buttons reuse the numbers).
    static PictureButton* Header(ViewerWindow* viewer, int id) {
        for (auto* b : viewer->findChildren<PictureButton*>(Qt::FindDirectChildrenOnly))
            if (ControlId(b) == id)
                return b;
        return nullptr;
    }
    // Paints the pane once, as the screen would.
    static void Paint(ViewerWindow* viewer) { viewer->Pane()->grab(); }

    StandInFrame* m_frame = nullptr;
    test::RequestLog m_requestLog; // answers every request 1
    std::vector<Request>& m_requests = m_requestLog.requests;
    std::vector<std::string> m_messages;
    std::string m_saveAs;      // what the save dialog answers; empty cancels it
    std::string m_offeredName; // the file name the save dialog offered
};
} // namespace zlvo::viewer
