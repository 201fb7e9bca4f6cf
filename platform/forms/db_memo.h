// A data-aware memo: a text field of several lines.
#pragma once

#include "platform/forms/field_link.h"

#include <QPlainTextEdit>

namespace vem::forms {

//! The memo's text as typed, lines joined by "\n": no-break spaces (names pasted from web pages
//! and spreadsheets carry them) stay, where QPlainTextEdit::toPlainText() makes them blanks.
QString memoText(const QPlainTextEdit& memo);
//! Shows a text field as lines; the field keeps its line ends as CR LF (what export files and
//! reports expect), the control shows each as a line break. Typing starts the edit as in
//! DbEdit, the text is written on leaving the control and before a post. Tab moves the focus.
//! A memo's whole text as a text field keeps it: its lines separated by CR LF.
QString memoFieldText(const QPlainTextEdit& memo);
//! A memo's lines, each followed by CR LF (a last line break ends the last line); an empty
//! memo has no line.
QString memoLinesText(const QPlainTextEdit& memo);

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    const QString& fieldName() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

    //! The text as it goes into the field: every line break as CR LF.
    QString fieldText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void userEdited();

    FieldLink m_link;
    bool m_showing = false;
};

} // namespace vem::forms
