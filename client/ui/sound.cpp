// Sounds through Qt Multimedia; quietly none without an audio device.
#include "ui/sound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

namespace zlvo {

namespace {
bool g_bAvailable = false;
QString g_lastRequested;
// Held by pointer so that the effect is made at the first sound that is played and StopSounds can
// destroy it before the program ends.
std::unique_ptr<QSoundEffect>& Effect() {
    static std::unique_ptr<QSoundEffect> effect;
    return effect;
}

// True means that the file was found and playback asked for, not that it was heard.
bool Play(const QString& fileName) {
    // The sounds live in the working directory, or in its "sounds" folder.
    QFileInfo info(fileName);
    if (!info.isFile()) info = QFileInfo(QStringLiteral("sounds/") + fileName);
    if (!info.isFile()) return false;
    auto& effect = Effect();
    if (!effect) effect = std::make_unique<QSoundEffect>();
    // There is one effect for all sounds, so a new sound cuts off the one still playing.
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    effect->play();
    return true;
}
} // namespace

void StartSounds() {
    g_bAvailable = false;
    if (qEnvironmentVariableIsSet("ZELVO_NO_SOUND")) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    // A missing "system.wav" therefore leaves sounds off, even with a working device.
    g_bAvailable = Play(QStringLiteral("system.wav"));
}

void StopSounds() {
    Effect().reset();
    g_bAvailable = false;
}

bool SoundsAvailable() { return g_bAvailable; }

void PlaySound(const QString& fileName) {
    // Noted before the availability test, so that tests can read the name on a machine without
    // sound.
    g_lastRequested = fileName;
    if (g_bAvailable) Play(fileName);
}

QString LastSoundRequested() { return g_lastRequested; }

} // namespace zlvo
