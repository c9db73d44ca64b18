// Sounds: the waveform files of the working directory, played when an audio device exists.
#pragma once

#include <QString>

namespace zlvo {

// Opens the audio output and plays "system.wav"; sounds are available only when both succeed.
// Without a device this quietly leaves sounds off.
void StartSounds();
void StopSounds();
bool SoundsAvailable();
// Plays a file of the working directory ("welcome.wav", ...). Nothing when sounds are off.
// The sound plays while the program goes on (it does not hold the event loop).
void PlaySound(const QString& fileName);
// Names of the sounds asked for since start (tests read it), whether or not they could play.
QString LastSoundRequested();

} // namespace zlvo
