// The prints of the receipt and issue item views: one A4 page with the product, the warehouse and
// the row's values, under a title. One builder makes both from a table of their lines, each line
// naming the view's control whose text it prints, so the page shows exactly what the view shows.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace vem::movementviews {

//! One caption and its value on the page; the value is the text of `control` as it stands.
struct ItemReportLine {
    const char16_t* captionName;
    const char16_t* caption;
    const char16_t* valueName;
    const char16_t* control; //!< null: the warehouse name
    double top;              //!< mm from the detail band's top
    bool underlined = false; //!< caption and value underlined, the value as wide as its text
};

//! What one of the two prints holds below the product part.
struct ItemReportKind {
    const char16_t* name;  //!< the layout's and the preview's object name
    const char16_t* title;
    QList<ItemReportLine> lines;
    double noteCaptionTop; //!< mm
    double noteTop;        //!< mm
    double noteHeight;     //!< mm
};

//! What a view hands its print: its controls' texts by control name, the warehouse name, the note.
struct ItemReportData {
    QHash<QString, QString> controls;
    QString warehouseName;
    QString note; //!< printed whole, all its lines
};

//! The layout of `kind`, created once and filled anew for every print.
class ItemReport : public QObject {
    Q_OBJECT
public:
    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }
    const ItemReportKind& kind() const { return m_kind; }

protected:
    ItemReport(const ItemReportKind& kind, QObject* parent);

private:
    const ItemReportKind& m_kind;
    vem::report::Layout m_layout;
};

//! The receipt item's print.
class TQuickReport72 : public ItemReport {
    Q_OBJECT
public:
    explicit TQuickReport72(QObject* parent = nullptr);
};

//! The issue item's print.
class TQuickReport79 : public ItemReport {
    Q_OBJECT
public:
    explicit TQuickReport79(QObject* parent = nullptr);
};

//! Writes every value element from `data`: a control it does not name leaves its value empty,
//! so nothing of an earlier fill remains.
void fillItemReport(ItemReport& report, const ItemReportData& data);

//! Fills the page and shows it in the preview modally; returns when the preview closes.
int previewItemReport(ItemReport& report, const ItemReportData& data, QWidget* parent = nullptr,
                      const vem::report::DocumentOptions& options = {});

} // namespace vem::movementviews
