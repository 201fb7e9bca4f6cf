// export_products_csv/_txt and export_movements_csv/_txt: "Indul" of the product export and of
// the movement export (warehouse E, "Bizonylat szám") until the file is committed, beside bare
// SQL selecting the same columns in the same order, making the same texts and writing them
// through a buffered file. The two files must agree: the products byte for byte, the movements
// as sets of lines (rows of one document number come in either order).
#include "bench/common/listing_bench.h"
#include "bench/common/server_options.h"
#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "export/export_dialog.h"
#include "export/memo_lines.h"
#include "export/movement_export.h"
#include "export/record_formats.h"
#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"
#include "platform/text/codepages.h"
#include "platform/text/number_text.h"
#include "platform/ui/form_registry.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

using vem::bench::BenchError;
using vem::bench::Figure;
using vem::exports::ExportDialog;
using vem::exports::RecordFormat;

//! What one export figure writes: the dialog and its set-up, the table read bare and its order.
struct ExportCase {
    // The figure's name as printed and as matched by --only.
    QString name;
    QString form;     //!< "Form46"
    QString table;    //!< the server table, "Termek"
    QString orderBy;  //!< the bare ORDER BY
    // Points to the static format object returned by productFormat() or movementFormat().
    const RecordFormat* format;
    // Passed to memoLines when the text form splits the memo.
    int memoColumn;
    bool csv;
    bool linesAsSet;  //!< ties of the order may come in either order
};

// One object per case, shared by its Figure's closures. setUp fills the select, the column types,
// the row count and both paths; app and bare each write one file into the temporary directory;
// compare reads both.
class ExportFigures {
public:
    ExportFigures(vem::bench::Desk& desk, ExportCase c) : m_desk(desk), m_case(std::move(c)) {}

