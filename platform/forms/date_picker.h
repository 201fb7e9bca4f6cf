// The date pickers of the listing and print dialogs.
#pragma once

#include <QRect>
#include <QString>

class QDateEdit;
class QWidget;

namespace vem::forms {

//! A named date picker showing its date as the stored date texts stand (yyyy.MM.dd, whatever the
//! locale), with a drop-down calendar.
QDateEdit* addDatePicker(QWidget* parent, const QString& objectName, const QRect& geometry);

} // namespace vem::forms
