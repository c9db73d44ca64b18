// The three control colour schemes, applied once to a dialog or pane and all its controls.
#pragma once

#include <QWidget>

namespace zlvo {

// Sign-on, preferences, dialing box, TV page, chat and mail panes: black backgrounds, white texts,
// the big red text 3172 and the red status line 3173.
void DarkColours(QWidget* root);
// Search, hit-list and guide panes: texts over the pattern, blue labels, the dark red 4175/4176.
void LightColours(QWidget* root);
// Host-prompt dialogs: black on white fields, serif labels over the pattern.
void WhiteColours(QWidget* root);

} // namespace zlvo
