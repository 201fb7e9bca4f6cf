// A data-aware check box for a flag field.
#pragma once

#include "platform/forms/field_link.h"

#include <QCheckBox>

namespace vem::forms {

//! Ticked while the field reads "True" (a BOOLEAN column, or a text column holding the word);
//! NULL and anything else show unticked. A click puts the table into edit state first (a
//! refusal leaves the tick as it was) and writes the new state into the field at once.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    bool isReadOnly() const { return m_link.isReadOnly(); }
    FieldLink& link() { return m_link; }

protected:
    void nextCheckState() override;

private:
    void showField();

    FieldLink m_link;
};

} // namespace vem::forms
