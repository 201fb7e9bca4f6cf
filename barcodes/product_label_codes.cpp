// TForm131: the codes of one product to print, and in how many copies.
#include "barcodes/product_label_codes.h"

#include "barcodes/label_rows.h"
#include "data/module/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <numeric>

namespace vem::barcodes {

using vem::forms::addLabel;
using vem::forms::place;

namespace {

// These two arrays run in parallel with CheckBox1 to CheckBox3, MaskEdit1 to MaskEdit3, Edit2 to
// Edit4, m_codes and copies. Index i means the same code kind in each of them.
const char* const codeColumns[] = {"CIKKSZ", "KODSZ", "TKODSZ"};
const char* const codeCaptions[] = {"Cikkszám", "Kódszám", "Termékkód"};
// Every row binds two values, so a batch is flushed once it holds 2000. For example, 2500 copies
// are written as inserts of 1000, 1000 and 500 rows.
constexpr int rowsPerInsert = 1000;

} // namespace

TForm131::TForm131(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form131"));
    setWindowTitle(QStringLiteral("Nyomtatandó vonalkód adatok:"));
    setFixedSize(472, 296);

    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const char* captions[] = {"Termék név", "Cikkszám", "Kódszám", "Termékkód"};
    // There are four read-only rows 30 apart. The first edit, which holds the name, is 336 wide
    // and the three code edits are 200.
    for (int i = 0; i < 4; ++i) {
        *labels[i] = addLabel(this, QStringLiteral("Label%1").arg(i + 1), QString::fromUtf8(captions[i]), QRect(16, 16 + 30 * i, 100, 15));
        *edits[i] = place<QLineEdit>(this, QStringLiteral("Edit%1").arg(i + 1), QRect(120, 12 + 30 * i, i ? 200 : 336, 23));
        (*edits[i])->setReadOnly(true);
    }
    GroupBox1 = place<QGroupBox>(this, QStringLiteral("GroupBox1"), QRect(16, 134, 440, 98));
    GroupBox1->setTitle(QStringLiteral(" Vonalkód nyomtatása ehhez a mezőhöz, ennyi példányban "));
    QCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3};
    vem::forms::MaskEdit** counts[] = {&MaskEdit1, &MaskEdit2, &MaskEdit3};
    for (int i = 0; i < 3; ++i) {
        // The three code groups sit at x 12, 156 and 300 inside the group box.
        const int x = 12 + 144 * i;
        *boxes[i] = place<QCheckBox>(GroupBox1, QStringLiteral("CheckBox%1").arg(i + 1), QRect(x, 26, 130, 19));
        (*boxes[i])->setText(QString::fromUtf8(codeCaptions[i]));
        addLabel(GroupBox1, QStringLiteral("Label%1").arg(5 + i), QStringLiteral("Példányban"), QRect(x, 62, 75, 15));
        *counts[i] = place<vem::forms::MaskEdit>(GroupBox1, QStringLiteral("MaskEdit%1").arg(i + 1), QRect(x + 80, 58, 40, 23));
        (*counts[i])->setEditMask(QStringLiteral("999;1; "));
    }
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Rögzít"), QRect(16, 250, 110, 30),
                                    QStringLiteral("Adatok tárolása !"));
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Vonalkód nyomtatás (0 db)"),
                                    QRect(134, 250, 200, 30), QStringLiteral("Eddig rögzített adatokból vonalkódok nyomtatása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Befejezés"), QRect(342, 250, 114, 30),
                                    QStringLiteral("Befejezés !"));

    QWidget* order[] = {Edit1, Edit2, Edit3, Edit4, CheckBox1, MaskEdit1, CheckBox2, MaskEdit2, CheckBox3, MaskEdit3,
                        BitBtn1, BitBtn2, BitBtn3};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter moves focus on from the edits and the counts but not from the check boxes.
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, MaskEdit1, MaskEdit2, MaskEdit3});
    vem::forms::noAutoDefaultButtons(this);

    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm131::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // bind() must run after the data module exists. It takes the product table and the work table
    // that every later method reads through.
    if (!module)
        throw std::logic_error("the label codes dialog is bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_work = module->tbl_Vkod_tmp;
}

