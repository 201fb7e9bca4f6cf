// A data source: what data-aware controls, master links and reports bind to. Code compares
// data sources by identity to tell which table a control shows.
#pragma once

#include <QObject>
#include <QPointer>

namespace vem::db {

class Table;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Table* table = nullptr, QObject* parent = nullptr);
    Table* table() const { return m_table; }
    void setTable(Table* table);
    //! A disabled data source keeps its controls from showing or editing data.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void tableChanged();
    void enabledChanged();

private:
    QPointer<Table> m_table;
    bool m_enabled = true;
};

} // namespace vem::db
