// A drop-down list of the values of one table, optionally bound to a field of another.
#pragma once

#include "platform/forms/field_link.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

namespace vem::forms {

//! The list holds one item for every row that the list source's table shows, in its order:
//! the text of the list field, carrying the value of the key field. Building the list reads the
//! rows by position and never moves the list table's cursor; it is built again when that table's
//! rows change (a refresh, a filter, a post), or, while the control is hidden, when it is shown.
//!
//! Bound (a data source and field name set), the chosen item is the one whose key equals the
//! field's value (none when no key matches), and choosing an item puts the table into edit
//! state and writes the item's key into the field at once; a refused edit shows the stored
//! value again. Unbound, the choice is the control's own; keyValue() and currentText() read it.
//!
//! A list table narrowed by a filter (a shared table filtered for other dialogs) may lack the
//! stored key; with setShowStoredText, a bound control then shows the field's own text in the
//! closed box rather than nothing. Meant for read-only lists: the drop-down still offers only
//! the listed rows.
class DbLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    void setListSource(vem::db::DataSource* source);
    vem::db::DataSource* listSource() const { return m_listSource; }
    void setKeyField(const QString& name);
    const QString& keyField() const { return m_keyField; }
    //! Empty: the key field is listed.
    void setListField(const QString& name);
    const QString& listField() const { return m_listField; }

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    bool isReadOnly() const { return m_link.isReadOnly(); }
    FieldLink& link() { return m_link; }

    //! Bound: what choosing an item writes into the field, given the item's key; unset: the key.
    std::function<QVariant(const QVariant& key)> fieldValue;

    //! The key of the chosen item; invalid when nothing is chosen.
    QVariant keyValue() const;
    //! Chooses the item with that key (none when no key matches); writes nothing into a field.
    void setKeyValue(const QVariant& key);

    //! Off by default: a key the list lacks shows nothing.
    void setShowStoredText(bool on);
    bool showsStoredText() const { return m_showStoredText; }
    //! What the closed box shows: the chosen item's text, or the stored text standing in for it.
    QString shownText() const;

    void initStyleOption(QStyleOptionComboBox* option) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isBound() const;
    void connectListTable();
    void buildList();
    void showField();
    void chosen(int index);

    FieldLink m_link;
    QPointer<vem::db::DataSource> m_listSource;
    QList<QMetaObject::Connection> m_listConnections;
    QString m_keyField;
    QString m_listField;
    bool m_listStale = false;
    bool m_showStoredText = false;
    //! The field's text while no item matches its non-null value (and the option is on).
    QString m_storedText;
};

} // namespace vem::forms
