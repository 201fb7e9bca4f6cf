// Small fixtures of the report tests: a bound list layout, rows for it, and reading PDF files
// back: their text with pdftotext, their title with pdfinfo.
#pragma once

#include "platform/report/layout.h"
#include "platform/report/memory_rows.h"

#include <QProcess>
#include <QTest>

namespace vem::test {

//! The text pdftotext reads from a PDF file (each page ends with a form feed); empty with
//! `error` set when it fails.
inline QString pdfText(const QString& pdf, QString* error, bool keepLayout = false)
{
    QProcess p;
    QStringList args;
    if (keepLayout)
        args << QStringLiteral("-layout");
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
    p.start(QStringLiteral("/usr/bin/pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: %1 %2").arg(p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

//! The title a PDF file carries, as pdfinfo reads it; empty with `error` set when it fails.
inline QString pdfTitle(const QString& pdf, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("pdfinfo failed: %1 %2").arg(p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

//! A movement-like server table, Mozg, for reports over table objects.
inline QString movementTableSql()
{
    return QStringLiteral(
        "CREATE TABLE Mozg (TTSZ INT NULL, MEGN CHAR(30) NULL, DAT CHAR(10) NULL, BEVET FLOAT NULL, EA CHAR(30) NULL,"
        " STORNO BOOLEAN NULL, FOTO LONGBLOB NULL, INDEX TTSZ (TTSZ), INDEX MEGN (MEGN)) ENGINE = InnoDB");
}

//! Rows `from`..`to` of Mozg, the values of movementRows().
inline QString insertMovementsSql(int from, int to)
{
    QStringList values;
    for (int i = from; i <= to; ++i)
        values << QStringLiteral("(%1,'Termék %1','2024.03.%2',%3,'Egyéb ő ű %1',%4,NULL)")
                      .arg(i)
                      .arg(1 + i % 28, 2, 10, QChar(u'0'))
                      .arg(i * 1.5)
                      .arg(i % 3 == 0 ? 1 : 0);
    return QStringLiteral("INSERT INTO Mozg VALUES ") + values.join(u',');
}

//! Movement-like rows: TTSZ 1..n, MEGN "Termék n", DAT, BEVET n*1.5, a note, a flag.
inline vem::report::MemoryRows movementRows(int n)
{
    vem::report::MemoryRows rows({QStringLiteral("TTSZ"), QStringLiteral("MEGN"), QStringLiteral("DAT"),
                                  QStringLiteral("BEVET"), QStringLiteral("EA"), QStringLiteral("STORNO")});
    for (int i = 1; i <= n; ++i)
        rows.add({QString::number(i), QStringLiteral("Termék %1").arg(i), QStringLiteral("2024.03.%1").arg(1 + i % 28, 2, 10, QChar(u'0')),
                  QString::number(i * 1.5).replace(u'.', u','), QStringLiteral("Egyéb ő ű %1").arg(i), i % 3 == 0 ? QStringLiteral("True") : QStringLiteral("False")});
    return rows;
}

//! A list in the style of the movement list: a page header of 17.7 mm with a title and two
//! lines, a detail of 44.5 mm per row (five to an A4 page) and the usual page footer of
//! 10.6 mm with a line along its top: print time, a fixed line, page number and ". oldal".
inline vem::report::Layout movementListLayout(const vem::report::DataBinding& data)
{
    using namespace vem::report;
    Layout layout(QStringLiteral("QuickRep70"));
    layout.setTitle(QStringLiteral("Vemsori Mozgás Tételek"));
    layout.setPage(PageSetup::standard(QPageSize::A4));
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 17.7);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 185.7, 6.1}, QStringLiteral("Vemsori Mozgás Tételek"),
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter));
    header.addLabel(QStringLiteral("QRLabel5"), {2.1, 10.6, 91.3, 4.5}, QString(), TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));
    header.addLabel(QStringLiteral("QRLabel22"), {96.3, 10.6, 91.3, 4.5}, QString(), TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter));

    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 44.5);
    detail.setData(data);
    const TextStyle caption = TextStyle::of(8);
    const TextStyle value = TextStyle::of(8, FontFlag::Italic);
    detail.addLabel(QStringLiteral("QRLabel6"), {2.1, 2.1, 13.0, 4.0}, QStringLiteral("Tét. sz."), TextStyle::of(8, FontFlag::Bold | FontFlag::Italic | FontFlag::Underline));
    detail.addLabel(QStringLiteral("QRLabel7"), {16.9, 2.1, 44.7, 4.0}, QStringLiteral("Termék név"), TextStyle::of(8, FontFlag::Bold));
    detail.addLabel(QStringLiteral("QRLabel8"), {63.5, 2.1, 17.2, 4.0}, QStringLiteral("Dátum"), caption);
    detail.addField(QStringLiteral("QRDBText1"), {2.1, 6.9, 13.0, 4.0}, QStringLiteral("TTSZ"), TextStyle::of(8, FontFlag::Bold | FontFlag::Italic));
    detail.addField(QStringLiteral("QRDBText2"), {16.9, 6.9, 44.7, 4.0}, QStringLiteral("MEGN"), TextStyle::of(8, FontFlag::Bold | FontFlag::Italic));
    detail.addField(QStringLiteral("QRDBText3"), {63.5, 6.9, 17.2, 4.0}, QStringLiteral("DAT"), value);
    detail.addLabel(QStringLiteral("QRLabel9"), {2.1, 22.0, 25.7, 4.0}, QStringLiteral("Bevét"), caption);
    detail.addLabel(QStringLiteral("QRLabel10"), {57.1, 22.0, 25.7, 4.0}, QStringLiteral("Sztornózva"), caption);
    detail.addField(QStringLiteral("QRDBText10"), {2.1, 27.3, 25.7, 4.0}, QStringLiteral("BEVET"), value);
    detail.addField(QStringLiteral("QRDBText14"), {57.1, 27.3, 25.7, 4.0}, QStringLiteral("STORNO"), value);
    detail.addLabel(QStringLiteral("QRLabel11"), {57.1, 33.3, 25.7, 4.0}, QStringLiteral("Egyéb - A"), caption);
    detail.addField(QStringLiteral("QRDBText19"), {57.1, 38.4, 52.9, 4.0}, QStringLiteral("EA"), value);

    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10.6);
    footer.setLineTop(true);
    const TextStyle footerStyle = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    footer.addSystemData(QStringLiteral("QRSysData1"), {0.0, 1.3, 31.5, 4.0}, SystemField::DateTime, footerStyle);
    footer.addLabel(QStringLiteral("QRLabel2"), {31.8, 1.3, 131.0, 4.0}, QStringLiteral("Vemsor nyilvántartás"), TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    footer.addSystemData(QStringLiteral("QRSysData2"), {163.0, 1.3, 16.9, 4.0}, SystemField::PageNumber, TextStyle(footerStyle).setAlignment(Qt::AlignRight));
    footer.addLabel(QStringLiteral("QRLabel3"), {179.9, 1.3, 9.0, 4.0}, QStringLiteral(". oldal"), footerStyle);
    return layout;
}

} // namespace vem::test
