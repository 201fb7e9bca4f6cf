// TForm89: the stock card print.
#include "movementviews/stock_card_print.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/schema/schema.h"
#include "movementviews/stock_card.h"
#include "movementviews/stock_card_report.h"
#include "platform/db/db_error.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace vem::movementviews {

// The window flags give a fixed-size dialog with title bar, system menu, minimize and close
// buttons, and no maximize button.
TForm89::TForm89(QWidget* parent) : FormDialog(parent)
{
    using vem::forms::addButton;
    setObjectName(QStringLiteral("Form89"));
    setWindowTitle(QStringLiteral("Vemsori karton nyomtatása:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(417, 113);

    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Kezdő dátum"), QRect(16, 12, 150, 15));
    DateTimePicker1 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker1"), QRect(16, 30, 150, 23));
    Label7 = vem::forms::addLabel(this, QStringLiteral("Label7"), QStringLiteral("-"), QRect(176, 28, 64, 24));
    QFont separator = Label7->font();
    separator.setBold(true);
    // The dialog fonts are sized in pixels, so the separator grows by its pixel size.
    if (separator.pointSizeF() > 0)
        separator.setPointSizeF(separator.pointSizeF() * 1.6);
    else
        separator.setPixelSize(qRound(separator.pixelSize() * 1.6));
    Label7->setFont(separator);
    Label7->setAlignment(Qt::AlignCenter);
    Label5 = vem::forms::addLabel(this, QStringLiteral("Label5"), QStringLiteral("Záró dátum"), QRect(250, 12, 150, 15));
    DateTimePicker2 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker2"), QRect(250, 30, 150, 23));
    // Only the two buttons are reached with Tab; the date pickers take focus by click alone.
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2})
        picker->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Lista"), QRect(16, 72, 150, 30),
                        QStringLiteral("Lista létrehozása !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(250, 72, 150, 30),
                        QStringLiteral("Befejezés !"));
    // Tab goes from "Lista" to "Befejezés".
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);

    // BitBtn2Click rethrows after putting the filters back, so its errors reach vem::ui::guard.
    // BitBtn1 only rejects the dialog and is connected without it.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm89::bind()
{
    // The module comes from the form registry and may be null; every later use goes through
    // module(), which throws UsageError in that case.
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& TForm89::module() const
{
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("Form89: the data module is not bound"));
    return *m_data;
}

vem::db::Table* TForm89::cardTable() const
{
    // The card is looked up through the registry on each call. With no TForm86, or when it shows
    // no slot, the result is null and BitBtn2Click does nothing.
    auto* card = vem::ui::form<TForm86>();
    const std::optional<QChar> slot = card ? card->shownSlot() : std::nullopt;
    return slot ? module().movementTable(*slot) : nullptr;
}

void TForm89::FormShow()
{
    // m_saved is indexed by position in warehouseSlots(). restoreFilters walks the same list, so
    // entry i always goes back to the same slot's table.
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i) {
        const vem::db::Table& t = *module().movementTable(letters[i]);
        m_saved[size_t(i)] = {t.filter(), t.filtered()};
    }
    // Each opening starts with a one-day range: both pickers on today.
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void TForm89::restoreFilters()
{
    // Each table read again at most once: text and flag go back together.
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i) {
        vem::db::Table& t = *module().movementTable(letters[i]);
        // The current view is the starting point, so any other view settings the table has are
        // kept; only the filter text and its flag are replaced.
        vem::db::TableView view = t.view();
        view.filter = m_saved[size_t(i)].text;
        view.filtered = m_saved[size_t(i)].on;
        t.setView(view);
    }
}

void TForm89::BitBtn2Click()
{
    // With no card table or no registered report, the click does nothing and no filter is touched.
    vem::db::Table* rows = cardTable();
    auto* report = vem::ui::form<TQuickReport88>();
    if (!rows || !report)
        return;
    // The filter is built from the dates' text form, not from the QDate values.
    const QString first = vem::text::dateText(DateTimePicker1->date());
    const QString last = vem::text::dateText(DateTimePicker2->date());
    try {
        {
            // The wait cursor lasts only while the filtered table is read again. The inner block
            // ends before a message box or the preview can appear.
            const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
            vem::db::TableView view = rows->view();
            view.filter = vem::data::dateRangeFilter(first, last);
            view.filtered = true;
            rows->setView(view);
        }
        if (rows->isEmpty()) {
            vem::ui::ShowErrorBox(QStringLiteral("Nincs a feltételnek megfelelő vemsori mozgás adat !!!"));
        } else {
            // Overwrites the "Időszak:" placeholder set by the report's constructor, e.g.
            // "Időszak: " + first + " - " + last.
            report->layout().setText(u"QRLabel22", QStringLiteral("Időszak: ") + first + QStringLiteral(" - ") + last);
            // The preview is modal, so the range filter is still on the card's table while the
            // report takes its rows. The filters go back only after the preview closes.
            vem::report::previewModal(report->layout(), this);
        }
    } catch (...) {
        // The filters go back whatever stopped the step; the first error is the one told.
        try {
            restoreFilters();
        } catch (...) {
        }
        throw;
    }
    // Normal end: after the message or the closed preview.
    restoreFilters();
}

} // namespace vem::movementviews