    void setUp()
    {
        // Column types come from the schema, not the server, so the bare side formats values as
        // the table objects do.
        const vem::data::TableDef* def = vem::data::findSchemaTable(m_case.table);
        if (!def)
            throw BenchError(QStringLiteral("%1: no table %2").arg(m_case.name, m_case.table));
        m_types.clear();
        QStringList columns;
        // The selected columns are the format's export columns followed by its memo column, so the
        // memo is always the last value, index n in bare().
        for (const vem::exports::ExportColumn& c : m_case.format->columns)
            columns << c.column;
        columns << m_case.format->memoColumn;
        QStringList selected;
        for (const QString& c : std::as_const(columns)) {
            const auto column = std::find_if(def->columns.begin(), def->columns.end(), [&](const auto& d) { return d.name == c; });
            if (column == def->columns.end())
                throw BenchError(QStringLiteral("%1: no column %2").arg(m_case.name, c));
            // Types are kept in select order, so textOf can index them by the value's position.
            m_types << column->type;
            // The binary protocol gives a FLOAT as its four bytes, as the table objects read it.
            selected << QStringLiteral("`%1`").arg(c);
        }
        m_select = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(selected.join(QStringLiteral(", ")), m_case.table, m_case.orderBy);
        // The row count is checked against the dialog's own count and reported by extra(); an
        // empty table fails setUp, since nothing would be measured.
        m_rows = vem::bench::firstValue(m_desk.bare, QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_case.table)).toInt();
        if (m_rows == 0)
            throw BenchError(QStringLiteral("%1: %2 has no rows").arg(m_case.name, m_case.table));
        // Only the movement dialog, Form47, needs a warehouse: its name is looked up by code 'E'
        // and typed into its combo box.
        if (m_case.form == QLatin1String("Form47")) {
            m_warehouse = vem::bench::firstValue(m_desk.bare, QStringLiteral("SELECT RNEV FROM Vemsor WHERE VEMZKOD = 'E'"));
            if (m_warehouse.isEmpty())
                throw BenchError(QStringLiteral("%1: the seeded database has no warehouse E").arg(m_case.name));
        }
        // Both files live in the QTemporaryDir, which is removed with this object.
        m_appFile = m_dir.filePath(QStringLiteral("app") + suffix());
        m_bareFile = m_dir.filePath(QStringLiteral("bare") + suffix());
    }

    //! The dialog shown and its file chosen untimed; "Indul" to the commit timed.
    qint64 app()
    {
        QFile::remove(m_appFile); // no overwrite question
        auto* d = qobject_cast<ExportDialog*>(vem::ui::formByName(m_case.form));
        if (!d)
            throw BenchError(QStringLiteral("%1: no %2").arg(m_case.name, m_case.form));
        // Hiding first gives the dialog a fresh show even when an earlier run left it visible.
        d->hide();
        d->show();
        if (auto* movements = qobject_cast<vem::exports::TForm47*>(d)) {
            movements->ComboBox2->setEditText(m_warehouse);
            movements->ComboBox1->setEditText(QStringLiteral("Bizonylat szám"));
        }
        // The path and file type are put on the dialog's labels directly, in place of choosing a
        // file.
        d->Label8->setText(m_appFile);
        d->Label7->setText(m_case.csv ? ExportDialog::csvType : ExportDialog::textType);
        // click() does nothing on a disabled button, so the button is enabled first.
        d->BitBtn2->setEnabled(true);
        QElapsedTimer clock;
        clock.start();
        d->BitBtn2->click();
        // The clock is read before requireClean and the count check, so neither is timed.
        const qint64 ns = clock.nsecsElapsed();
        m_desk.requireClean();
        // The dialog's count label must show the table's row count, for example "1250" for 1250
        // rows.
        if (d->Label10->text() != QString::number(m_rows))
            throw BenchError(QStringLiteral("%1: %2 rows written of %3").arg(m_case.name, d->Label10->text()).arg(m_rows));
        d->BitBtn1->click();
        return ns;
    }

    //! The rows read forward only, their texts made as the dialog makes them, written through a
    //! buffered file.
    qint64 bare()
    {
        // The whole bare side is timed, opening and truncating the file included.
        QElapsedTimer clock;
        clock.start();
        QFile file(m_bareFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BenchError(QStringLiteral("%1: %2").arg(m_bareFile, file.errorString()));
        QByteArray buffer;
        // Each line is encoded as Windows-1250 and ended with CR LF. The buffer is written out
        // once it reaches 1 << 16 = 65536 bytes.
        const auto write = [&](const QString& line) {
            buffer += vem::text::toWindows1250(line);
            buffer += "\r\n";
            if (buffer.size() >= 1 << 16) {
                file.write(buffer);
                buffer.clear();
            }
        };
        // Only the CSV form has a header line.
        if (m_case.csv)
            write(m_case.format->header);
        // Read through the binary-protocol reader, the table objects' own.
        const int n = int(m_types.size()) - 1;
        QStringList values;
        try {
            vem::db::readBinaryRows(m_desk.bare, m_select, {}, QStringLiteral("bare read"),
                                    vem::db::BinaryRead{{}, [&](const vem::db::BinaryRow& row) {
                                                            // The list is reused across rows and cleared for
                                                            // each one.
                                                            values.clear();
                                                            for (int i = 0; i < n; ++i)
                                                                values << textOf(i, row);
                                                            if (m_case.csv) {
                                                                write(vem::exports::csvLine(values));
                                                            } else {
                                                                // In the text form, the memo is split into lines and
                                                                // textBlock lays out the values and the memo lines
                                                                // together.
                                                                const QStringList memo = vem::exports::memoLines(row.text(n), m_case.memoColumn);
                                                                for (const QString& line : vem::exports::textBlock(*m_case.format, values, memo))
                                                                    write(line);
                                                            }
                                                        }});
        } catch (const vem::db::DbError& e) {
            // A database failure becomes a BenchError carrying the server's text, so the figure
            // fails with one line.
            throw BenchError(QStringLiteral("%1 bare: %2").arg(m_case.name, e.serverText()));
        }
        // Writes the last partial buffer, which may be anything from 0 bytes to just under 64 KiB.
        file.write(buffer);
        file.close();
        return clock.nsecsElapsed();
    }

    //! The two files agree, or the figure fails.
    void compare() const
    {
        const QByteArray app = bytesOf(m_appFile), bare = bytesOf(m_bareFile);
        // Products must match byte for byte; on a mismatch the message shows the first differing
        // line.
        if (!m_case.linesAsSet) {
            if (app == bare)
                return;
            // Lines are split on LF only, so each keeps its CR.
            const QList<QByteArray> a = app.split('\n'), b = bare.split('\n');
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            throw BenchError(QStringLiteral("%1: the files differ (%2 and %3 bytes) from line %4: \"%5\" and \"%6\"")
                                 .arg(m_case.name)
                                 .arg(app.size())
                                 .arg(bare.size())
                                 .arg(i + 1)
                                 .arg(QString::fromLatin1(a.value(i).left(300)), QString::fromLatin1(b.value(i).left(300))));
        }
        // Sorting both files makes the order of lines irrelevant, but duplicates must still match
        // in number.
        QList<QByteArray> a = app.split('\n'), b = bare.split('\n');
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b)
            return;
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        // After sorting, i is the first sorted line where the files part.
        throw BenchError(QStringLiteral("%1: the files hold other lines (%2 and %3), in sorted order from \"%4\" and \"%5\"")
                             .arg(m_case.name)
                             .arg(a.size())
                             .arg(b.size())
                             .arg(QString::fromLatin1(a.value(i).left(300)), QString::fromLatin1(b.value(i).left(300))));
    }

    // Kilobytes use integer division, so a 3000-byte file shows file_kb=2.
    QString extra() const { return QStringLiteral(" rows=%1 file_kb=%2").arg(m_rows).arg(QFileInfo(m_appFile).size() / 1024); }

