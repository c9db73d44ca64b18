// The zoom steps of View > Zoom, the "Zoom" setting's values and the zoom that fits a screen (no Qt).
#pragma once

#include <string>

namespace zlvo::zoom {

// The steps the menu and Ctrl+plus / Ctrl+minus go through, in percent.
inline constexpr int kSteps[] = {100, 150, 200, 300};
inline constexpr int kFit = 0; // the setting "Fit": the step that suits the screen

// The "Zoom" setting: "100", "150", "200", "300" or "Fit" (any case); anything else is Fit, the
// default, so that a new user's page follows the screen.
int ParseSetting(const std::string& value);
std::string SettingText(int percentOrFit);

// The largest step at which a page (640 x 480 with the frame's bars around it) takes at most two
// thirds of the screen's available width and height, given in pixels at 100 %.
int FitPercent(int screenWidth, int screenHeight);

// The next step up and down from `percent` (staying at the ends); Ctrl+0 gives 100.
int StepUp(int percent);
int StepDown(int percent);

} // namespace zlvo::zoom
