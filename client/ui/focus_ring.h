// Keyboard navigation between the controls of a service pane or dialog: the focus ring.
#pragma once

#include <QWidget>
#include <vector>

namespace zlvo {

// Builds the ring of `window` over the controls with the given identifiers, in order (at most 20;
// more are ignored; identifiers without a control are skipped). A previous ring is replaced.
// Ring controls draw a 2-pixel black frame around themselves while focused (3 pixels outside a
// list, 2 outside other controls). Releasing Enter on a button sends the button's command to the
// window, on a list its command with value 2 (double click), on an edit field cmd::FieldEnter.
// Releasing Tab or the right arrow moves to the next usable (enabled and visible) control,
// Shift+Tab or the left arrow to the previous one.
void MakeFocusRing(QWidget* window, const std::vector<int>& controlIds);
// Removes the ring and its frame; the controls behave as before.
void FreeFocusRing(QWidget* window);
// When `flag` is set, focuses the first usable control of the ring.
void FocusFirst(QWidget* window, bool flag);
// True when the control is enabled and visible.
bool IsUsableControl(const QWidget* control);

} // namespace zlvo
