// The client's sounds, synthesised: short chimes, clicks and a pager beep as 16-bit mono PCM WAV files.
#pragma once

#include <QString>

namespace art {

// Writes "system.wav", "welcome.wav", "goodbye.wav", "tabs.wav", "button.wav" and "beeper.wav"
// into `dir`. Returns false with a message when a file cannot be written.
bool WriteSounds(const QString& dir, QString* error);

} // namespace art