void TForm131::showProduct()
{
    // An empty product table gives an empty name and empty codes. A code that is blank after
    // trimming leaves its tick and count disabled, so it cannot be chosen.
    m_name = m_products->isEmpty() ? QString() : m_products->asString(u"MEGN");
    Edit1->setText(m_name);
    QLineEdit* edits[] = {Edit2, Edit3, Edit4};
    QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3};
    vem::forms::MaskEdit* counts[] = {MaskEdit1, MaskEdit2, MaskEdit3};
    for (int i = 0; i < 3; ++i) {
        m_codes[size_t(i)] =
            m_products->isEmpty() ? QString() : m_products->asString(QString::fromLatin1(codeColumns[i]));
        edits[i]->setText(m_codes[size_t(i)]);
        const bool has = !m_codes[size_t(i)].trimmed().isEmpty();
        boxes[i]->setEnabled(has);
        counts[i]->setEnabled(has);
    }
}

void TForm131::updatePrintButton()
{
    const int rows = countLabelRows(*m_work);
    BitBtn2->setText(QStringLiteral("Vonalkód nyomtatás (%1 db)").arg(rows));
    // The button shows the number of label rows already in the work table and stays disabled while
    // there are none.
    BitBtn2->setEnabled(rows > 0);
}

void TForm131::FormShow()
{
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(false);
    for (vem::forms::MaskEdit* count : {MaskEdit1, MaskEdit2, MaskEdit3})
        count->clear();
    updatePrintButton();
    showProduct();
}

void TForm131::BitBtn1Click()
{
    QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3};
    vem::forms::MaskEdit* counts[] = {MaskEdit1, MaskEdit2, MaskEdit3};
    // The count checks run in this order: nothing ticked; a ticked count left empty; any count,
    // ticked or not, made only of zeros ("0" or "000"). A count such as "0 0" passes the zero
    // check and is refused by the digit check below.
    if (!CheckBox1->isChecked() && !CheckBox2->isChecked() && !CheckBox3->isChecked())
        return vem::ui::ShowWarningBox(
            QStringLiteral("Nem lett megadva, hogy melyik mezőhöz hány példányban legyen nyomtatva vonalkód !!!"));
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->isChecked() && counts[i]->text().trimmed().isEmpty())
            return vem::ui::ShowWarningBox(QStringLiteral("A vonalkód példányszámát meg kell adni !!!"));
    for (vem::forms::MaskEdit* count : counts) {
        const QString t = count->text().trimmed();
        if (!t.isEmpty() && t.count(u'0') == t.size())
            return vem::ui::ShowWarningBox(QStringLiteral("A vonalkód példányszáma nem lehet nulla !!!"));
    }
    // Every ticked count converted before anything is stored.
    std::array<int, 3> copies{};
    for (int i = 0; i < 3; ++i) {
        // Only ticked counts are converted, so unticked kinds stay at 0 copies. A count with a
        // blank between its digits, such as "1 2", is refused with the name of its field.
        if (!boxes[i]->isChecked())
            continue;
        const QString t = counts[i]->text().trimmed();
        bool digits = true;
        for (QChar c : t)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits)
            return vem::ui::ShowWarningBox(
                QStringLiteral("Hibás számformátum: Példányban (%1) !!!").arg(QString::fromUtf8(codeCaptions[i])));
        copies[size_t(i)] = t.toInt();
    }
    bool stored = false;
    {
        // The wait cursor covers the store and the recount of the figure and is released before
        // any message box appears.
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        try {
            // The helper runs before `stored` is read on the right of ||. The result is true if
            // the helper reports FoundKept or if the lambda's last run returned true.
            stored = withRetryQuestion(*m_work, [&] { stored = storeCopies(copies); }, {}, &m_unanswered) == Written::FoundKept || stored;
        } catch (const vem::db::SilentAbort&) {
            // Given up: the figure says what the server holds, where it can be asked (the loss is
            // told already where it cannot).
            try {
                updatePrintButton();
            } catch (const vem::db::DbError&) {
            }
            throw;
        }
        updatePrintButton();
    }
    if (!stored) {
        // A false result means the product is gone or a ticked code has changed, so it is reloaded
        // and shown before the warning.
        m_products->refresh();
        showProduct();
        return vem::ui::ShowWarningBox(QStringLiteral("A termék adatai időközben megváltoztak !!!"));
    }
    vem::ui::ShowWarningBox(QStringLiteral("A vonalkód adatok rögzítése megtörtént (ki lehet nyomtatni vagy újabb terméket "
                                           "választva újabb adatokat rögzíteni) !!!"));
}

