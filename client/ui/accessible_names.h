// Accessible names for controls that have none: a field or list takes the text of the label beside
// it (its buddy, else the label to its left on the same line, else the one just above it), a picture
// button without a caption the label to its right or below it, else its tool tip. Installed once for
// the application, it names every window's controls when the window is shown, so windows added
// later get names without code of their own.
#pragma once

class QWidget;

namespace zlvo {

// Names the unnamed controls below `root` (root included).
void NameControlsFromLabels(QWidget* root);
// Watches every window of the application and names its controls each time it is shown.
void InstallAccessibleNaming();

} // namespace zlvo
