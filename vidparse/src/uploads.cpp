// Queued uploads: face text, questionnaire answers, answer text, offline mail outbox, face number
// and local command, run one after another as the host's pages answer what was sent.
#include <cstring>
#include <initializer_list>

#include "state.h"

namespace vp {

namespace {

constexpr std::size_t kSurveyPiece = 230;

// Reads the outbox record after `lOutboxNext` into the recipient and body fields: one line,
// recipient, TAB, body (TABs and '|' inside the body are kept). False when there is none.
bool ReadOutboxRecord() {
    g.szOutboxRecipient[0] = '\0';
    g.szOutboxBody[0] = '\0';
    std::FILE* f = std::fopen(g.szOutboxFile, "rb");
    if (!f)
        return false;
    bool found = false;
    if (std::fseek(f, g.lOutboxNext, SEEK_SET) == 0) {
        std::size_t n = 0;
        bool inBody = false;
        int ch;
        while ((ch = std::fgetc(f)) != EOF) {
            found = true;
            if (ch == '\n')
                break;
            if (!inBody && ch == '\t') {
                inBody = true;
                n = 0;
                continue;
            }
            char* dst = inBody ? g.szOutboxBody : g.szOutboxRecipient;
            std::size_t cap = inBody ? sizeof g.szOutboxBody : sizeof g.szOutboxRecipient;
            if (n + 1 < cap) {
                dst[n++] = static_cast<char>(ch);
                dst[n] = '\0';
            }
        }
        // The line end is CR LF on disk: drop the CR.
        for (char* text : {g.szOutboxRecipient, g.szOutboxBody}) {
            std::size_t len = std::strlen(text);
            if (len > 0 && text[len - 1] == '\r')
                text[len - 1] = '\0';
        }
        long pos = std::ftell(f);
        if (pos >= 0)
            g.lOutboxNext = pos;
    }
    std::fclose(f);
    return found && std::strlen(g.szOutboxRecipient) >= 3;
}

void SendWriteRecipient() {
    SendText("write ");
    SendText(g.szOutboxRecipient);
    SendKey(KeySend);
}

// The current message is finished (sent or refused): move to the next record; -1 waits for the
// next home marker to send it, -2 ends the upload there.
void NextOutboxMessage() {
    ++g.nOutboxIndex;
    g.nOutboxState = ReadOutboxRecord() ? -1 : -2;
    SendKey(KeyIndex);
}

void StartUpload(int level) {
    switch (level) {
    case 0:
        g.nFaceTextState = 2;
        SendText("facedit ");
        SendText(g.szFaceText);
        SendKey(KeySend);
        break;
    case 1:
        g.nSurveyState = 2;
        CloseUploadFile();
        g.fileAnswer = std::fopen(g.szUploadFile, "rb");
        SendText("write");
        SendKey(KeySend);
        break;
    case 2:
        Status(StatusAnswerUpload);
        SendText("answ");
        SendKey(KeySend);
        Busy();
        g.nAnswerState = 2;
        break;
    case 3:
        Status(StatusOutboxStart);
        Busy();
        g.nOutboxIndex = 0;
        g.lOutboxNext = 0;
        g.bOutboxSending = 0;
        ReadOutboxRecord();
        SendWriteRecipient();
        g.nOutboxState = 2;
        break;
    case 4:
        std::snprintf(g.szNumber, sizeof g.szNumber, "face %d", g.nFaceNumber);
        SendText(g.szNumber);
        SendKey(KeySend);
        g.nFaceNumberState = 2;
        break;
    case 5: {
        g.nLocalCommandState = 0;
        char command[sizeof g.szLocalCommand];
        CopyText(command, sizeof command, g.szLocalCommand);
        ServiceCommand(command);
        break;
    }
    default:
        break;
    }
}

} // namespace

void RunQueuedUploads(int level) {
    const std::int16_t* states[6] = {&g.nFaceTextState, &g.nSurveyState,     &g.nAnswerState,
                                     &g.nOutboxState,   &g.nFaceNumberState, &g.nLocalCommandState};
    for (int l = level < 0 ? 0 : level; l < 6; ++l)
        if (*states[l] == 1) {
            StartUpload(l);
            return;
        }
}

void UploadStep(std::uint8_t c) {
    // The host asks for more answers with 'A' ESC 'G' DC1.
    if ((g.nSurveyState == 2 || g.nSurveyState == 3) && c == DC1 && H(1) == 'G' && H(2) == ESC && H(3) == 'A') {
        if (g.nSurveyState == 2) {
            char piece[kSurveyPiece] = {};
            std::size_t n = g.fileAnswer ? std::fread(piece, 1, sizeof piece, g.fileAnswer) : 0;
            SendBytes(piece, n);
            SendKey(KeySend);
            if (n < kSurveyPiece) {
                CloseUploadFile();
                g.nSurveyState = 3;
            }
        } else {
            Ready();
            g.nSurveyState = -1;
            SendKey(KeyIndex);
            Status(StatusSurveySent);
        }
    }
    if (g.nAnswerState == 3) {
        g.nAnswerState = -1;
        SendLongText(g.szAnswerText, 2046, 230);
    }
    if (g.nOutboxState == 3) {
        g.nOutboxState = -1;
        g.bOutboxSending = 1;
        SendLongText(g.szOutboxBody, 2046, 230);
    }
}

void UploadOnLongTextSent(bool bFinalAck) {
    if (g.nAnswerState == -1) {
        if (bFinalAck) {
            Ready();
            g.nAnswerState = 0;
            Status(StatusAnswerSent);
            RunQueuedUploads(3);
        } else {
            g.nAnswerState = -2;
        }
    } else if (g.nOutboxState == -1 && g.bOutboxSending) {
        g.bOutboxSending = 0;
        Data(DataOutboxSent, static_cast<std::uint16_t>(g.nOutboxIndex), g.szOutboxRecipient);
        NextOutboxMessage();
    }
}

bool UploadOnHome() {
    if (g.nSurveyState == -1) {
        g.nSurveyState = 0;
        RunQueuedUploads(2);
    } else if (g.nAnswerState == 2) {
        // The answer has not been asked for yet.
    } else if (g.nAnswerState == -2) {
        Ready();
        g.nAnswerState = 0;
        Status(StatusAnswerSent);
        RunQueuedUploads(3);
    } else if (g.nOutboxState == -1 && !g.bOutboxSending) {
        g.nOutboxState = 2;
        SendWriteRecipient();
    } else if (g.nOutboxState == -2) {
        g.nOutboxState = 0;
        Status(StatusOutboxDone);
        Ready();
        RunQueuedUploads(4);
    } else {
        return false;
    }
    return true;
}

bool UploadOnUserListEnd() {
    if (g.nSurveyState > 1) { // the questionnaire upload is running

        SendText(g.szSurveyId);
        SendKey(KeySend);
        return true;
    }
    if (g.nOutboxState == 2) { // the message was refused: skip it
        NextOutboxMessage();
        return true;
    }
    return false;
}

bool UploadOnMailWrite() {
    if (g.nSurveyState == 2) {
        Status(StatusSurveySending);
        Busy();
        return true;
    }
    if (g.nOutboxState == 2) {
        g.nOutboxState = 3;
        return true;
    }
    return false;
}

bool UploadOnMailProfile() {
    if (g.nOutboxState == 2) { // refused
        NextOutboxMessage();
        return true;
    }
    if (g.nAnswerState == 2) {
        SendKey(KeyNext);
        g.bAwayFromIndex = 1;
        g.nAnswerState = 3;
        return true;
    }
    return false;
}

void UploadOnFaceMarker() {
    if (g.nFaceTextState >= 2) {
        g.nFaceTextState = 0;
        RunQueuedUploads(1);
    }
}

void CloseUploadFile() {
    if (g.fileAnswer) {
        std::fclose(g.fileAnswer);
        g.fileAnswer = nullptr;
    }
}

} // namespace vp
