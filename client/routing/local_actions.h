// What the client does locally when the parser reports an upload done: the questionnaire sent, the
// face text sent, the mail sent from the outbox removed. All work on files of the current directory.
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
// The outbox upload: the parser reports each record whose text went out by its position (data
// 1084); when the upload is over (status 1071) exactly those records leave "outbox.msg", so mail
// the host refused stays queued. Forget starts a new upload's count (status 1070).
void NoteOutboxMailSent(int index);
void ForgetOutboxMailSent();
// Removes the noted records (an atomic rewrite; on failure the outbox is kept whole, so nothing is
// lost, at worst sent mail goes again) and forgets them. False only when the rewrite failed.
bool RemoveSentOutboxMail();

} // namespace zlvo::routing
