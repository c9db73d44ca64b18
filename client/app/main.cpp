// Entry point of the client program (the frame window arrives with the client shell).
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("Zelvo Online"),
                             QStringLiteral("The Zelvo Online client is being built; this build has no frame window yet."));
    return 0;
}
