// The "My Primetime Grid" dialog (menu Settings, My Grid, and the sign-on's preferences): the user
// chooses, off line, the channels the listings grid shows; they are kept in the personal guide.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>

namespace zlvo::listings {

class MyGridDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyGridDialog)
public:
    explicit MyGridDialog(QWidget* parent);
    QListWidget* List() const { return m_list; }
    QLabel* CountText() const { return m_count; }
    // Done (4000, Enter): saves the channel selection and closes with 1. Cancel (4001, Escape): 0.
    void Done();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateCount();
    QListWidget* m_list;
    QListWidget* m_markup;
    QLabel* m_count;
};

// Frame command 3170: runs the dialog over `owner`; 1 when the selection was saved.
int RunMyGridDialog(QWidget* owner);

} // namespace zlvo::listings
