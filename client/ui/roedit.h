// "ROEDIT": a read-only edit field that takes no keys, no clicks and no clipboard requests.
#pragma once

#include <QLineEdit>

namespace zlvo {

class ReadOnlyEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadOnlyEdit)
public:
    explicit ReadOnlyEdit(QWidget* parent);

protected:
    bool event(QEvent* event) override;
};

// Registers the "ROEDIT" window class.
bool RegisterReadOnlyEditClass();

} // namespace zlvo
