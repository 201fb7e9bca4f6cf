// Build-time tool: renders the user's guide from its HTML source into a PDF.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[])
{
    // No display at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two paths must follow the program name. A wrong count exits with 2, apart from the 1
    // given when a file cannot be read or written.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s source.html output.pdf\n", qPrintable(args.value(0)));
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(source.errorString()));
        return 1;
    }
    QPdfWriter pdf(args[2]);
    pdf.setTitle(QStringLiteral("Vemsor kezelő – Leírás"));
    pdf.setCreator(QStringLiteral("Vemsor kezelő"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    // The whole source is decoded as UTF-8 before it is handed to the document.
    document.setHtml(QString::fromUtf8(source.readAll()));
    document.print(&pdf);
    // print reports no failure here, so success is judged by whether the output file now exists.
    return QFile::exists(args[2]) ? 0 : 1;
}
