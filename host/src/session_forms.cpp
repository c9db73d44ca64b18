// The session's form pages: tonight's TV Trivia (the form of five answers, the list of questions
// beside it, the score page) and Customer Service's feedback form, whose answers the store keeps.
#include "zlvhost/session.h"

#include <algorithm>

namespace zlvhost {

using vtx::PageWriter;

namespace {

// Strips spaces from both ends; tabs and other blanks stay.
std::string Trimmed(std::string s) {
    // For a text of spaces alone find_first_not_of gives npos, and erase(0, npos) then empties the
    // string, so the loop below has nothing left to do.
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// One to five digits and nothing else. The length limit keeps std::stoi from overflowing, and
// refusing the empty string keeps it from throwing.
bool Digits(const std::string& s) {
    return !s.empty() && s.size() < 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
constexpr int kFormFields = 5;
std::string QuestionCode(int index) { return "T000" + std::to_string(index + 1); }
// Turns a typed code or a plain number into an index from 0: "T0003" and "3" both give 2. Text
// that is neither gives -1, and so does "0", so the caller must check the range at both ends.
int QuestionFromCode(const std::string& text) {
    if (text.size() == 5 && (text[0] == 'T' || text[0] == 't') && Digits(text.substr(1))) return std::stoi(text.substr(1)) - 1;
    return Digits(text) ? std::stoi(text) - 1 : -1;
}

} // namespace

// True means the word was recognised, even when the answer is just a message; false leaves the
// text to the caller. Trailing digits count for trivia alone: "feedback" is compared whole, so
// "feedback1" is refused.
bool Session::FormKeyword(const std::string& lowerText, Output& out) {
    std::size_t end = lowerText.size();
    while (end > 0 && lowerText[end - 1] >= '0' && lowerText[end - 1] <= '9') --end;
    const std::string word = lowerText.substr(0, end);
    if (word == "trivia") {
        if (end < lowerText.size()) {
            // At most five digits reach std::stoi, so a long number cannot overflow. "trivia12"
            // gives 12 and so area 2, as does any number above 1; without digits the session's
            // area stays as it was.
            const int a = std::stoi(lowerText.substr(end, 5));
            m_area = a == 0 ? 0 : a == 1 ? 1 : 2;
        }
        // The quiz is kept in the session so that the list, the question records and the score all
        // work from the same questions. Without listings it is empty, and the test below answers
        // with a message.
        m_quiz = m_svc.listings ? MakeTriviaQuiz(*m_svc.listings, m_area, m_svc.today()) : TriviaQuiz{};
        if (m_quiz.questions.empty()) {
            Message(out, "Trivia returns when tonight's listings are in");
            return true;
        }
        ShowForm(out, Page::TriviaForm, true);
        return true;
    }
    if (lowerText == "feedback") {
        ShowForm(out, Page::FeedbackForm, true);
        return true;
    }
    return false;
}

// A form page with its fields empty: tonight's five trivia answers or the feedback form.
void Session::ShowForm(Output& out, Page form, bool opening) {
    m_page = form;
    // Both forms and the grid search share these fields, so position, answer count and texts are
    // reset together; otherwise answers from an earlier form could be sent with this one.
    m_field = 0;
    m_formAnswers = 0;
    for (auto& f : m_fields) f.clear();
    pages::FieldForm page;
    if (form == Page::TriviaForm) {
        page.title = "TV Trivia";
        page.description = "Tonight's quiz: five questions.";
        for (int i = 1; i <= kTriviaQuestions; ++i) page.labels.push_back("Answer " + std::to_string(i) + ":");
    } else {
        page.title = "Your Comments";
        page.description = "Tell Customer Service what you think.";
        page.labels = {"Rate us, 1 to 5:", "What you like best:", "What to improve:", "Your comment:", "More comment:"};
    }
    PageWriter w;
    pages::WriteFieldForm(w, page, opening);
    out.bytes += w.Take();
}

// A record made of `text`, shown from its first page; its Back leads to `origin`.
void Session::ShowFormRecord(Output& out, Origin origin, const std::string& title, const std::string& text) {
    m_origin = origin;
    // No numbered entry stands behind this text, unlike a box of the grid, whose index is stored
    // here.
    m_recordHit = -1;
    m_recordTitle = title;
    m_recordLines = MarkupRecordLines(text);
    ShowRecordStart(out);
}

void Session::ShowTriviaList(Output& out) {
    m_page = Page::TriviaList;
    pages::HitListPage p;
    p.title = "TV Trivia";
    p.description = "Tonight's five questions.";
    p.total = static_cast<int>(m_quiz.questions.size());
    // The codes sent out are the ones QuestionFromCode reads back: index 0 goes out as "T0001" and
    // returns as 0.
    for (std::size_t i = 0; i < m_quiz.questions.size(); ++i)
        p.entries.push_back({QuestionCode(static_cast<int>(i)), m_quiz.questions[i].line});
    PageWriter w;
    pages::WriteHitListPage(w, p);
    out.bytes += w.Take();
}

// The index is not checked here: HandleForms tests it against the quiz first. The number shown is
// index + 1, which matches the "Answer 1:" labels of the form.
void Session::OpenTriviaQuestion(Output& out, int index) {
    const TriviaQuestion& q = m_quiz.questions[static_cast<std::size_t>(index)];
    ShowFormRecord(out, Origin::Trivia, "TV Trivia",
                   "Question " + std::to_string(index + 1) + "\n\n" + q.question + "\n\n" +
                       "Type your answer in the form as Answer " + std::to_string(index + 1) +
                       (q.startMinutes.empty() ? " (the channel's name or number)" : " (a time such as 8:30 PM)") +
                       ", then press Search for your score.");
}

// Scores a copy of all the fields as they stand, so a question left blank goes in as an empty
// string.
void Session::SubmitTrivia(Output& out) {
    std::vector<std::string> answers(std::begin(m_fields), std::end(m_fields));
    int right = 0;
    const std::string text = TriviaScoreText(m_quiz, answers, &right);
    m_field = 0;
    m_formAnswers = 0;
    ShowFormRecord(out, Origin::Trivia, "TV Trivia", text);
}

void Session::SubmitFeedback(Output& out) {
    Store::Feedback f;
    const std::string rating = Trimmed(m_fields[0]);
    // Reset before the rating is checked: after a refusal the page is still the feedback form, and
    // the next answer must land in field 0 again.
    m_field = 0;
    m_formAnswers = 0;
    // Exactly one character from 1 to 5: " 4 " passes once trimmed, while "10" and a blank are
    // refused.
    if (rating.size() != 1 || rating[0] < '1' || rating[0] > '5') {
        Message(out, "Rate us with a number from 1 to 5, then Search");
        return;
    }
    f.rating = rating[0] - '0';
    f.liked = vtx::CleanText(Trimmed(m_fields[1]));
    f.improve = vtx::CleanText(Trimmed(m_fields[2]));
    // Two fields make one comment. The outer trim drops the joining space when either is blank: ""
    // and "Nice" give "Nice".
    f.comment = vtx::CleanText(Trimmed(Trimmed(m_fields[3]) + " " + Trimmed(m_fields[4])));
    f.received = m_svc.now();
    // The thanks below depend on the store having accepted the answers; having no store counts as
    // a failure too.
    if (!m_svc.store || !m_svc.store->AddFeedback(m_name, f)) {
        Message(out, "Your comments could not be kept: try again later");
        return;
    }
    std::string text = "Thank you, " + m_name + "\n\nCustomer Service has your comments:\n\nRating: " +
                       std::to_string(f.rating) + " of 5";
    if (!f.liked.empty()) text += "\nYou like best: " + f.liked;
    if (!f.improve.empty()) text += "\nTo improve: " + f.improve;
    if (!f.comment.empty()) text += "\nYour comment: " + f.comment;
    text += "\n\nWe read every answer. For help with your account, call member support at 1-800-555-0142.";
    // The record leads back to Customer Service's list.
    m_department = MakeDepartment("zlv_csrv", m_svc.today(), m_svc.listings, m_area);
    m_departmentPage = 0;
    // With this origin the record no longer belongs to HandleForms, which claims a record only
    // when it came from trivia.
    ShowFormRecord(out, Origin::Department, "Customer Service", text);
}

// False means the request is not for these pages. On a form, Next brings one answer and asks for
// the following field, and Send closes the form.
bool Session::HandleForms(const std::string& text, int key, Output& out) {
    const bool trivia = m_page == Page::TriviaForm || m_page == Page::TriviaList ||
                        (m_page == Page::Record && m_origin == Origin::Trivia);
    if (!trivia && m_page != Page::FeedbackForm) return false;
    if (text == "*") return false; // a star before Index or Guide addresses the service
    const int count = static_cast<int>(m_quiz.questions.size());
    if (m_page == Page::TriviaForm || m_page == Page::FeedbackForm) {
        if (key == kKeyNext) {
            m_fields[m_field] = text;
            // Wraps after the fifth field: (4 + 1) % 5 is 0.
            m_field = (m_field + 1) % kFormFields;
            // The count separates the empty Send that comes before any answer from the one that
            // submits a filled form.
            ++m_formAnswers;
            PageWriter w;
            pages::WriteFieldPrompt(w, m_field);
            out.bytes += w.Take();
        } else if (key == kKeySend && m_formAnswers == 0 && text.empty()) {
            // The client's empty send once the form is ready: the questions go beside the form.
            if (m_page == Page::TriviaForm) ShowTriviaList(out);
            else Message(out, "Fill in the form, then press Search to send it");
        } else if (key == kKeySend && m_formAnswers == 0) {
            // No field has been answered yet, so the text is tried as a keyword and not stored as
            // the first answer.
            if (!Keyword(text, out)) Message(out, "Fill in the form, then press Search");
        } else if (key == kKeySend) {
            // Send may carry the last answer itself. After five Next requests m_field is back at
            // 0, so storing an empty text here would wipe the first answer.
            if (!text.empty()) m_fields[m_field] = text;
            if (m_page == Page::TriviaForm) SubmitTrivia(out);
            else SubmitFeedback(out);
        } else if (key == kKeyBack) {
            ShowHome(out);
        } else {
            // Repeat (or Index, after the list): the form again, its first field asked for.
            ShowForm(out, m_page);
        }
        return true;
    }
    // The list of questions, a question or the score page.
    if (key == kKeySend && !text.empty()) {
        const int q = QuestionFromCode(text);
        // A number outside the quiz is not an error yet: it is tried as a keyword before the
        // member is told to choose again.
        if (q >= 0 && q < count) OpenTriviaQuestion(out, q);
        else if (!Keyword(text, out)) Message(out, "Choose a question of the list");
    } else if (m_page == Page::Record && key == kKeyNext) {
        // Record pages count from 0: of 3 pages, page 2 is the last, since 2 + 1 < 3 fails.
        if (m_recordPage + 1 < pages::RecordPageCount(m_recordLines.size())) ShowRecordPage(out, m_recordPage + 1);
        else Message(out, "End of the text");
    } else if (key == kKeyNext) {
        Message(out, "This is the last page of the list");
    } else if (key == kKeyIndex || key == kKeyRepeat) {
        // The form's Search while the list or a record is shown: the form again, then its fields.
        ShowForm(out, Page::TriviaForm);
    } else {
        // An empty Send, Back or Guide ends here, so a question or the score page leads back to
        // the list.
        ShowTriviaList(out);
    }
    return true;
}

} // namespace zlvhost
