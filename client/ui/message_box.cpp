// Message boxes and modal dialogs through one place.
#include "ui/message_box.h"

#include <QMessageBox>

namespace zlvo {

namespace {
// While one of these is set, its answer replaces the box or dialog; setting an empty function
// brings the real one back.
MessageHook g_messageHook;
ModalHook g_modalHook;
} // namespace

void SetMessageHook(MessageHook hook) { g_messageHook = std::move(hook); }
void SetModalHook(ModalHook hook) { g_modalHook = std::move(hook); }

int ShowMessage(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) {
    // The hook's number goes back to the caller unchanged, so a hook has to answer with one of the
    // kId values. It is not told the owner.
    if (g_messageHook) return g_messageHook(ShownMessage{text, caption, icon, buttons});
    QMessageBox box(owner);
    // Without this Qt guesses the format, and text that looks like markup, such as "<b>", would be
    // rendered instead of shown.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    // Cancel and every result not named above come back as 2, so callers only ever see 1, 2, 6 or
    // 7.
    default: return kIdCancel;
    }
}

int RunModal(QDialog* dialog) {
    // Tested before the hook, so a hook never gets null; 0 equals QDialog::Rejected.
    if (!dialog) return 0;
    if (g_modalHook) return g_modalHook(dialog);
    return dialog->exec();
}

} // namespace zlvo
