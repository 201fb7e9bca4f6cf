// What the five export dialogs share.
#include "export/export_dialog.h"

#include "data/module/data_module.h"
#include "export/export_file.h"
#include "export/memo_lines.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/hints.h"
#include "platform/forms/paint_now.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/rounding.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <stdexcept>

namespace vem::exports {

using vem::forms::addLabel;
using vem::forms::place;

// BitBtn2Click and ChooseExportFile compare the labels' text with these three strings. Changing
// one of them also changes which writer runs and when "Indul" is enabled.
const QString ExportDialog::notGiven = QStringLiteral("Nem megadott.");
const QString ExportDialog::csvType = QStringLiteral("CSV állomány.");
const QString ExportDialog::textType = QStringLiteral("TEXT állomány.");

namespace {
// Shared by all groups, including the one extraGroupRect places for a dialog's own controls.
constexpr int groupWidth = 464;
// The file group starts at 82 and is 74 high, so it ends at 156; adding a 4 px gap gives 160,
// where the next group starts.
constexpr int fileGroupBottom = 160;
constexpr int paintInterval = 100; // ms between two paintings of the progress

// textFilterChosen compares the chosen filter with the second entry, so the TXT filter must stay
// at index 1.
const QStringList saveFilters = {QStringLiteral("CSV állomány (*.csv)"), QStringLiteral("TEXT állomány (*.txt)")};

// Left empty here; reset, ChooseExportFile and showProgress fill it. It is navy, unlike the
// caption labels, which keep the default colour.
QLabel* addValueLabel(QWidget* parent, const QString& name, const QRect& geometry)
{
    QLabel* label = addLabel(parent, name, QString(), geometry);
    vem::forms::setTextColor(label, vem::forms::navy());
    return label;
}

QGroupBox* addGroup(QWidget* parent, const QString& name, const QString& title, const QRect& geometry)
{
    auto* group = place<QGroupBox>(parent, name, geometry);
    group->setTitle(title);
    return group;
}
} // namespace

// Throws before any widget is built. writeRows dereferences the format, and memoLines wraps at the
// memo column; at a column of 0 a line would never get shorter.
ExportDialog::ExportDialog(const ExportParams& params, QWidget* parent) : FormDialog(parent), m_params(params)
{
    if (!m_params.format || m_params.memoColumn <= 0)
        throw std::logic_error("an export dialog needs its record format and memo column");
    setObjectName(params.objectName);
    buildUi();
    // The connections come after buildUi, because the buttons only exist once it has run.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
}

// With extraGroupHeight 80 this gives QRect(8, 160, 464, 76). The 4 px left below it is the gap
// above the progress group, which buildUi moves down by the same 80.
QRect ExportDialog::extraGroupRect() const
{
    return QRect(8, fileGroupBottom, groupWidth, m_params.extraGroupHeight - 4);
}

void ExportDialog::buildUi()
{
    setWindowTitle(m_params.caption);
    const int extra = m_params.extraGroupHeight;
    // Without an extra group the dialog is 480 by 330: the progress group ends at 276, and the
    // buttons run from 284 to 318, leaving 12 px below them.
    setFixedSize(480, 330 + extra);

    GroupBox1 = addGroup(this, QStringLiteral("GroupBox1"), QStringLiteral(" Végrehajthatóság "), QRect(8, 4, groupWidth, 74));
    Label1 = addLabel(GroupBox1, QStringLiteral("Label1"), QStringLiteral("Szűrő állapot:"), QRect(16, 24, 180, 17));
    Label3 = addValueLabel(GroupBox1, QStringLiteral("Label3"), QRect(200, 24, 120, 17));
    Label2 = addLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Exportálható rekordok száma:"),
                      QRect(16, 46, 180, 17));
    Label4 = addValueLabel(GroupBox1, QStringLiteral("Label4"), QRect(200, 46, 100, 17));
    // Never shown: it stands for the memo box whose line width the TXT blocks follow.
    DBMemo1 = place<vem::forms::DbMemo>(GroupBox1, QStringLiteral("DBMemo1"), QRect(255, 16, m_params.memoPixels, 50));
    DBMemo1->setReadOnly(true);
    DBMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Bold text fits fewer characters into the same width; memoColumn must agree with the font
    // chosen here.
    if (m_params.memoBold) {
        QFont bold = DBMemo1->font();
        bold.setBold(true);
        DBMemo1->setFont(bold);
    }
    DBMemo1->hide();

    GroupBox2 = addGroup(this, QStringLiteral("GroupBox2"), QStringLiteral(" Létrehozandó állomány "),
                         QRect(8, 82, groupWidth, 74));
    SpeedButton1 = place<QToolButton>(GroupBox2, QStringLiteral("SpeedButton1"), QRect(16, 28, 31, 31));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton1->setAutoRaise(true);
    vem::forms::setHint(SpeedButton1, QStringLiteral("Létrehozandó állomány nevének és típusának megadása|"
                                                     "Létrehozandó állomány nevének és típusának megadása !"));
    Label5 = addLabel(GroupBox2, QStringLiteral("Label5"), QStringLiteral("Név:"), QRect(60, 24, 44, 17));
    Label8 = addValueLabel(GroupBox2, QStringLiteral("Label8"), QRect(108, 24, 348, 17));
    Label6 = addLabel(GroupBox2, QStringLiteral("Label6"), QStringLiteral("Típus:"), QRect(60, 46, 44, 17));
    Label7 = addValueLabel(GroupBox2, QStringLiteral("Label7"), QRect(108, 46, 200, 17));

