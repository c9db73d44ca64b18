// A message for the user as the setup code reports it: text, caption, icon, and whether it beeps.
#pragma once

#include <string>
#include <vector>

namespace zlvo::setup {

enum class Icon { Information, Warning, Question, Error };

struct Notice {
    std::string text;
    std::string caption;
    Icon icon = Icon::Warning;
    bool beep = true;
};

using Notices = std::vector<Notice>;

} // namespace zlvo::setup
