// The questionnaire dialog SURVEYDLG.
#include "survey_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "quest.h"
#include "quest_message.h"

namespace quest {
namespace {

// Dialog units of the template in pixels (the dialog font's average width 6, height 13).
int DluX(int n) { return n * 3 / 2; }
// Integer division drops the fraction: DluY(178) is 2314 / 8 = 289.
int DluY(int n) { return n * 13 / 8; }
// Position and size are scaled separately, so (155, 155, 52, 16) becomes x 232, y 251, width 78,
// height 26.
void Place(QWidget* w, int x, int y, int cx, int cy) { w->setGeometry(DluX(x), DluY(y), DluX(cx), DluY(cy)); }

// Latin-1 maps each byte to the character of the same number, so no byte of the survey file fails
// to convert.
QString FromText(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
// Characters outside Latin-1 have no byte here and are lost from the answer.
std::string ToText(const QString& s) { return s.toLatin1().toStdString(); }

const QColor kBackground(255, 255, 232);
const QColor kDarkRed(153, 0, 0);
const QString kCaption = QStringLiteral("Online Questionnaire");
const QString kCompletedCaption = QStringLiteral("Survey Already Completed");

// Icon 108: a clipboard with a ticked form.
QPixmap SurveyIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 20), 1.5));
    p.setBrush(QColor(196, 146, 76));
    p.drawRoundedRect(QRectF(5, 3, 22, 27), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 7, 16, 20));
    p.setBrush(QColor(160, 160, 170));
    p.drawRoundedRect(QRectF(11, 1.5, 10, 5), 2, 2);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Four form lines, at y = 12, 16, 20 and 24; the tick drawn below stands beside the first.
    for (int y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(14, y), QPointF(22, y));
    p.setPen(QPen(kDarkRed, 2));
    p.drawLine(QPointF(9.5, 12), QPointF(11, 14));
    p.drawLine(QPointF(11, 14), QPointF(13, 10));
    return pm;
}

