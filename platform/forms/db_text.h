// A data-aware label.
#pragma once

#include "platform/forms/field_link.h"

#include <QLabel>

namespace vem::forms {

//! Shows the field's text (Table::asString); empty while unbound or inactive.
class DbText : public QLabel {
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }

private:
    FieldLink m_link;
};

} // namespace vem::forms
