// The first run's one dialog: a screen name and a password for the demo service.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "setup_rules.h"

class QLineEdit;

namespace zlvo::setup {

// The first run's one dialog: a screen name and a password for the "Demo service" location. OK
// runs `check` and stays open with its message when it refuses.
class FirstRunDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstRunDialog)
public:
    using Check = std::function<Refusal(const std::string& screenName, const std::string& password)>;
    FirstRunDialog(Check check, QWidget* parent);
    ~FirstRunDialog() override;

    std::string ScreenName() const;
    std::string Password() const;
    void SetFields(const std::string& screenName, const std::string& password);
    void accept() override;

private:
    Check m_check;
    QLineEdit* m_screenName = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace zlvo::setup
