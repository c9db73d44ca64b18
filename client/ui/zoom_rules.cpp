// The zoom steps, the "Zoom" setting's values and the zoom that fits a screen.
#include "ui/zoom_rules.h"

#include <cctype>
#include <iterator>

namespace zlvo::zoom {

namespace {
// The page and what the frame adds around it (menu bar, title bars, borders), at 100 %.
constexpr int kPageWidth = 640 + 40;
constexpr int kPageHeight = 480 + 60;
} // namespace

int ParseSetting(const std::string& value) {
    std::string text;
    for (char c : value)
        if (!std::isspace(static_cast<unsigned char>(c))) text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!text.empty() && text.back() == '%') text.pop_back();
    for (int step : kSteps)
        if (text == std::to_string(step)) return step;
    return kFit;
}

std::string SettingText(int percentOrFit) {
    for (int step : kSteps)
        if (percentOrFit == step) return std::to_string(step);
    return "Fit";
}

int FitPercent(int screenWidth, int screenHeight) {
    int best = kSteps[0];
    for (int step : kSteps)
        if (kPageWidth * step * 3 <= screenWidth * 2 * 100 && kPageHeight * step * 3 <= screenHeight * 2 * 100) best = step;
    return best;
}

int StepUp(int percent) {
    for (int step : kSteps)
        if (step > percent) return step;
    return kSteps[std::size(kSteps) - 1];
}

int StepDown(int percent) {
    int below = kSteps[0];
    for (int step : kSteps)
        if (step < percent) below = step;
    return below;
}

} // namespace zlvo::zoom