    // Moved down by the extra height so that a dialog's own group fits between 160 and the
    // progress group.
    GroupBox3 = addGroup(this, QStringLiteral("GroupBox3"), QStringLiteral(" Eljárás "),
                         QRect(8, fileGroupBottom + extra, groupWidth, 116));
    Label9 = addLabel(GroupBox3, QStringLiteral("Label9"), QStringLiteral("Exportált rekordok száma:"),
                      QRect(16, 24, 180, 17));
    Label10 = addValueLabel(GroupBox3, QStringLiteral("Label10"), QRect(200, 24, 80, 17));
    Label11 = addLabel(GroupBox3, QStringLiteral("Label11"), QStringLiteral("Elkészült:"), QRect(16, 48, 180, 17));
    Label12 = addValueLabel(GroupBox3, QStringLiteral("Label12"), QRect(200, 48, 60, 17));
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar1 = place<QProgressBar>(GroupBox3, QStringLiteral("ProgressBar1"), QRect(16, 78, 432, 20));
    ProgressBar1->setTextVisible(false);

    // 8 px below the progress group, whose bottom is at 160 + 116 + extra.
    const int buttonTop = 284 + extra;
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Indul"), QRect(8, buttonTop, 110, 34),
                                    QStringLiteral("Exportálási eljárás indítása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Alaphelyzet"),
                                    QRect(185, buttonTop, 110, 34), QStringLiteral("Adatok és értékek alaphelyzetbe állítása !"));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(362, buttonTop, 110, 34), QStringLiteral("Befejezés !"));

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // The dialog's own overwrite question would come before ours; no suffix is added to a name
    // typed without one until the filter decides it below.
    SaveDialog1->setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    SaveDialog1->setNameFilters(saveFilters);
    SaveDialog1->setDefaultSuffix(QString());
}

void ExportDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("export dialogs are bound once the data module exists");
    // Looked up first because reset reads this table on every showing, even in a dialog that binds
    // its written table later.
    m_counted = module->table(m_params.countedTable);
    if (!m_counted)
        throw std::logic_error("no table object " + m_params.countedTable.toStdString());
    // The field name comes from the record format and is set even when no data source is bound
    // yet.
    DBMemo1->setFieldName(m_params.format->memoColumn);
    if (m_params.tableObject.isEmpty())
        return; // the dialog binds the table it writes once it is chosen
    m_written = module->table(m_params.tableObject);
    if (!m_written)
        throw std::logic_error("no table object " + m_params.tableObject.toStdString());
    DBMemo1->setDataSource(module->dataSourceOf(m_written));
}

void ExportDialog::FormShow()
{
    reset();
}

void ExportDialog::BitBtn3Click()
{
    reset();
}

void ExportDialog::BitBtn1Click()
{
    close();
}

// After a reset, Label8 is back to notGiven, so "Indul" stays disabled until a file is chosen
// again. With no rows, only "Befejezés" is usable.
void ExportDialog::reset()
{
    Label3->setText(m_counted->filtered() ? QStringLiteral("Bekapcsolva.") : QStringLiteral("Kikapcsolva."));
    const int rows = m_counted->recordCount();
    Label4->setText(QString::number(rows));
    Label8->setText(notGiven);
    Label7->setText(notGiven);
    // Total is the counted table's rows, so the bar starts empty at that scale; writeRows later
    // rescales it to the rows it actually reads.
    showProgress(0, rows);
    BitBtn2->setEnabled(false);
    SpeedButton1->setEnabled(rows > 0);
    BitBtn3->setEnabled(rows > 0);
}

// The percentage is rounded by roundHalfEven and then cut to a whole number by the qint64 cast.
// For example, 2 of 3 gives 66.67 before rounding. A total of 0 shows "0 %" without dividing.
void ExportDialog::showProgress(int count, int total)
{
    Label10->setText(QString::number(count));
    const double percent = total > 0 ? vem::text::roundHalfEven(count * 100.0 / total) : 0.0;
    Label12->setText(QString::number(qint64(percent)) + QStringLiteral(" %"));
    // A bar of no rows stays empty (a range of 0 to 0 would make it a busy indicator).
    ProgressBar1->setRange(0, qMax(total, 1));
    // Set after the range, so a count of 0 with a total of 0 stays within 0 to 1.
    ProgressBar1->setValue(count);
}

// The exact filter text decides; any filter other than the TXT one counts as CSV.
bool ExportDialog::textFilterChosen() const
{
    return SaveDialog1->selectedNameFilter() == saveFilters[1];
}

