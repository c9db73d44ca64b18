// Shared pieces of the clip library dialogs.
#include "scrapbin_ui.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFileDialog>
#include <QScreen>

namespace scrapbin {
namespace {
// The dialog functions below ask here first whether a test has installed a hook, and open a real
// Qt dialog only when the stored std::function is empty and so converts to false. The
// function-local static gives one object per hook type, shared by the setter and the function that
// reads it. The type is the only key, so two hooks with the same signature would share one slot.
template <class Hook> Hook& HookOf() {
    static Hook hook;
    return hook;
}
} // namespace

QString FromText(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToText(const QString& text) { return text.toLatin1().toStdString(); }

void ApplyDialogLook(QDialog* dialog) {
    // Starts from the dialog's present palette, so roles not set here keep their colours.
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 232));
    pal.setColor(QPalette::WindowText, QColor(153, 0, 0));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* window) {
    // Without a screen the window stays where it is. The size is read now, so it has to be settled
    // before the call: on an area of 1000 by 800 at the origin, a 200 by 100 window moves to
    // (499-99, 399-49) = (400, 350).
    if (QScreen* screen = QApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    // The hook sees neither icon nor buttons, so its answer may be a button the caller did not
    // offer.
    if (auto& hook = HookOf<MessageHook>())
        return hook(text, caption);
    QMessageBox box(icon, caption, text, buttons, parent);
    // Names and descriptions that look like HTML are shown literally instead of being rendered.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMessageHook(MessageHook hook) { HookOf<MessageHook>() = std::move(hook); }

QString ChooseClipFile(QWidget* parent) {
    const QString caption = QStringLiteral("Add file to scrapbin");
    const QString directory = QDir::currentPath() + QStringLiteral("/clips");
    const QString filters = QStringLiteral("Viewer Files (*.VUR) (*.vur *.VUR);;Picture Files (*.BMP) (*.bmp *.BMP);;"
                                           "Sound Files (*.WAV) (*.wav *.WAV);;Xword Files (*.XWD) (*.xwd *.XWD)");
    if (auto& hook = HookOf<OpenFileHook>())
        return hook(caption, directory, filters);
    QFileDialog dialog(parent, caption, directory, filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("vur"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void SetOpenFileHook(OpenFileHook hook) { HookOf<OpenFileHook>() = std::move(hook); }

int RunModal(QDialog& dialog) {
    if (auto& hook = HookOf<ModalHook>())
        return hook(dialog);
    return dialog.exec();
}

void SetModalHook(ModalHook hook) { HookOf<ModalHook>() = std::move(hook); }

bool SendOwnerCommand(QWidget* owner, int id, const char* text) {
    if (!owner)
        return false;
    // The direct connection finishes the call before returning, so the text need not be copied for
    // it.
    return QMetaObject::invokeMethod(owner, "command", Qt::DirectConnection, Q_ARG(int, id),
                                     Q_ARG(quintptr, reinterpret_cast<quintptr>(text)));
}

} // namespace scrapbin
