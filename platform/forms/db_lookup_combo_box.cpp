// A lookup list.
#include "platform/forms/db_lookup_combo_box.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/ui/exceptions.h"

#include <QSignalBlocker>
#include <QStyleOptionComboBox>

namespace vem::forms {

namespace {
// Keys compare as the texts the table gives for them, so a CHAR key and a CHAR field match
// whatever variant types carry them.
QString keyText(const QVariant& key)
{
    // An invalid or null key gives the empty text; setKeyValue() checks for these separately, so a
    // null key never matches an item whose key text is empty.
    return key.isValid() && !key.isNull() ? key.toString() : QString();
}
} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent), m_link(this)
{
    m_link.read = [this] { showField(); };
    // activated is emitted only for a choice the user makes, so a programmatic setCurrentIndex()
    // never writes into the field.
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::chosen);
}

void DbLookupComboBox::setListSource(vem::db::DataSource* source)
{
    if (m_listSource == source)
        return;
    // This drops only the old source's own signals; the connections to its table are dropped by
    // connectListTable().
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source) {
        // When the source switches to another table, the list follows the new table's row changes.
        connect(source, &vem::db::DataSource::tableChanged, this, &DbLookupComboBox::connectListTable);
        connect(source, &vem::db::DataSource::enabledChanged, this, &DbLookupComboBox::buildList);
    }
    // This runs for a null source too, so the old table's connections go and the list is rebuilt
    // empty.
    connectListTable();
}

void DbLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    buildList();
}

void DbLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    buildList();
}

bool DbLookupComboBox::isBound() const
{
    return m_link.dataSource() && !m_link.fieldName().isEmpty();
}

void DbLookupComboBox::connectListTable()
{
    // Each call drops the previous table's connections first, so a table is never connected twice.
    for (const QMetaObject::Connection& c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    if (vem::db::Table* table = m_listSource ? m_listSource->table() : nullptr) {
        // Only the rows matter, not where the list table's cursor is.
        m_listConnections << connect(table, &vem::db::Table::viewChanged, this, &DbLookupComboBox::buildList)
                          // a row changed in place leaves the view as it was, but not the list
                          << connect(table, &vem::db::Table::afterPost, this, &DbLookupComboBox::buildList)
                          << connect(table, &QObject::destroyed, this, &DbLookupComboBox::buildList);
    }
    buildList();
}

void DbLookupComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    // A change that arrived while the control was hidden only set m_listStale; it is built here,
    // once.
    if (m_listStale)
        buildList();
}

void DbLookupComboBox::buildList()
{
    // A hidden control defers the build; every change until it is shown costs nothing.
    if (!isVisible()) {
        m_listStale = true;
        return;
    }
    m_listStale = false;
    // The key is taken before clear() so that an unbound choice survives the rebuild when its key
    // is still listed.
    const QVariant chosenKey = keyValue();
    // Blocked so that clear() and addItem() emit no index-change signals while the list is half
    // built.
    QSignalBlocker blocker(this);
    clear();
    vem::db::Table* table = m_listSource ? m_listSource->table() : nullptr;
    if (table && table->isOpen() && m_listSource->isEnabled() && !m_keyField.isEmpty()) {
        vem::ui::runGuarded(this, [&] {
            const auto key = table->columnIndex(m_keyField);
            const auto shown = table->columnIndex(m_listField.isEmpty() ? m_keyField : m_listField);
            // A missing key or list column leaves the list empty, but the choice is still set
            // again below.
            if (!key || !shown)
                return;
            table->readRows();
            const int rows = table->recordCount();
            // Record numbers start at 1: with 3 rows, recNo runs 1, 2, 3, each item taking the
            // shown column's text and the key column's value as data.
            for (int recNo = 1; recNo <= rows; ++recNo)
                addItem(table->stringAt(recNo, *shown), table->valueAt(recNo, *key));
        });
    }
    // Bound, the choice follows the field; unbound, the remembered key is chosen again, or none
    // when it is no longer listed.
    if (isBound())
        showField();
    else
        setKeyValue(chosenKey);
}

QVariant DbLookupComboBox::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void DbLookupComboBox::setKeyValue(const QVariant& key)
{
    const QString wanted = keyText(key);
    int index = -1;
    // An invalid or null key leaves index at -1; with duplicate keys the first matching item wins.
    if (key.isValid() && !key.isNull()) {
        for (int i = 0; i < count() && index < 0; ++i)
            if (keyText(itemData(i)) == wanted)
                index = i;
    }
    QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

void DbLookupComboBox::setShowStoredText(bool on)
{
    m_showStoredText = on;
    showField();
}

QString DbLookupComboBox::shownText() const
{
    return currentIndex() < 0 ? m_storedText : currentText();
}

void DbLookupComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    // The stored text replaces the empty closed-box text only while no item is chosen.
    if (currentIndex() < 0 && !m_storedText.isEmpty())
        option->currentText = m_storedText;
}

void DbLookupComboBox::showField()
{
    if (!isBound()) {
        m_storedText.clear();
        return;
    }
    // A null column gives an invalid value, which chooses no item and stores no text.
    const bool hasValue = m_link.column() != nullptr;
    const QVariant value = hasValue ? m_link.table()->value(m_link.fieldName()) : QVariant();
    setKeyValue(value);
    QString stored;
    // Example: the field holds K7, the filtered list lacks K7, so currentIndex() is -1 and the
    // field's own text is kept for the closed box.
    if (m_showStoredText && hasValue && currentIndex() < 0 && !value.isNull())
        stored = m_link.table()->asString(m_link.fieldName());
    // A repaint is requested only on a change, because initStyleOption() reads m_storedText when
    // painting.
    if (stored != m_storedText) {
        m_storedText = stored;
        update();
    }
}

void DbLookupComboBox::chosen(int index)
{
    if (!isBound())
        return;
    const QVariant key = fieldValue ? fieldValue(itemData(index)) : itemData(index);
    // A refused edit resets the link, showing the field's stored value again in place of the
    // user's choice.
    if (!m_link.startEdit()) {
        m_link.reset();
        return;
    }
    // A failed write is routed and also resets the link, so the box never shows a value the field
    // lacks.
    if (!vem::ui::runGuarded(this, [&] { m_link.table()->setValue(m_link.fieldName(), key); }))
        m_link.reset();
}

} // namespace vem::forms
