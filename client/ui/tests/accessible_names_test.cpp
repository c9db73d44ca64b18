// Accessible names from labels: which label names a field or a caption-less picture button, by
// where the labels stand around it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "testing/environment.h"
#include "ui/accessible_names.h"

namespace zlvo {
namespace {

[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"ui_tests", false, {}, {}, {}});

struct Label {
    const char* text;
    QRect place;
    bool buddy = false;
    bool elsewhere = false; // in a panel of the window, not beside the control
};

struct Case {
    const char* what;
    bool button;   // a picture button without a caption, else a field
    QRect control;
    std::vector<Label> labels;
    const char* toolTip;
    const char* name; // the accessible name it gets
};

TEST(AccessibleNames, TheLabelBesideAControlNamesIt) {
    // The control stands at 100,100; a field is 100 x 20, a button 40 x 40.
    const QRect field(100, 100, 100, 20), button(100, 100, 40, 40);
    const std::vector<Case> cases = {
        {"the buddy before a nearer label", false, field,
         {{"Near:", {60, 100, 36, 20}}, {"Buddy:", {0, 300, 50, 20}, true}}, nullptr, "Buddy"},
        {"the nearer of two on its line", false, field,
         {{"Far", {0, 100, 40, 20}}, {"Near", {50, 100, 40, 20}}}, nullptr, "Near"},
        {"its line before the one above", false, field,
         {{"Above", {100, 70, 100, 20}}, {"Left", {0, 100, 60, 20}}}, nullptr, "Left"},
        {"the one above when none is on its line", false, field, {{"Above", {100, 70, 100, 20}}}, nullptr, "Above"},
        {"not one far above", false, field, {{"Above", {100, 10, 100, 20}}}, nullptr, ""},
        {"not one to its right, nor one without text, nor one in another panel", false, field,
         {{"Right", {220, 100, 50, 20}}, {"", {50, 100, 40, 20}}, {"Elsewhere", {50, 100, 40, 20}, false, true}},
         nullptr, ""},
        {"a button: the caption to its right", true, button,
         {{"Below", {100, 150, 40, 20}}, {"Caption", {150, 110, 80, 20}}}, "Tip", "Caption"},
        {"a button: the one below when the right one is too far", true, button,
         {{"Far right", {300, 110, 80, 20}}, {"Below", {100, 150, 40, 20}}}, nullptr, "Below"},
        {"a button: its tool tip without a caption", true, button, {{"Far below", {100, 250, 40, 20}}}, "Tip", "Tip"},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* panel = new QWidget(&window);
        panel->setGeometry(0, 0, 400, 400);
        QWidget* control = c.button ? static_cast<QWidget*>(new QPushButton(&window)) : new QLineEdit(&window);
        control->setGeometry(c.control);
        if (c.toolTip) control->setToolTip(QString::fromLatin1(c.toolTip));
        for (const Label& l : c.labels) {
            auto* label = new QLabel(QString::fromLatin1(l.text), l.elsewhere ? panel : &window);
            label->setGeometry(l.place);
            if (l.buddy) label->setBuddy(control);
        }
        NameControlsFromLabels(&window);
        EXPECT_EQ(control->accessibleName().toStdString(), c.name) << c.what;
    }
}

} // namespace
} // namespace zlvo
