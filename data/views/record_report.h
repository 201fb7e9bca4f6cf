// What the master-data record layouts share: the layout object created once under its object name
// ("QuickReport58"), previewed by that name, with the title and subtitle header and the page
// number footer.
#pragma once

#include "platform/report/layout.h"
#include "platform/report/previewable_report.h"

#include <QObject>
#include <QString>

namespace vem::data {

class RecordReport : public QObject, public vem::report::PreviewableReport {
    Q_OBJECT
public:
    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    //! Previews the layout as it is bound (a list: the rows its table shows, in its order).
    void previewReport(QWidget* parent) override;

protected:
    //! A4 portrait in mm, the object name and the layout's name `name`.
    RecordReport(const QString& name, QObject* parent);

private:
    vem::report::Layout m_layout;
};

//! The page header every record layout has: `title` bold, underlined and centred, and under it
//! `subtitle` (when given) bold, italic and centred; the title also names the document. Returns
//! the band.
vem::report::Band& addRecordHeader(vem::report::Layout& layout, const QString& title, const QString& subtitle = {});

//! The page footer: print date and time, the system's line, the page number with ". oldal".
vem::report::Band& addRecordFooter(vem::report::Layout& layout);

} // namespace vem::data
