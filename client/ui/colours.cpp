// The three control colour schemes.
#include "ui/colours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/command.h"
#include "ui/resources.h"

namespace zlvo {

namespace {
// What a control counts as when a scheme picks its colours. A scheme switches on the kind first
// and looks at the control number only within a kind, so one number can be painted differently on
// a label and on a drop-down.
enum class Kind { Dialog, List, Button, Static, Edit, Other };

// Sorts by Qt base class with qobject_cast, so subclasses count too: a check box or radio button
// is a Button, a QTextBrowser an Edit. What matches none of the tests, such as a plain container
// widget, is Other, which the three schemes leave alone.
Kind KindOf(QWidget* w, QWidget* root) {
    if (w == root) return Kind::Dialog;
    // A drop-down counts as a List, so it gets the list colours although the user may see it as an
    // input field.
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w)) return Kind::List;
    if (qobject_cast<QAbstractButton*>(w)) return Kind::Button;
    if (qobject_cast<QLabel*>(w)) return Kind::Static;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return Kind::Edit;
    return Kind::Other;
}

// Text colour and background of one control. A null background brush means transparent.
void Paint(QWidget* w, const QFont* font, const QColor& text, const QBrush* background) {
    // A null font leaves the control with the font it already has, set or inherited.
    if (font) w->setFont(*font);
    // Starts from the control's current palette, so the roles not set below, highlight colours for
    // example, stay as they were.
    QPalette pal = w->palette();
    // Different widgets take their text colour from different roles: labels from WindowText, edit
    // fields and lists from Text, buttons from ButtonText. Setting all three lets one function
    // serve every kind. Without a colour group, setColor covers the active, inactive and disabled
    // states alike.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, text);
    if (background) {
        // Window is the ground of labels and plain widgets, Base that of edit fields and lists;
        // both are set for the same reason as the three text roles.
        pal.setBrush(QPalette::Window, *background);
        pal.setBrush(QPalette::Base, *background);
        w->setAutoFillBackground(true);
    } else {
        // With auto-fill off a label does not paint its own ground, so the parent's colour or
        // pattern shows through. The Window and Base brushes stay in the palette untouched.
        w->setAutoFillBackground(false);
    }
    // The palette was changed as a copy; nothing of it reaches the control before this call.
    w->setPalette(pal);
}

// Linear search in a short list of control numbers, for numbers that form no range. An empty list
// gives false.
bool In(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}
// Both ends belong to the range: Between(2134, 2130, 2134) is true, Between(2135, 2130, 2134) is
// false.
bool Between(int id, int lo, int hi) { return id >= lo && id <= hi; }

// Runs a scheme over the root and then over its descendants. The root goes in as Dialog with
// number 0, so its own control number plays no part. findChildren searches recursively, so
// controls inside nested containers are reached too. It is a single pass over what exists at the
// time: a control created later is not visited and needs another call. A null root does nothing.
template <typename Scheme>
void ApplyScheme(QWidget* root, Scheme scheme) {
    if (!root) return;
    scheme(root, Kind::Dialog, 0);
    for (QWidget* w : root->findChildren<QWidget*>()) scheme(w, KindOf(w, root), ControlId(w));
}
} // namespace

