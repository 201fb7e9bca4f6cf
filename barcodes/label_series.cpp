// TForm128: label codes in series.
#include "barcodes/label_series.h"

#include "barcodes/label_rows.h"
#include "data/module/data_module.h"
#include "data/module/product_codes.h"
#include "data/worktables/run_opening.h"
#include "platform/db/table.h"
#include "platform/db/unanswered_store.h"
#include "platform/forms/collection_guard.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/paint_now.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/table_snapshot.h"
#include "platform/text/rounding.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

namespace vem::barcodes {

using vem::forms::addLabel;

namespace {

vem::data::TDataModule2& module()
{
    auto* m = vem::ui::form<vem::data::TDataModule2>();
    if (!m)
        throw std::logic_error("the label dialogs are bound once the data module exists");
    return *m;
}

} // namespace

TForm128::TForm128(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form128"));
    setWindowTitle(QStringLiteral("Vonalkódok generálása /soroztban/:"));
    setFixedSize(472, 322);

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Generálandó kódok sz."), QRect(16, 20, 175, 15));
    MaskEdit1 = vem::forms::place<vem::forms::MaskEdit>(this, QStringLiteral("MaskEdit1"), QRect(216, 16, 90, 23));
    MaskEdit1->setEditMask(QStringLiteral("999999999;1;_"));
    m_sheet = std::make_unique<LabelSheetFields>(this, QPoint(16, 52), LabelSheetFields::MarginOrder::LeftRightTopBottom);
    Sheet = m_sheet.get();
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Eljárás"), QRect(16, 224, 120, 15));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("0%"), QRect(376, 224, 80, 15));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar1 = vem::forms::place<QProgressBar>(this, QStringLiteral("ProgressBar1"), QRect(16, 242, 440, 18));
    ProgressBar1->setTextVisible(false);
    const auto buttons = LabelSheetFields::addButtons(this, 276, QStringLiteral("Generálás"), QStringLiteral("Generálás indítása !"));
    BitBtn1 = buttons[0];
    BitBtn2 = buttons[1];
    BitBtn3 = buttons[2];
    Sheet->chainTabOrder(this, MaskEdit1, buttons);

    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm128::bind()
{
    m_run.emplace(*module().tbl_Vkod_tmp, QStringLiteral("SZUR"), &module().unfinishedRuns());
    // Codes deleted elsewhere while the connection was lost: the dialog is reset, as its
    // "Alaphelyzet" resets it.
    m_run->onRowsLost = [this] { BitBtn2Click(); };
}

void TForm128::resetFields()
{
    MaskEdit1->clear();
    Sheet->reset();
    Label3->setText(QStringLiteral("0%"));
    Label3->setEnabled(false);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    BitBtn1->setEnabled(true);
}

void TForm128::beginNewRun()
{
    // "Generálás" follows a show or a reset, whose run holds no rows: the DELETE of that run
    // would only read the other runs' rows.
    ++m_runGeneration;
    if (m_runWritten)
        m_run->begin();
    else
        m_run->beginAfterEmptyRun();
    m_runWritten = false;
}

void TForm128::FormShow()
{
    resetFields();
    ++m_runGeneration;
    // None while another session holds Vkod_tmp: "Generálás" begins one.
    vem::data::beginRunAtOpening(*m_run);
    m_runWritten = false;
}

void TForm128::BitBtn2Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // The old run's rows go first: a reset refused for a lock leaves the dialog as it was.
    beginNewRun();
    resetFields();
}

void TForm128::BitBtn1Click()
{
    BitBtn1->setEnabled(false);
    beginNewRun();
    const QString countText = MaskEdit1->text().trimmed();
    if (countText.isEmpty())
        return vem::ui::ShowWarningBox(QStringLiteral("Generálandó kódok számának megadása kötelező !!!"));
    if (countText.count(u'0') == countText.size())
        return vem::ui::ShowWarningBox(QStringLiteral("Generálandó kódok száma nem lehet nulla !!!"));
    bool ok = false;
    const qint64 count = countText.toLongLong(&ok);
    if (!ok || countText.contains(u' ') || countText.startsWith(u'+'))
        return vem::ui::ShowWarningBox(QStringLiteral("Hibás számformátum: Generálandó kódok sz. !!!"));
    const std::optional<LabelSheet> sheet = checkedLabelSheet(Sheet->setup());
    if (!sheet)
        return;
    if (!generate(count))
        return; // stopped: nothing is printed (a close deletes the run, a reset began a new one)
    auto* labels = vem::ui::form<TForm129>();
    if (!labels)
        throw std::logic_error("the label template is created at start");
    const std::optional<vem::report::DataBinding> codes = storedCodes();
    if (!codes)
        return;
    labels->printLabels(*sheet, *codes, this);
}

std::optional<vem::report::DataBinding> TForm128::storedCodes()
{
    // Every code is stored, and the figure says so: a loss on the way to the preview is no end
    // of the series, which goes on to its labels once the server answers.
    const quint64 generation = m_runGeneration;
    const auto current = [&] { return m_runGeneration == generation && !m_run->rowsLost(); };
    std::optional<vem::report::DataBinding> codes;
    try {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        withRetryQuestion(
            m_run->table(),
            [&] {
                if (!current())
                    return;
                // Read here, not as the preview is made: the preview tells a loss as a failed
                // print, which would leave the series stored and nothing to print it with.
                m_run->table().refresh();
                if (afterCodesStored)
                    afterCodesStored();
                m_run->table().readAllRows();
                codes = vem::report::snapshotOf(m_run->table());
            },
            current);
    } catch (const vem::db::SilentAbort&) {
        // Given up: no finished figure beside labels not printed; "Generálás" makes them anew.
        if (m_runGeneration == generation) {
            Label3->setText(QStringLiteral("0%"));
            Label3->setEnabled(false);
            ProgressBar1->setValue(0);
            BitBtn1->setEnabled(true);
        }
        throw;
    }
    if (m_runGeneration != generation || m_run->refuseLostRows())
        return std::nullopt;
    return codes;
}

bool TForm128::generate(qint64 count)
{
    vem::db::Table& table = m_run->table();
    const QVariant key = QVariant(*m_run->key());
    // The run the codes go to: one begun meanwhile (a reset, when the run's rows were lost and
    // that was told while the loop let events through) has nothing to do with them.
    const quint64 generation = m_runGeneration;
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    ProgressBar1->setMaximum(int(count));
    Label3->setEnabled(true);
    bool stopped = false;
    {
        // Nothing but the progress moves meanwhile; a close asked waits for the batch under way.
        const vem::forms::CollectionGuard held(this, {Label2, Label3, ProgressBar1}, &table);
        const QStringList columns{QStringLiteral("VKOD"), QStringLiteral("SZUR")};
        const QString fullBatch = workRowsInsert(columns, batchRows);
        m_runWritten = true;
        QVariantList binds;
        for (qint64 done = 0; done < count;) {
            const int rows = int(std::min<qint64>(batchRows, count - done));
            binds.clear();
            binds.reserve(2 * rows);
            for (int i = 0; i < rows; ++i)
                binds << vem::data::productCodeText(m_draw ? m_draw() : vem::data::drawProductCode()) << key;
            const QString sql = rows == batchRows ? fullBatch : workRowsInsert(columns, rows);
            // The batch, should its answer be lost: the run's rows are `done` before it.
            vem::db::UnansweredStore batch;
            // The loss's box and the question let events through: a run begun meanwhile (the
            // rows lost and told) is not this batch's, whose codes carry the old key.
            const auto current = [&] { return m_runGeneration == generation && !m_run->rowsLost(); };
            const Written written = withRetryQuestion(
                table,
                [&] {
                    if (!current())
                        return;
                    // Tried before with its answer lost, the batch may be stored: the server says
                    // before it is written again.
                    switch (batch.settle(table.connection(), QStringLiteral("Vkod_tmp"))) {
                    case vem::db::UnansweredStore::Outcome::Kept:
                        m_run->storedRows(); // the run counts it as its own from now on
                        return;
                    case vem::db::UnansweredStore::Outcome::Unknown: throw vem::db::UnansweredStore::stillInDoubt(QStringLiteral("Vkod_tmp"));
                    case vem::db::UnansweredStore::Outcome::NotKept: break;
                    }
                    if (!current())
                        return;
                    batch.expect([this](vem::db::PooledConnection& on) { return m_run->rowsOnServer(on); }, done, rows);
                    try {
                        m_run->write(sql, binds, QStringLiteral("Vkod_tmp"));
                    } catch (const vem::db::DbError& e) {
                        batch.failed(e);
                        throw;
                    }
                    batch.forget();
                },
                current, &batch);
            if (written == Written::FoundKept)
                m_run->storedRows(); // the run counts the batch as its own from now on
            // Reset under the question, or its rows lost: the dialog shows the new run's nothing.
            if (!current()) {
                stopped = true;
                break;
            }
            done += rows;
            ProgressBar1->setValue(int(done));
            Label3->setText(QString::number(qint64(vem::text::roundHalfEven(double(done) * 100.0 / double(count))))
                            + u'%');
            vem::forms::paintNow(this);
            QCoreApplication::processEvents();
            // At once: a close asked, the run's rows lost (about to be told), or the run reset.
            if (held.closeAsked() || m_run->rowsLost() || m_runGeneration != generation) {
                stopped = true;
                break;
            }
        }
    }
    if (m_runGeneration != generation) {
        BitBtn1->setEnabled(true); // as the reset left it, which the guard's end undid
        return false;
    }
    BitBtn1->setEnabled(false);
    if (stopped)
        table.refresh();
    return !stopped;
}

void TForm128::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    ++m_runGeneration;
    m_run->end();
    m_runWritten = false;
}

void TForm128::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::barcodes
