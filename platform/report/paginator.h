// Pagination: the bands of a layout, repeated over its rows, flowed onto pages. A page is laid
// out from where it begins (PageStart), so any page can be produced again on its own, and the
// page breaks can be found without producing any primitives.
#pragma once

#include "platform/report/band_printer.h"
#include "platform/report/data_source.h"
#include "platform/report/layout.h"
#include "platform/report/page.h"

#include <QDateTime>
#include <QHash>
#include <optional>
#include <vector>

namespace vem::report {

class DataSource;

//! Where a page begins in the stream of bands; small and copyable.
struct PageStart {
    enum class Stage : quint8 { Title, Rows, End };
    Stage stage = Stage::Title;
    qsizetype row = 0;  //!< the detail row (Rows), from 0
    qsizetype step = 0; //!< the band of that row's sequence (or of the end's sequence)
    int pageNumber = 1;
};

class Paginator {
public:
    //! `master` is the detail band's data (null: the detail prints once); `subDetails` holds
    //! the data of each sub-detail band in the layout's order (null: printed once). The layout
    //! and the sources must outlive the paginator.
    Paginator(const Layout& layout, DataSource* master, std::vector<DataSource*> subDetails, QDateTime printTime);

    //! Lays out the page that begins at `start`, adding its primitives to `page` when one is
    //! given (otherwise only the breaks are found). Returns where the next page begins, or
    //! nullopt when this page is the last.
    std::optional<PageStart> layoutPage(const PageStart& start, Page* page);

private:
    struct Instance {
        const Band* band = nullptr;
        qsizetype row = -1;    //!< the detail row it belongs to; -1: none
        int sub = -1;          //!< the sub-detail's index
        qsizetype subRow = -1; //!< the sub-detail's row; -1: printed empty
    };
    struct Level {
        QString field;
        std::vector<const Band*> headers;
        std::vector<const Band*> footers;
    };

    bool rowExists(qsizetype row);
    int breakLevel(qsizetype row);
    QString masterValue(qsizetype row, const QString& field);
    const std::vector<qsizetype>& subRows(int sub, qsizetype row);
    //! subRows of a source that reads its rows by master, reading them with the masters ahead.
    const std::vector<qsizetype>& subRowsByMaster(int sub, const MasterLink& link, qsizetype row);
    QStringList masterKey(const MasterLink& link, qsizetype row);
    const std::vector<Instance>& sequence(PageStart::Stage stage, qsizetype row);
    //! The band at `at`, moving past rows that print nothing; null at the end of the report.
    const Instance* peek(PageStart& at);
    void advance(PageStart& at);
    //! Positions the data for the band and prints it.
    void place(const Instance& instance, QPointF topLeft, double width, int pageNumber, Page* page);
    void placeBand(const Band& band, qsizetype row, QPointF topLeft, double width, int pageNumber, Page* page);

    const Layout& m_layout;
    DataSource* m_master;
    std::vector<DataSource*> m_subSources;
    QDateTime m_printTime;

    const Band* m_detail = nullptr;
    std::vector<const Band*> m_titles;
    std::vector<const Band*> m_pageHeaders;
    std::vector<const Band*> m_columnHeaders;
    std::vector<const Band*> m_subDetails;
    std::vector<const Band*> m_summaries;
    std::vector<const Band*> m_pageFooters;
    std::vector<Level> m_levels;

    // The sequence of the last row asked for.
    PageStart::Stage m_seqStage = PageStart::Stage::Title;
    qsizetype m_seqRow = -2;
    std::vector<Instance> m_seq;
    // Sub-detail rows by link key, built when first needed; all rows when unlinked.
    std::vector<std::optional<QHash<QString, std::vector<qsizetype>>>> m_subIndex;
    std::vector<std::optional<std::vector<qsizetype>>> m_subAll;
    //! Masters read at once by each sub-detail that reads by master; grows with each read.
    std::vector<int> m_subBatch;
    qsizetype m_knownRows = 0; //!< rows known to exist
    qsizetype m_rowCount = -1; //!< -1 until the end of the master is found
};

} // namespace vem::report