QStringList TForm131::copiesShape(const std::array<int, 3>& copies) const
{
    // The shape holds the name followed by each kind's code and copies, seven strings in all. It
    // lets a retry recognise the same store as the unanswered one.
    QStringList shape{m_name};
    for (int i = 0; i < 3; ++i)
        shape << m_codes[size_t(i)] << QString::number(copies[size_t(i)]);
    return shape;
}

bool TForm131::storeCopies(const std::array<int, 3>& copies)
{
    // A try before whose answer was lost is settled before anything is stored again: kept, and
    // it was these copies, they are stored; kept copies of another store stand in the figure.
    if (m_unanswered.isUnanswered()) {
        // The shape is compared before settling, because settle may change what isUnanswered
        // reports. If the earlier store was Kept but held other copies, these copies are stored
        // anew; NotKept also stores them, and Unknown throws.
        const bool same = m_unansweredCopies == copiesShape(copies);
        switch (m_unanswered.settle(m_work->connection(), QStringLiteral("Vkod_tmp"))) {
        case vem::db::UnansweredStore::Outcome::Kept:
            if (same)
                return true;
            break;
        case vem::db::UnansweredStore::Outcome::Unknown: throw vem::db::UnansweredStore::stillInDoubt(QStringLiteral("Vkod_tmp"));
        case vem::db::UnansweredStore::Outcome::NotKept: break;
        }
    }
    vem::db::PooledConnection c = m_work->connection().acquire();
    c.begin(QStringLiteral("Vkod_tmp"));
    // The product as stored now: gone, or a ticked code changed, and nothing is stored.
    QSqlQuery q = c.exec(QStringLiteral("SELECT `CIKKSZ`, `KODSZ`, `TKODSZ` FROM `Termek` "
                                        "WHERE `MEGN` = CONVERT(? USING latin2) COLLATE latin2_bin"),
                         {m_name}, QStringLiteral("Termek"));
    bool found = false;
    // The first row with this name whose ticked codes match those shown is enough. A kind with 0
    // copies is not compared, so a change to an unticked code does not block the store.
    while (!found && q.next()) {
        found = true;
        for (int i = 0; i < 3; ++i)
            found = found && (copies[size_t(i)] == 0 || q.value(i).toString() == m_codes[size_t(i)]);
    }
    if (!found)
        return false;
    // The product's label rows before: should the commit's answer be lost, they are counted again.
    const qint64 total = std::accumulate(copies.begin(), copies.end(), qint64(0));
    m_unanswered.expect([this, name = m_name](vem::db::PooledConnection& on) { return countLabelRows(*m_work, on, name); },
                        countLabelRows(*m_work, c, m_name), total);
    m_unansweredCopies = copiesShape(copies);
    QVariantList binds;
    const auto flush = [&] {
        if (!binds.isEmpty())
            c.exec(workRowsInsert({QStringLiteral("MEGN"), QStringLiteral("VKOD")}, int(binds.size() / 2)), binds,
                   QStringLiteral("Vkod_tmp"));
        binds.clear();
    };
    try {
        for (int i = 0; i < 3; ++i) {
            // Each copy becomes one (MEGN, VKOD) row, so {3, 0, 2} gives three rows of the first
            // code and two of the third, all sent in one insert of 5.
            for (int n = 0; n < copies[size_t(i)]; ++n) {
                binds << m_name << m_codes[size_t(i)];
                if (binds.size() == 2 * rowsPerInsert)
                    flush();
            }
        }
        flush();
        c.commit(QStringLiteral("Vkod_tmp"));
    } catch (const vem::db::DbError& e) {
        // A failed insert or commit is recorded before it is rethrown, so the next click settles
        // it before writing anything again.
        m_unanswered.failed(e);
        throw;
    }
    m_unanswered.forget();
    return true;
}

void TForm131::BitBtn2Click()
{
    // The print dialog is found by its object name; if no such dialog exists, nothing is shown.
    // Either way the figure is counted again afterwards.
    if (auto* print = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form132"))))
        vem::ui::showModal(print);
    updatePrintButton();
}

} // namespace vem::barcodes
