// A data-aware line edit: shows a field as text and writes the typed text back.
#pragma once

#include "platform/forms/field_link.h"

#include <QLineEdit>

namespace vem::forms {

//! Shows the field's text (Table::asString). The first key that changes the text puts the
//! table into edit state (the row lock; a refusal drops the key); the text is written into the
//! field when the control loses the focus to another control of the window, and before the
//! navigator or a grid posts. A text the field cannot take (a number that does not parse, too
//! long, a character outside latin2) raises its error from this control: the focus stays, the
//! text is kept and selected. Escape brings the field's value back. Empty text writes NULL into
//! a numeric field. The longest text is the width of a CHAR column. QLineEdit's read-only flag
//! makes the read-only variant.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writeField();
    void userEdited();

    FieldLink m_link;
};

} // namespace vem::forms
