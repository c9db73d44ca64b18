// The face composer's window: the face, the parts to choose from with previews, undo, a random face
// and the profile text, saved to the face file.
#pragma once

#include <QImage>
#include <QWidget>
#include <random>
#include <vector>

#include "face_file.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace mugra {

// The face library's picture of `vector` as an image (null for a face it cannot make).
QImage FaceImage(const std::string& vector);

class ComposerWindow final : public QWidget {
    Q_OBJECT
public:
    // Opens `path`; a missing file starts from "active.fce" beside it, else from an empty face.
    explicit ComposerWindow(const QString& path, QWidget* parent = nullptr);

    const FaceVector& Face() const { return m_face; }
    // Chooses picture `value` of `category` (0 the ready-made faces, 1..12 the layers); undoable.
    void Choose(int category, int value);
    bool Undo();
    void RandomFace();
    void SetSeed(unsigned seed) { m_random.seed(seed); }
    void SetProfileText(const QString& text);
    // Writes the face file; false after showing why.
    bool Save();
    bool IsModified() const;
    // The category whose previews are shown.
    void ShowCategory(int category);
    int PreviewCount() const;
    QString LoadError() const { return m_loadError; }
    // The face as the window shows it (three times its size).
    QImage ShownPicture() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetFace(const FaceVector& face, bool undoable);
    void Refresh();
    void FillPreviews();
    void UpdateTextCount();

    QString m_path;
    FaceFile m_file;          // as read (the flag rule compares with its text)
    FaceVector m_face, m_savedFace;
    std::vector<FaceVector> m_undo;
    int m_category = 0;
    std::mt19937 m_random{std::random_device{}()};
    QString m_loadError;

    QLabel* m_picture = nullptr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_previews = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_textCount = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_undoButton = nullptr;
};

} // namespace mugra