// The object name is the control number, as quest.h promises. Plain text format shows markup in a
// survey file literally instead of rendering it.
QLabel* MakeLabel(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// progressPath is copied into the run and only then moved into m_szProgress. Members initialise in
// declaration order, so m_run must stay declared before m_szProgress.
SurveyDialog::SurveyDialog(QWidget* parent, std::string surveyPath, std::string answerPath, std::string progressPath)
    : QDialog(parent), m_run(std::make_unique<SurveyRun>(std::move(surveyPath), std::move(answerPath), progressPath)),
      m_szProgress(std::move(progressPath)) {
    setObjectName(QStringLiteral("SURVEYDLG"));
    setWindowTitle(kCaption);
    setModal(true);
    setFixedSize(DluX(275), DluY(178));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    BuildControls();
}

SurveyDialog::~SurveyDialog() = default;

// Creates the controls of all question types once, several on the same spot: both lists and the
// comment box share one rectangle. HideFields and ShowNextQuestion then decide which of them are
// visible.
void SurveyDialog::BuildControls() {
    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(QUEST_ID_ICON));
    icon->setPixmap(SurveyIcon());
    Place(icon, 8, 5, 22, 20);

    m_heading = MakeLabel(this, QUEST_ID_HEADING);
    m_heading->setAlignment(Qt::AlignCenter);
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_heading->setFont(bold);
    Place(m_heading, 34, 6, 207, 16);

    m_question = MakeLabel(this, QUEST_ID_QUESTION);
    m_question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(m_question, 10, 26, 255, 24);

    m_infoText = new QPlainTextEdit(this);
    m_infoText->setObjectName(QString::number(QUEST_ID_INFO_TEXT));
    m_infoText->setReadOnly(true);
    m_infoText->setFrameShape(QFrame::NoFrame);
    m_infoText->setFocusPolicy(Qt::NoFocus);
    QPalette infoPal = m_infoText->palette();
    infoPal.setColor(QPalette::Base, kBackground);
    m_infoText->setPalette(infoPal);
    // An information page has no answer control, so its text covers the question, instruction and
    // list areas, from 26 down to 148 units.
    Place(m_infoText, 10, 26, 255, 122);

    m_instruction = MakeLabel(this, QUEST_ID_INSTRUCTION);
    QPalette red = m_instruction->palette();
    red.setColor(QPalette::WindowText, kDarkRed);
    m_instruction->setPalette(red);
    Place(m_instruction, 10, 51, 255, 18);

    m_single = new QListWidget(this);
    m_single->setObjectName(QString::number(QUEST_ID_SINGLE_LIST));
    m_single->setSelectionMode(QAbstractItemView::SingleSelection);
    Place(m_single, 10, 71, 255, 78);
    m_multi = new QListWidget(this);
    m_multi->setObjectName(QString::number(QUEST_ID_MULTI_LIST));
    m_multi->setSelectionMode(QAbstractItemView::MultiSelection);
    Place(m_multi, 10, 71, 255, 78);
    for (QListWidget* list : {m_single, m_multi}) {
        QPalette lp = list->palette();
        lp.setColor(QPalette::Base, Qt::white);
        lp.setColor(QPalette::Text, Qt::black);
        list->setPalette(lp);
        // m_next is created further down; the lambda reads the member only when a selection
        // changes. Clearing the last choice in the multiple list is a change too, so Next stays
        // enabled with nothing selected.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { m_next->setEnabled(true); });
    }

    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QString::number(QUEST_ID_COMMENT));
    // Tab moves on to the buttons instead of entering a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    Place(m_comment, 10, 71, 255, 78);
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_comment->toPlainText();
        if (text.size() <= kMaxCommentChars)
            return;
        // Setting the text fires textChanged again; that nested call finds the length within the
        // limit and returns. It also puts the cursor at the start, hence the move to the end.
        m_comment->setPlainText(text.left(kMaxCommentChars));
        m_comment->moveCursor(QTextCursor::End);
    });

    // Rows are 18 units apart and identifiers count up from their base: for i = 2 the label is 122
    // at y 110 and the edit 132 at y 109.
    for (int i = 0; i < kMaxFields; ++i) {
        m_labels[i] = MakeLabel(this, QUEST_ID_FIELD_LABEL + i);
        m_labels[i]->setWordWrap(false);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(m_labels[i], 10, 74 + i * 18, 84, 12);
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QString::number(QUEST_ID_FIELD_EDIT + i));
        m_fields[i]->setMaxLength(kMaxFieldChars);
        Place(m_fields[i], 98, 73 + i * 18, 167, 13);
    }

    m_remaining = MakeLabel(this, QUEST_ID_REMAINING);
    m_remaining->setWordWrap(false);
    Place(m_remaining, 10, 159, 120, 10);

    m_next = new QPushButton(QStringLiteral("&Next"), this);
    m_next->setObjectName(QString::number(QUEST_ID_NEXT));
    m_next->setDefault(true);
    Place(m_next, 155, 155, 52, 16);
    m_later = new QPushButton(QStringLiteral("Finish &Later"), this);
    m_later->setObjectName(QString::number(QUEST_ID_FINISH_LATER));
    // Without this the button would become the default when focused, and Enter would leave the
    // survey.
    m_later->setAutoDefault(false);
    Place(m_later, 213, 155, 52, 16);
    // Clicks take the same path as SURVEYDLGPROC, so the checks in Command hold for both.
    connect(m_next, &QPushButton::clicked, this, [this] { Command(QUEST_ID_NEXT); });
    connect(m_later, &QPushButton::clicked, this, [this] { Command(QUEST_ID_FINISH_LATER); });
}