private:
    QString suffix() const { return m_case.csv ? QStringLiteral(".csv") : QStringLiteral(".txt"); }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw BenchError(QStringLiteral("%1: %2").arg(path, f.errorString()));
        return f.readAll();
    }

    //! A value's text as the table objects give it: FLOAT from its single-precision value.
    QString textOf(int i, const vem::db::BinaryRow& row) const
    {
        // A NULL gives empty text, whatever the column's type.
        if (row.isNull(i))
            return {};
        switch (m_types[i]) {
        // The number is narrowed to float before formatting, so the text follows the
        // single-precision value the column holds.
        case vem::db::ColumnType::Float: return vem::text::formatFloat(float(row.number(i)));
        case vem::db::ColumnType::Int: return QString::number(row.integer(i));
        // Booleans read as integers: any non-zero value is "True".
        case vem::db::ColumnType::Boolean: return row.integer(i) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        default: return row.text(i);
        }
    }

    vem::bench::Desk& m_desk;
    ExportCase m_case;
    QList<vem::db::ColumnType> m_types;
    QString m_select;
    QString m_warehouse;
    int m_rows = 0;
    QTemporaryDir m_dir;
    QString m_appFile, m_bareFile;
};

// Makes four figures. Each has its own ExportFigures held by shared_ptr, which stays alive as long
// as any copy of its Figure's closures.
QList<Figure> exportFigures(vem::bench::Desk& desk, const vem::bench::ListingSettings& settings)
{
    // Products are ordered by MEGN and compared byte for byte. Movements are ordered by BIZ and
    // compared as sets of lines, because rows with the same BIZ may come in either order.
    const ExportCase cases[] = {
        {QStringLiteral("export_products_csv"), QStringLiteral("Form46"), QStringLiteral("Termek"), QStringLiteral("MEGN"),
         &vem::exports::productFormat(), vem::exports::masterDataMemoColumn, true, false},
        {QStringLiteral("export_products_txt"), QStringLiteral("Form46"), QStringLiteral("Termek"), QStringLiteral("MEGN"),
         &vem::exports::productFormat(), vem::exports::masterDataMemoColumn, false, false},
        {QStringLiteral("export_movements_csv"), QStringLiteral("Form47"), QStringLiteral("VemzE_mozg"), QStringLiteral("BIZ"),
         &vem::exports::movementFormat(), vem::exports::movementMemoColumn, true, true},
        {QStringLiteral("export_movements_txt"), QStringLiteral("Form47"), QStringLiteral("VemzE_mozg"), QStringLiteral("BIZ"),
         &vem::exports::movementFormat(), vem::exports::movementMemoColumn, false, true},
    };
    QList<Figure> figures;
    for (const ExportCase& c : cases) {
        auto s = std::make_shared<ExportFigures>(desk, c);
        Figure f;
        f.name = c.name;
        f.runs = settings.runs;
        f.setUp = [s] { s->setUp(); };
        f.app = [s] { return s->app(); };
        f.bare = [s] { return s->bare(); };
        // compare runs as the figure's tear-down, so a file mismatch fails this figure through
        // measure.
        f.tearDown = [s] { s->compare(); };
        f.extra = [s] { return s->extra(); };
        figures << f;
    }
    return figures;
}

// Registered under "export" during static initialisation, before main.
const vem::bench::FigureGroupRegistration registration("export", exportFigures);

} // namespace
