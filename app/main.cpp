// Entry point of the warehouse stock-keeping application.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vemsor kezelő V2.4.0.0"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