// Examples: "a.TXT" is kept as given and typed as TXT whatever the filter; "a" with the TXT filter
// becomes "a.txt"; "a.xls" is kept, and its type comes from the filter.
void ExportDialog::ChooseExportFile()
{
    // selectFile leaves the name field as it is for an empty name: the last name is cleared here.
    if (auto* name = SaveDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    const bool chosen = vem::ui::showModal(SaveDialog1) == QDialog::Accepted;
    // After a cancel the name is empty, so Label8 keeps its earlier text, which may be a name
    // chosen before or notGiven.
    const QString name = chosen ? SaveDialog1->selectedFiles().value(0) : QString();

    // Only the file name part is searched for a dot, so a folder such as "C:/x.y/a" does not give
    // the extension ".y/a".
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = point < 0 ? QString() : fileName.mid(point).trimmed();
    if (!extension.isEmpty())
        Label8->setText(name);
    else if (!name.trimmed().isEmpty())
        Label8->setText(name + (textFilterChosen() ? QStringLiteral(".txt") : QStringLiteral(".csv")));

    // The type follows Label8, not just this choice, so after a cancel the earlier name still
    // decides it.
    const QString label = Label8->text();
    const qsizetype labelPoint = label.lastIndexOf(QLatin1Char('.'));
    const QString labelExtension = labelPoint < 0 ? QString() : label.mid(labelPoint).toUpper();
    if (labelExtension == QLatin1String(".CSV"))
        Label7->setText(csvType);
    else if (labelExtension == QLatin1String(".TXT"))
        Label7->setText(textType);
    else
        Label7->setText(textFilterChosen() ? textType : csvType);

    // Once any name has been given, even in an earlier choice, "Indul" is enabled and stays so
    // after a later cancel.
    if (label != notGiven)
        BitBtn2->setEnabled(true);
}

bool ExportDialog::ConfirmOverwrite(const QString& path)
{
    // A new path needs no question.
    if (!QFileInfo::exists(path))
        return true;
    // A "no" makes writeRows return before the file is opened, so an existing file is not touched.
    return vem::ui::AskYesNoBox(QStringLiteral("A megadott állománynév már létezik !  Felülírható?"),
                                QStringLiteral("Felülírás:"));
}

void ExportDialog::BitBtn2Click()
{
    m_written->refresh();
    // The type label's text picks the writer; any other text writes nothing.
    if (Label7->text() == csvType)
        runCsvWriter();
    else if (Label7->text() == textType)
        runTextWriter();
}

// The order is: the overwrite question, the file opened, the header, the column lookup, the rows,
// then commit. An exception from any step after the file is opened skips the commit at the end.
void ExportDialog::writeRows(vem::db::Table* rows, bool csv)
{
    const QString path = Label8->text();
    if (!ConfirmOverwrite(path))
        return;
    const RecordFormat& format = *m_params.format;
    // Opened before the columns are checked, so a missing column throws with the file open but
    // never committed.
    ExportFile file(path);
    if (csv)
        file.writeLine(format.header);

    // The columns by index once, not by name in every row.
    QList<int> columns;
    // Kept in the format's order, which is the order of the values handed to csvLine and
    // textBlock.
    for (const ExportColumn& c : format.columns) {
        const std::optional<int> index = rows->columnIndex(c.column);
        if (!index)
            throw std::logic_error("no column " + c.column.toStdString() + " in " + rows->tableName().toStdString());
        columns << *index;
    }
    const std::optional<int> memo = rows->columnIndex(format.memoColumn);
    if (!memo)
        throw std::logic_error("no memo column in " + rows->tableName().toStdString());

    // The total is the count of the rows read, not of a count before them: a row added between
    // the two would take the percentage past 100.
    rows->readRows();
    const int total = rows->recordCount();
    int count = 0;
    showProgress(count, total);
    QElapsedTimer sincePaint;
    sincePaint.start();
    {
        // The hidden memo and the grids over the table need not follow every row.
        const vem::db::ControlsDisabled quiet(rows);
        QStringList values;
        // Rows are written in the table's current order and under its filter, from the first.
        rows->first();
        while (!rows->eof()) {
            values.clear();
            for (int column : columns)
                values << rows->columnText(column);
            if (csv) {
                file.writeLine(csvLine(values));
            } else {
                // Each row's memo text is wrapped at the dialog's memo column, and textBlock turns
                // the values and those lines into the row's lines.
                for (const QString& line : textBlock(format, values, memoLines(rows->columnText(*memo), m_params.memoColumn)))
                    file.writeLine(line);
            }
            // Counted only after the row's lines are written, so the last progress shown is total
            // of total.
            ++count;
            showProgress(count, total);
            // The window is painted at most once per paintInterval. For example, 5000 rows written
            // in one second cause about 10 forced paintings rather than 5000.
            if (sincePaint.elapsed() >= paintInterval) {
                vem::forms::paintNow(this);
                sincePaint.restart();
            }
            // Moving on last, after the progress, so eof ends the loop only once the last row has
            // been written.
            rows->next();
        }
    }
    // Reached only when every row was written, after the controls have been turned back on by the
    // end of the scope.
    file.commit();
}

} // namespace vem::exports