// Gives labels white text on black unless their number picks something else. Edit and Other
// controls get no call of their own here; what they show comes from their own palette and from
// what Qt hands down from the root.
void DarkColours(QWidget* root) {
    ApplyScheme(root, [](QWidget* w, Kind kind, int id) {
        const SharedResources& r = Shared();
        const QBrush white(Qt::white), black(Qt::black);
        switch (kind) {
        case Kind::List: Paint(w, &r.hfSans14, Qt::black, &white); break;
        // Buttons bypass Paint: only the font and the ButtonText role change, so the ground and
        // the auto-fill setting stay as the button had them.
        case Kind::Button: {
            w->setFont(r.hfSmall12Bold);
            QPalette pal = w->palette();
            pal.setColor(QPalette::ButtonText, Qt::black);
            w->setPalette(pal);
            break;
        }
        case Kind::Dialog: Paint(w, nullptr, Qt::white, &black); break;
        // The numbers decide the font and the colour. 3172 is red on its own black ground, 3173
        // red without a ground, so it shows what lies behind it. 2132 falls in 2130 to 2134 and
        // gets the sans font; 2135 does not, and takes the last branch, which keeps the label's
        // font.
        case Kind::Static:
            if (id == 3172)
                Paint(w, &r.hfSerif36Heavy, QColor(255, 0, 0), &black);
            else if (id == 3173)
                Paint(w, &r.hfSans14, QColor(255, 0, 0), nullptr);
            else if (id == 2335)
                Paint(w, &r.hfSmall12Bold, Qt::white, &black);
            else if (In(id, {1600, 1700, 1705, 3145, 3127, 3125}) || Between(id, 2130, 2134))
                Paint(w, &r.hfSans14, Qt::white, &black);
            else
                Paint(w, nullptr, Qt::white, &black);
            break;
        default: break;
        }
    });
}

// The root carries the pattern brush, and the labels are painted with a null background so that
// the pattern stays visible behind them. Buttons and edit fields fall to the default and are not
// touched.
void LightColours(QWidget* root) {
    ApplyScheme(root, [](QWidget* w, Kind kind, int id) {
        const SharedResources& r = Shared();
        const QBrush white(Qt::white);
        const QColor blue(0, 0, 255), darkRed(153, 0, 0);
        switch (kind) {
        case Kind::List: Paint(w, &r.hfSans14, Qt::black, &white); break;
        case Kind::Dialog: Paint(w, &r.hfSans14, Qt::black, &r.hbrPattern); break;
        // The range ends at 2135 here, one further than in DarkColours, so label 2135 is blue. A
        // number that no test names, 3145 for instance, gets black text in the same sans font.
        case Kind::Static:
            if (In(id, {1600, 1700, 3127, 3125}) || Between(id, 2130, 2135))
                Paint(w, &r.hfSans14, blue, nullptr);
            else if (id == 1705)
                Paint(w, &r.hfSans16Bold, blue, nullptr);
            else if (id == 4175 || id == 4176)
                Paint(w, &r.hfSans18, darkRed, nullptr);
            else
                Paint(w, &r.hfSans14, Qt::black, nullptr);
            break;
        default: break;
        }
    });
}

// Treats edit fields by number, unlike the other two schemes, and leaves buttons alone. Dialog and
// labels share the pattern as in LightColours, except for the labels that get a white ground of
// their own.
void WhiteColours(QWidget* root) {
    ApplyScheme(root, [](QWidget* w, Kind kind, int id) {
        const SharedResources& r = Shared();
        const QBrush white(Qt::white);
        switch (kind) {
        // Fields 2227 to 2230 keep their font, 2162 to 2165 get the serif one, and an edit field
        // with another number is left as it is. A drop-down numbered 2162 never comes here: it is
        // a List and gets the sans font below.
        case Kind::Edit:
            if (Between(id, 2227, 2230))
                Paint(w, nullptr, Qt::black, &white);
            else if (Between(id, 2162, 2165))
                Paint(w, &r.hfSerif14, Qt::black, &white);
            break;
        case Kind::List: Paint(w, &r.hfSans14, Qt::black, &white); break;
        case Kind::Dialog: Paint(w, nullptr, Qt::black, &r.hbrPattern); break;
        // Labels 2130 to 2161 lie on the pattern, while 2178 to 2193 are filled white and so look
        // like fields. The rest, 2170 for example, turn black and keep their font.
        case Kind::Static:
            if (Between(id, 2130, 2161))
                Paint(w, &r.hfSerif14, Qt::black, nullptr);
            else if (Between(id, 2178, 2193))
                Paint(w, &r.hfSerif14, Qt::black, &white);
            else
                Paint(w, nullptr, Qt::black, nullptr);
            break;
        default: break;
        }
    });
}

} // namespace zlvo
