// Message boxes of the questionnaire.
#include "quest_message.h"

namespace quest {
namespace {
// Sends the questionnaire's messages either to a real modal box or to one process-wide hook, held
// in a function-local static that SetMessageHook replaces.
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}
} // namespace

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    // An empty std::function tests false, so setting an empty hook brings the real boxes back.
    if (Hook())
        return Hook()(text, caption, icon);
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

} // namespace quest
