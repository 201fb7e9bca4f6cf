// Pagination: bands flowed onto pages, one page at a time from where it begins.
#include "platform/report/paginator.h"

#include "platform/report/data_source.h"

#include <limits>

namespace vem::report {

namespace {

//! Whether a page header or footer may print on the page, before it is known whether the page
//! is the last: such bands keep their room on every page that might be the last.
bool mayPrint(OnPages on, bool first)
{
    // Bands printed on the last page only, or on all but the last, fall to the default, so their
    // room is kept on every page.
    switch (on) {
    case OnPages::FirstOnly: return first;
    case OnPages::AllButFirst: return !first;
    default: return true;
    }
}

// Used once the page is known to be the last or not, to decide which reserved bands really print.
bool prints(OnPages on, bool first, bool last)
{
    switch (on) {
    case OnPages::Every: return true;
    case OnPages::FirstOnly: return first;
    case OnPages::LastOnly: return last;
    case OnPages::AllButFirst: return !first;
    case OnPages::AllButLast: return !last;
    }
    return true;
}

// False for the two choices that depend on the last page: such page headers are printed after the
// body is laid out.
bool decidedEarly(OnPages on)
{
    return on != OnPages::LastOnly && on != OnPages::AllButLast;
}

// Joins several field values into one hash key, so ("a", "bc") and ("ab", "c") give different keys
// unless a value holds this character.
const QChar keySeparator(0x1f);

} // namespace

Paginator::Paginator(const Layout& layout, DataSource* master, std::vector<DataSource*> subDetails, QDateTime printTime)
    : m_layout(layout), m_master(master), m_subSources(std::move(subDetails)), m_printTime(std::move(printTime))
{
    // Group levels follow the order in which their fields first appear among the bands, outermost
    // first. A header and a footer of the same field share one level.
    auto levelOf = [this](const QString& field) -> Level& {
        for (Level& l : m_levels)
            if (l.field == field)
                return l;
        return m_levels.emplace_back(Level{field, {}, {}});
    };
    for (const Band& b : layout.bands()) {
        switch (b.kind()) {
        case BandKind::Title: m_titles.push_back(&b); break;
        case BandKind::PageHeader: m_pageHeaders.push_back(&b); break;
        case BandKind::ColumnHeader: m_columnHeaders.push_back(&b); break;
        // Only one detail band is kept: a later one replaces an earlier one.
        case BandKind::Detail: m_detail = &b; break;
        case BandKind::SubDetail: m_subDetails.push_back(&b); break;
        case BandKind::GroupHeader: levelOf(b.groupField()).headers.push_back(&b); break;
        case BandKind::GroupFooter: levelOf(b.groupField()).footers.push_back(&b); break;
        case BandKind::Summary: m_summaries.push_back(&b); break;
        case BandKind::PageFooter: m_pageFooters.push_back(&b); break;
        }
    }
    // One source slot per sub-detail band: missing sources become null, and extra ones are
    // dropped.
    m_subSources.resize(m_subDetails.size(), nullptr);
    m_subIndex.resize(m_subDetails.size());
    m_subAll.resize(m_subDetails.size());
    m_subBatch.resize(m_subDetails.size(), 0);
}

// Rows below m_knownRows are known without reading. Without a master, a detail band prints exactly
// one row (row 0).
bool Paginator::rowExists(qsizetype row)
{
    if (!m_detail || row < 0)
        return false;
    if (!m_master)
        return row == 0;
    if (row < m_knownRows)
        return true;
    if (m_rowCount >= 0)
        return row < m_rowCount;
    m_master->seek(row);
    // Seeking past the end finds the row count. For example, with rows 0..9, asking for row 12
    // seeks to 12, hits the end, seeks to the largest index, takes position 10 as the count and
    // returns false.
    if (m_master->eof()) {
        m_master->seek(std::numeric_limits<qsizetype>::max());
        m_rowCount = m_master->position();
        m_knownRows = m_rowCount;
        return row < m_rowCount;
    }
    m_knownRows = row + 1;
    return true;
}

QString Paginator::masterValue(qsizetype row, const QString& field)
{
    if (!m_master || row < 0)
        return {};
    m_master->seek(row);
    return m_master->value(field);
}

// Returns the outermost level whose field changed from the row before. Row 0 returns 0, so every
// header prints. No change returns the level count, so no group band prints. For example, with
// levels (country, city), a change of city only returns 1.
int Paginator::breakLevel(qsizetype row)
{
    if (row == 0)
        return 0;
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (masterValue(row - 1, m_levels[i].field) != masterValue(row, m_levels[i].field))
            return int(i);
    return int(m_levels.size());
}

const std::vector<qsizetype>& Paginator::subRows(int sub, qsizetype row)
{
    static const std::vector<qsizetype> none;
    DataSource* source = m_subSources[size_t(sub)];
    if (!source)
        return none;
    // A link set on the band takes precedence over the one the source declares.
    const std::optional<MasterLink> link = m_subDetails[size_t(sub)]->link() ? m_subDetails[size_t(sub)]->link() : source->masterLink();
    // With no link, every row of the source belongs to each master row. The rows are read once and
    // kept.
    if (!link || link->detailFields.isEmpty()) {
        auto& all = m_subAll[size_t(sub)];
        if (!all) {
            all.emplace();
            for (source->first(); !source->eof(); source->next())
                all->push_back(source->position());
        }
        return *all;
    }
    if (source->readsByMaster())
        return subRowsByMaster(sub, *link, row);
    // A linked source is read in one full pass into an index keyed by its detail fields. Each
    // master row then looks up its key made of its master fields.
    auto& index = m_subIndex[size_t(sub)];
    if (!index) {
        index.emplace();
        for (source->first(); !source->eof(); source->next()) {
            QStringList key;
            for (const QString& f : link->detailFields)
                key << source->value(f);
            (*index)[key.join(keySeparator)].push_back(source->position());
        }
    }
    QStringList key;
    for (const QString& f : link->masterFields)
        key << masterValue(row, f);
    const auto it = index->constFind(key.join(keySeparator));
    return it == index->cend() ? none : *it;
}

QStringList Paginator::masterKey(const MasterLink& link, qsizetype row)
{
    QStringList key;
    for (const QString& f : link.masterFields)
        key << masterValue(row, f);
    return key;
}

const std::vector<qsizetype>& Paginator::subRowsByMaster(int sub, const MasterLink& link, qsizetype row)
{
    static const std::vector<qsizetype> none;
    DataSource* source = m_subSources[size_t(sub)];
    const QStringList key = masterKey(link, row);
    if (const std::vector<qsizetype>* rows = source->rowsOf(key))
        return *rows;
    // The masters ahead are read with this one: few statements, yet the first page waits only
    // for a few masters' rows. Pages are laid out in order, so the rows of each master are
    // asked for in turn.
    int& batch = m_subBatch[size_t(sub)];
    // Successive reads take 4, 8, 16, ... masters, at most 256 at once.
    batch = batch == 0 ? 4 : std::min(batch * 2, 256);
    QList<QStringList> keys{key};
    // Only rows that exist are added, so near the end of the master a read asks for fewer keys.
    for (qsizetype r = row + 1; keys.size() < batch && rowExists(r); ++r)
        keys << masterKey(link, r);
    source->readMasters(keys);
    const std::vector<qsizetype>* rows = source->rowsOf(key);
    // A master with no rows after the read gets the shared empty list.
    return rows ? *rows : none;
}

const std::vector<Paginator::Instance>& Paginator::sequence(PageStart::Stage stage, qsizetype row)
{
    // The cache holds one sequence. peek asks for the same row again and again with a growing
    // step, and this returns the same vector each time. m_seqRow starting at -2 makes the first
    // call always build it. The returned reference changes with the next call for another row.
    if (stage == m_seqStage && row == m_seqRow)
        return m_seq;
    m_seqStage = stage;
    m_seqRow = row;
    m_seq.clear();
    const int levels = int(m_levels.size());
    if (stage == PageStart::Stage::Rows) {
        const int level = breakLevel(row);
        // Footers of the broken levels come first, innermost first. They belong to the row before,
        // so their fields read the group that has just ended.
        if (row > 0)
            for (int i = levels - 1; i >= level; --i)
                for (const Band* b : m_levels[size_t(i)].footers)
                    m_seq.push_back(Instance{b, row - 1});
        for (int i = level; i < levels; ++i)
            for (const Band* b : m_levels[size_t(i)].headers)
                m_seq.push_back(Instance{b, row});
        m_seq.push_back(Instance{m_detail, row});
        // After the detail come the sub-detail bands in layout order, each once per row of its
        // own. A band that prints when empty gets one instance with subRow -1.
        for (size_t s = 0; s < m_subDetails.size(); ++s) {
            const std::vector<qsizetype>& rows = subRows(int(s), row);
            for (qsizetype r : rows)
                m_seq.push_back(Instance{m_subDetails[s], row, int(s), r});
            if (rows.empty() && m_subDetails[s]->printIfEmpty())
                m_seq.push_back(Instance{m_subDetails[s], row, int(s), -1});
        }
    } else if (stage == PageStart::Stage::End) {
        // m_rowCount is already known here: peek finds the end before entering this stage. Without
        // any detail band, last is -1, so no group footer prints and the summaries print without a
        // row.
        const qsizetype last = m_master ? m_rowCount - 1 : (m_detail ? 0 : -1);
        if (last >= 0)
            for (int i = levels - 1; i >= 0; --i)
                for (const Band* b : m_levels[size_t(i)].footers)
                    m_seq.push_back(Instance{b, last});
        for (const Band* b : m_summaries)
            m_seq.push_back(Instance{b, last});
    }
    return m_seq;
}

const Paginator::Instance* Paginator::peek(PageStart& at)
{
    for (;;) {
        if (at.stage == PageStart::Stage::Title) {
            // Titles are placed by layoutPage itself, so the stream of bands begins at row 0.
            at = PageStart{PageStart::Stage::Rows, 0, 0, at.pageNumber};
            continue;
        }
        if (at.stage == PageStart::Stage::Rows) {
            if (!rowExists(at.row)) {
                // Finding the end also fixes the row count the end's sequence needs.
                rowExists(std::numeric_limits<qsizetype>::max() / 2);
                // Every row's sub-details have been asked for on the way here.
                for (DataSource* source : m_subSources)
                    if (source)
                        source->mastersDone();
                at = PageStart{PageStart::Stage::End, 0, 0, at.pageNumber};
                continue;
            }
            const std::vector<Instance>& seq = sequence(PageStart::Stage::Rows, at.row);
            if (at.step < qsizetype(seq.size()))
                return &seq[size_t(at.step)];
            // A row whose sequence is used up moves on to the next row.
            ++at.row;
            at.step = 0;
            continue;
        }
        const std::vector<Instance>& seq = sequence(PageStart::Stage::End, 0);
        // Null here marks the end of the report.
        return at.step < qsizetype(seq.size()) ? &seq[size_t(at.step)] : nullptr;
    }
}

void Paginator::advance(PageStart& at)
{
    // Only the step grows; peek moves to the next row when the step passes the sequence.
    ++at.step;
}

void Paginator::placeBand(const Band& band, qsizetype row, QPointF topLeft, double width, int pageNumber, Page* page)
{
    if (!page)
        return;
    PrintContext context{nullptr, pageNumber, m_printTime};
    // Row -1 leaves the context without a row, and the band prints without data.
    if (m_master && row >= 0) {
        m_master->seek(row);
        context.row = m_master;
    }
    printBand(band, topLeft, width, context, *page);
}

void Paginator::place(const Instance& instance, QPointF topLeft, double width, int pageNumber, Page* page)
{
    if (!page)
        return;
    if (instance.sub < 0) {
        placeBand(*instance.band, instance.row, topLeft, width, pageNumber, page);
        return;
    }
    PrintContext context{nullptr, pageNumber, m_printTime};
    DataSource* source = m_subSources[size_t(instance.sub)];
    if (source && instance.subRow >= 0) {
        source->seek(instance.subRow);
        context.row = source;
    }
    printBand(*instance.band, topLeft, width, context, *page);
}

// With no page, bands are measured and skipped, but the data is read just as when printing, so
// both runs break pages in the same places.
std::optional<PageStart> Paginator::layoutPage(const PageStart& start, Page* page)
{
    PageStart at = start;
    const int number = start.pageNumber;
    const bool first = number == 1;
    const PageSetup& setup = m_layout.page();
    const QRectF content = setup.contentRect();
    if (page) {
        page->number = number;
        page->size = setup.pageSize();
    }

    double footerHeight = 0.0;
    // Room is kept for every footer that may print on this page, including one that turns out not
    // to print on a page that is not the last.
    for (const Band* b : m_pageFooters)
        if (mayPrint(b->onPages(), first))
            footerHeight += b->height();
    const double bodyBottom = content.bottom() - footerHeight;

    // The row the page begins with, for fields in the page header.
    qsizetype headerRow = -1;
    // The page header shows the page's first row. At the end of the report it shows the last row
    // instead, and -1 when there are no rows.
    if (at.stage != PageStart::Stage::End && rowExists(at.row))
        headerRow = at.row;
    else if (m_rowCount > 0 || (!m_master && m_detail))
        headerRow = m_master ? m_rowCount - 1 : 0;
    qsizetype lastRow = headerRow;

    double y = content.top();
    std::vector<std::pair<const Band*, double>> lateHeaders;
    for (const Band* b : m_pageHeaders) {
        if (!mayPrint(b->onPages(), first))
            continue;
        // A header that depends on whether the page is last keeps its place and height now, and
        // prints after the body.
        if (decidedEarly(b->onPages()))
            placeBand(*b, headerRow, QPointF(content.left(), y), content.width(), number, page);
        else
            lateHeaders.emplace_back(b, y);
        y += b->height();
    }
    // Titles print only on the page that begins at the Title stage, which is the first one.
    if (at.stage == PageStart::Stage::Title) {
        for (const Band* b : m_titles) {
            placeBand(*b, headerRow, QPointF(content.left(), y), content.width(), number, page);
            y += b->height();
        }
        at = PageStart{PageStart::Stage::Rows, 0, 0, number};
    }

    const double bodyTop = y;
    const int columns = std::max(1, setup.columns);
    bool pageHasContent = false;
    bool endOfReport = false;
    bool newPage = false;
    for (int column = 0; column < columns && !endOfReport && !newPage; ++column) {
        // A single column uses the whole content width, and the column gap plays no part.
        const double x = columns > 1 ? setup.columnLeft(column) : content.left();
        const double width = columns > 1 ? setup.columnWidth() : content.width();
        y = bodyTop;
        for (const Band* b : m_columnHeaders) {
            placeBand(*b, headerRow, QPointF(x, y), width, number, page);
            y += b->height();
        }
        bool columnHasContent = false;
        for (;;) {
            const Instance* next = peek(at);
            if (!next) {
                endOfReport = true;
                break;
            }
            const Instance instance = *next;
            // A band that asks for a new page breaks only after something is on the page, so a
            // page that begins with it does not break again forever.
            if (instance.band->startNewPage() && pageHasContent) {
                newPage = true;
                break;
            }
            // A band taller than an empty column prints anyway, cut by the page.
            if (columnHasContent && y + instance.band->height() > bodyBottom + 1e-6)
                break;
            place(instance, QPointF(x, y), width, number, page);
            y += instance.band->height();
            if (instance.row >= 0)
                lastRow = instance.row;
            advance(at);
            columnHasContent = pageHasContent = true;
        }
    }

    // The last page is known only once the body has reached the end of the report.
    const bool last = endOfReport;
    for (const auto& [band, top] : lateHeaders)
        if (prints(band->onPages(), first, last))
            placeBand(*band, headerRow, QPointF(content.left(), top), content.width(), number, page);
    y = bodyBottom;
    for (const Band* b : m_pageFooters) {
        if (!mayPrint(b->onPages(), first))
            continue;
        // A footer that does not print still takes its place, so the footers below keep their
        // positions.
        if (prints(b->onPages(), first, last))
            placeBand(*b, lastRow, QPointF(content.left(), y), content.width(), number, page);
        y += b->height();
    }
    if (last)
        return std::nullopt;
    // The next page begins at the position reached here, with the next number.
    at.pageNumber = number + 1;
    return at;
}

} // namespace vem::report
