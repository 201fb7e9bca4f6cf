// Search edits that move a table object's cursor as the user types, and the radio buttons that
// choose which column a dialog searches.
#include "platform/forms/column_search.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace vem::forms {

namespace {
void tint(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    // Base is the role edits fill their background with.
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

bool orderedBy(const vem::db::Table& table, const QString& field)
{
    // Only the first name of the semicolon list counts, case-insensitively: "NAME;ID" is taken as
    // ordered by "name".
    return table.indexFieldNames().section(u';', 0, 0).trimmed().compare(field, Qt::CaseInsensitive) == 0;
}
} // namespace

// The result says whether the cursor found a place. A database error is shown in a box under
// errorCaption and yields false instead of propagating.
bool IncrementalSearch(vem::db::Table& table, const QString& field, const QString& text, SearchMode mode,
                       Qt::CaseSensitivity cs, const QString& errorCaption)
{
    try {
        // A prefix search leaves the table's order as it is.
        if (mode == SearchMode::BeginsWith)
            return table.locatePrefix(field, text, cs);
        // The nearest row is looked for in the column's own order.
        if (!orderedBy(table, field))
            table.setIndexFieldNames(field);
        // This check comes after any reordering, so an empty table gives false in either order.
        if (table.isEmpty())
            return false;
        // An empty text is before every value, NULL included.
        if (text.isEmpty()) {
            table.first();
            return true;
        }
        // The nearest key is looked for in the column's order, with the text as the single key
        // value.
        return table.findNearest({text});
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(errorCaption);
        return false;
    }
}

// ---- one edit per column ----

ColumnSearch::ColumnSearch(QList<SearchColumn> columns, QString errorCaption, QObject* parent)
    : QObject(parent)
    , m_columns(std::move(columns))
    , m_errorCaption(std::move(errorCaption))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        QRadioButton* radio = m_columns[i].radio;
        // toggled fires for the button switched off as well as the one switched on, so only the
        // checked one applies. m_quiet silences changes made from code.
        connect(radio, &QRadioButton::toggled, this, [this, i, radio](bool checked) {
            if (checked && !m_quiet)
                vem::ui::runGuarded(radio, [&] { apply(i); });
        });
        QLineEdit* edit = m_columns[i].edit;
        // Each edit searches its own column, whichever one is checked, unless m_checkedOnly is set
        // in search.
        connect(edit, &QLineEdit::textChanged, this, [this, i, edit](const QString& text) {
            if (!m_quiet)
                vem::ui::runGuarded(edit, [&] { search(i, text); });
        });
    }
}

void ColumnSearch::setMode(SearchMode mode, Qt::CaseSensitivity cs)
{
    m_mode = mode;
    m_cs = cs;
}

int ColumnSearch::checkedIndex() const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].radio->isChecked())
            return i;
    // -1 means no radio button is checked.
    return -1;
}

void ColumnSearch::selectSearchColumn(int index)
{
    {
        // The handler is kept quiet and apply is called once below, so apply also runs when the
        // button was already checked and toggled never fires.
        const QScopedValueRollback quiet(m_quiet, true);
        m_columns[index].radio->setChecked(true);
    }
    apply(index);
}

void ColumnSearch::setControlsEnabled(bool on)
{
    for (const SearchColumn& c : m_columns) {
        c.radio->setEnabled(on);
        c.edit->setEnabled(on);
    }
}

void ColumnSearch::apply(int index)
{
    const QColor chosen = tooltipBackground();
    const QColor plain = windowColor();
    {
        // Emptying the edits would search in the old order; the first row is taken below.
        const QScopedValueRollback quiet(m_quiet, true);
        for (int i = 0; i < m_columns.size(); ++i) {
            const SearchColumn& c = m_columns[i];
            tint(c.edit, i == index ? chosen : plain);
            c.edit->clear();
            // Only the chosen column's edit stays usable.
            c.edit->setEnabled(i == index);
        }
    }
    // Grid tinting is optional. Columns with a negative gridColumn have no grid column to tint.
    if (m_tint)
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].gridColumn >= 0)
                m_tint(m_columns[i].gridColumn, i == index ? chosen : plain);
    if (m_table) {
        // The new order is set before any reread and before the move to the first row, so both
        // work in the chosen column's order.
        m_table->setIndexFieldNames(m_columns[index].field);
        if (m_reread)
            m_table->refresh();
        if (m_firstRow)
            m_table->first();
    }
}

void ColumnSearch::search(int index, const QString& text)
{
    // With m_checkedOnly, typing into an edit whose button is off does nothing.
    if (!m_table || (m_checkedOnly && !m_columns[index].radio->isChecked()))
        return;
    IncrementalSearch(*m_table, m_columns[index].field, text, m_mode, m_cs, m_errorCaption);
}

// ---- one edit, switched columns ----

SwitchedColumnSearch::SwitchedColumnSearch(QLineEdit* edit, QLabel* label, QList<SwitchedColumn> columns,
                                           QString errorCaption, QObject* parent)
    : QObject(parent)
    , m_edit(edit)
    , m_label(label)
    , m_columns(std::move(columns))
    , m_errorCaption(std::move(errorCaption))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        QRadioButton* radio = m_columns[i].radio;
        // A column without a radio button gets no handler and is chosen only through
        // selectSearchColumn or checkedIndex.
        if (!radio)
            continue;
        connect(radio, &QRadioButton::toggled, this, [this, i, radio](bool checked) {
            if (checked && !m_quiet)
                vem::ui::runGuarded(radio, [&] { apply(i); });
        });
    }
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        vem::ui::runGuarded(m_edit, [&] {
            const int i = checkedIndex();
            if (m_table && i >= 0)
                IncrementalSearch(*m_table, m_columns[i].field, text, m_mode, m_cs, m_errorCaption);
        });
    });
}

void SwitchedColumnSearch::setMode(SearchMode mode, Qt::CaseSensitivity cs)
{
    m_mode = mode;
    m_cs = cs;
}

int SwitchedColumnSearch::checkedIndex() const
{
    // A column without a button counts as checked, so the first such column wins unless an earlier
    // button is checked. The result is -1 only when every column has a button and none is checked.
    for (int i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].radio || m_columns[i].radio->isChecked())
            return i;
    return -1;
}

void SwitchedColumnSearch::selectSearchColumn(int index)
{
    // Without a button there is nothing to check; apply still runs.
    if (QRadioButton* radio = m_columns[index].radio) {
        const QScopedValueRollback quiet(m_quiet, true);
        radio->setChecked(true);
    }
    apply(index);
}

void SwitchedColumnSearch::apply(int index)
{
    const SwitchedColumn& c = m_columns[index];
    if (m_table) {
        m_table->setIndexFieldNames(c.field);
        // The table is always reread here, unlike ColumnSearch, where the reread is optional.
        m_table->refresh();
    }
    // Clearing an edit that held text emits textChanged, and since this edit's handler ignores
    // m_quiet, a search with the empty text runs in the new order.
    m_edit->clear();
    if (m_label)
        m_label->setText(c.labelText);
    // Each column sets the length the edit accepts.
    m_edit->setMaxLength(c.maxLength);
}

} // namespace vem::forms