// Returns true only when a question is on screen and the caller should run the dialog. On the
// other paths the dialog has already been finished, with the reason shown where there is one.
bool SurveyDialog::Start() {
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    HideFields();

    std::string title = m_run->FieldTitle();
    if (!title.empty())
        setWindowTitle(FromText(title));

    // The survey is checked first: a damaged file must not cost the user the answers kept for upload.
    std::string error;
    if (!m_run->Load(error)) {
        Fail(error);
        return false;
    }

    if (m_run->IsCompleted()) {
        auto first = ShowMessage(this,
                                 QStringLiteral("Thank you for taking part in our survey.  To send your answers, just "
                                                "connect online.  To erase you previous answers and start over, click "
                                                "Yes.  To save your old answers, click No."),
                                 kCompletedCaption, QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No);
        // Anything but Yes keeps the answers, so dismissing the box does not erase them.
        if (first != QMessageBox::Yes) {
            Finish(0);
            return false;
        }
        auto second = ShowMessage(this,
                                  QStringLiteral("Are you sure you want to erase all previous answers and retake the "
                                                 "survey?"),
                                  kCompletedCaption, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (second != QMessageBox::Yes) {
            Finish(0);
            return false;
        }
        // Reached only after two Yes answers; the run then goes on to Begin like a new survey.
        if (!m_run->EraseAnswers(error)) {
            Fail(error);
            return false;
        }
    }

    if (!m_run->Begin(error)) {
        Fail(error);
        return false;
    }
    ShowNextQuestion();
    // ShowNextQuestion finishes the dialog when no question is left; running the modal loop after
    // that would show a closed survey.
    return !m_bClosed;
}

bool SurveyDialog::Command(int id) {
    // Once the dialog has finished, a late click or outside command must not store or advance
    // anything.
    if (m_bClosed)
        return false;
    switch (id) {
    case QUEST_ID_NEXT:
        // Outside callers do not go through the button, so its disabled state is checked here too.
        // The test of Current also protects OnNext, which uses the question without checking it.
        if (!m_next->isEnabled() || !m_run->Current())
            return false;
        OnNext();
        return true;
    case QUEST_ID_FINISH_LATER:
    case QUEST_ID_CANCEL:
        // The place is stored first, because the warning depends on whether that worked.
        m_run->FinishLater();
        WarnIfNotSaved();
        Finish(0);
        return true;
    default:
        return false;
    }
}

// Escape and the close box arrive here, so both store the user's place. The base class is not
// called; Finish ends the dialog through done.
void SurveyDialog::reject() {
    if (!m_bClosed)
        Command(QUEST_ID_CANCEL);
}

void SurveyDialog::HideFields() {
    for (QWidget* w : std::initializer_list<QWidget*>{m_question, m_infoText, m_instruction, m_single, m_multi,
                                                      m_comment})
        w->hide();
    for (int i = 0; i < kMaxFields; ++i) {
        m_labels[i]->hide();
        m_fields[i]->hide();
    }
    // Enabled is the starting state for a page; choice pages switch it off again after their list
    // is filled.
    m_next->setEnabled(true);
}

void SurveyDialog::ShowNextQuestion() {
    HideFields();
    // Null means the survey is complete, and the dialog then closes with result 1 instead of the 0
    // used elsewhere.
    const Question* q = m_run->ShowNext();
    if (!q) {
        WarnIfNotSaved();
        Finish(1);
        return;
    }
    // The count is padded to four places, so 3 appears as three blanks and the digit.
    m_remaining->setText(QString::asprintf("Questions Remaining:%4d", m_run->Remaining()));
    m_heading->setText(FromText(q->szHeading));

    switch (q->nType) {
    case kInfoPage:
        m_infoText->setPlainText(FromText(q->szText));
        m_infoText->show();
        // There is nothing to enter on this page, so Enter or Space moves straight on.
        m_next->setFocus();
        break;
    case kSingleChoice:
    case kMultipleChoice: {
        bool single = q->nType == kSingleChoice;
        QListWidget* list = single ? m_single : m_multi;
        // The list is reused, so the previous question's items and selection must go first.
        list->clear();
        m_question->setText(FromText(q->szQuestion));
        m_question->show();
        m_instruction->setText(single ? QStringLiteral("Choose a single item by single clicking one list item and "
                                                       "clicking the [Next] button")
                                      : QStringLiteral("Choose all that apply by single clicking one or more list "
                                                       "items and clicking the [Next] button"));
        m_instruction->show();
        for (const std::string& item : q->items)
            list->addItem(FromText(item));
        list->show();
        list->setFocus();
        // Comes after the list is filled: HideFields enabled the button, and clearing an old
        // selection can enable it as well. The user's first selection turns it on.
        m_next->setEnabled(false);
        break;
    }
    case kComment:
        m_question->setText(FromText(q->szQuestion));
        m_question->show();
        m_instruction->setText(QStringLiteral("Enter your comments below and click the [Next] button"));
        m_instruction->show();
        m_comment->clear();
        m_comment->show();
        m_comment->setFocus();
        break;
    case kFields:
        m_question->setText(FromText(q->szQuestion));
        m_question->show();
        // The label count must not exceed kMaxFields, because i indexes control arrays of that
        // size. Rows beyond the last label stay hidden.
        for (std::size_t i = 0; i < q->labels.size(); ++i) {
            m_labels[i]->setText(FromText(q->labels[i]));
            m_labels[i]->show();
            m_fields[i]->clear();
            m_fields[i]->show();
        }
        m_instruction->setText(QStringLiteral("Enter your answers below and click the [Next] button"));
        m_instruction->show();
        m_fields[0]->setFocus();
        break;
    }
}

// Collects the visible controls into an Answer, hands it to the run and shows the next question.
// The question type read here must be the one ShowNextQuestion used, as it selects the control to
// read.
void SurveyDialog::OnNext() {
    const Question* q = m_run->Current();
    Answer answer;
    switch (q->nType) {
    case kSingleChoice:
    case kMultipleChoice: {
        QListWidget* list = q->nType == kSingleChoice ? m_single : m_multi;
        // Qt does not sort the selected indexes, so the rows may be out of list order. At most
        // kMaxListItems of them are kept.
        for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
            if (answer.selected.size() < static_cast<std::size_t>(kMaxListItems))
                answer.selected.push_back(index.row());
        break;
    }
    case kComment:
        // The comment's line breaks go into the answer file as the system's CR LF pairs.
        answer.szText = ToText(m_comment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        break;
    case kFields:
        for (std::size_t i = 0; i < q->labels.size(); ++i) {
            answer.fields.push_back(ToText(m_fields[i]->text()));
            m_fields[i]->clear();
        }
        break;
    // An information page passes an empty answer, so the run still gets its call to Answer.
    default:
        break;
    }
    std::string error;
    // If the answer cannot be stored, the error is shown, the place is kept for later and the
    // dialog closes with 0, without moving to another question.
    if (!m_run->Answer(answer, error)) {
        ShowMessage(this, FromText(error), QStringLiteral("Error"), QMessageBox::Critical, QMessageBox::Ok);
        m_run->FinishLater();
        Finish(0);
        return;
    }
    WarnIfNotSaved();
    ShowNextQuestion();
}

void SurveyDialog::Finish(int result) {
    // Set before done, so that a reject or Command arriving while the dialog closes does nothing.
    m_bClosed = true;
    done(result);
}

void SurveyDialog::WarnIfNotSaved() {
    // Called after several steps, but the user is told at most once per dialog.
    if (m_run->ProgressSaved() || m_bWarned)
        return;
    // Set before the box opens, because its own event loop could lead back here.
    m_bWarned = true;
    ShowMessage(this,
                QStringLiteral("Your place in the survey could not be saved in %1.").arg(FromText(m_szProgress)),
                QStringLiteral("Warning"), QMessageBox::Warning, QMessageBox::Ok);
}

// Shows the message while the dialog is still a valid parent, then closes with 0. Start returns
// false right after calling this, so the modal loop is not entered.
void SurveyDialog::Fail(const std::string& message) {
    ShowMessage(this, FromText(message), QStringLiteral("Error"), QMessageBox::Critical, QMessageBox::Ok);
    Finish(0);
}

} // namespace quest
