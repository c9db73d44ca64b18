// What the client does locally when the parser reports an upload done: the questionnaire sent, the
// face text sent, the outbox emptied. All work on files of the current directory.
#pragma once

#include <string>

namespace zlvo::routing {

// Empties "zlvoqest.ans" and writes SurveyPoint = "0" in section quest of "./quest.ini".
void MarkSurveySent();
// In "<userId>.fce": overwrites the first character of line 2 with "0". A missing file, one without
// a line feed, or a screen name that is not letters and digits only is left alone.
void MarkFaceTextSent(const std::string& userId);
// Empties "outbox.msg".
void EmptyOutbox();

} // namespace zlvo::routing
