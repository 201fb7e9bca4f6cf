// TQuickReport113: one diary entry on an A4 page: its day, time, done flag, text and description.
// Bound to no table: the entry view fills its values by element name before each preview.
#pragma once

#include "platform/report/layout.h"
#include "platform/report/previewable_report.h"

#include <QObject>
#include <QString>

namespace vem::diary {

//! What the page prints of an entry, as the entry view shows it.
struct EntryPrint {
    QString date;
    QString time;
    QString done; //!< "True" or "False"
    QString text;
    QString description; //!< its lines separated by line breaks
};

class TQuickReport113 : public QObject, public vem::report::PreviewableReport {
    Q_OBJECT
public:
    explicit TQuickReport113(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    //! Empties every value, then writes `entry`'s: nothing of an earlier entry stays.
    void fill(const EntryPrint& entry);
    //! Previews the page as it was last filled, modally.
    void previewReport(QWidget* parent) override;

private:
    vem::report::Layout m_layout;
};

} // namespace vem::diary
