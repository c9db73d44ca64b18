// The questionnaire dialog SURVEYDLG: one question at a time, built in code.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "survey_run.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

namespace quest {

class SurveyDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurveyDialog)

public:
    SurveyDialog(QWidget* parent, std::string surveyPath, std::string answerPath, std::string progressPath);
    ~SurveyDialog() override;

    // Runs the opening steps (caption, completed-survey questions, survey check, first question).
    // Returns false when the dialog already closed during them (nothing to show).
    bool Start();
    // Carries out a control command (104 Next, 105 Finish Later, 2 Escape); false when it does not
    // apply now.
    bool Command(int id);

public slots:
    void reject() override;

private:
    void BuildControls();
    void HideFields();
    void ShowNextQuestion();
    void OnNext();
    void Finish(int result);
    void WarnIfNotSaved();
    void Fail(const std::string& message);

    std::unique_ptr<SurveyRun> m_run;
    std::string m_szProgress;
    bool m_bClosed = false;
    bool m_bWarned = false;
    QLabel* m_heading = nullptr;
    QLabel* m_question = nullptr;
    QPlainTextEdit* m_infoText = nullptr;
    QLabel* m_instruction = nullptr;
    QLabel* m_remaining = nullptr;
    QListWidget* m_single = nullptr;
    QListWidget* m_multi = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLabel* m_labels[4] = {};
    QLineEdit* m_fields[4] = {};
    QPushButton* m_next = nullptr;
    QPushButton* m_later = nullptr;
};

} // namespace quest
