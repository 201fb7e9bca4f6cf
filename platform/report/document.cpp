// A prepared report with lazily produced pages.
#include "platform/report/document.h"

#include "platform/report/barcode_element.h"
#include "platform/report/data_source.h"
#include "platform/report/paginator.h"

#include <deque>

namespace vem::report {

// The starts hold where each known page begins: starts[i] is page i's start, so their count is the
// known page count. The cache holds produced pages by index, the oldest at the front. The dots are
// those last set by setDeviceDots.
struct Document::State {
    Layout layout;
    QString title;
    DocumentOptions options;
    std::unique_ptr<DataSource> master;
    std::vector<std::unique_ptr<DataSource>> subSources;
    std::unique_ptr<Paginator> paginator;
    // Begins with one default start, so page 0 is known before any pagination and knownPageCount()
    // is never below 1.
    std::vector<PageStart> starts{PageStart{}};
    bool complete = false;
    std::deque<std::pair<int, std::shared_ptr<const Page>>> cache;
    std::optional<DeviceDots> dots;
};

namespace {

void addField(QStringList& fields, const QString& field)
{
    // Names are compared without case, so "Price" and "price" open one field under the first
    // spelling met. Empty names, such as an element with no field, are skipped.
    if (!field.isEmpty() && !fields.contains(field, Qt::CaseInsensitive))
        fields << field;
}

QStringList fieldsOf(const Band& band)
{
    QStringList fields;
    for (const Element& e : band.elements())
        addField(fields, e.field);
    addField(fields, band.groupField());
    return fields;
}

void requireFields(const QStringList& fields, const DataSource* source, const QString& layoutName, const QString& what)
{
    // A band whose binding opened no source needs no fields. Otherwise the first field the source
    // lacks throws, naming the layout, the band and the field.
    if (!source)
        return;
    for (const QString& f : fields)
        if (!source->hasField(f))
            throw LayoutError(QStringLiteral("%1: the data of %2 has no field %3").arg(layoutName, what, f));
}

} // namespace

Document::Document(const Layout& layout, const DocumentOptions& options) : d(std::make_unique<State>())
{
    layout.validate();
    d->layout = layout;
    d->options = options;
    d->title = layout.documentName().trimmed();
    if (d->title.isEmpty())
        d->title = layout.title().trimmed();
    const QString& name = d->layout.name();
    // Pictures named only by file are loaded into the document's copy of the layout, so the
    // caller's layout is left as it was.
    for (Band& b : d->layout.bands())
        for (Element& e : b.elements())
            if (e.kind == ElementKind::Image && e.image.isNull() && !e.imageFile.isEmpty())
                e.image = QImage(e.imageFile);

    // Sub-details first: a table's own link names fields the detail data must give too.
    QStringList masterFields;
    std::vector<DataSource*> subs;
    for (const Band& b : d->layout.bands()) {
        if (b.kind() != BandKind::SubDetail)
            continue;
        QStringList fields = fieldsOf(b);
        if (b.link())
            for (const QString& f : b.link()->detailFields)
                addField(fields, f);
        DataSource* source = d->subSources.emplace_back(b.data().open(fields, LinkedRows::EveryMaster)).get();
        requireFields(fields, source, name, b.name());
        subs.push_back(source);
        // The band's own link comes before the one its source implies. Either way, its master
        // fields must come from the detail's data, so they join the fields the master source opens
        // with.
        const std::optional<MasterLink> link = b.link() ? b.link() : (source ? source->masterLink() : std::nullopt);
        if (link)
            for (const QString& f : link->masterFields)
                addField(masterFields, f);
    }
    const Band* detail = nullptr;
    for (const Band& b : d->layout.bands())
        if (b.kind() != BandKind::SubDetail)
            for (const QString& f : fieldsOf(b))
                addField(masterFields, f);
    // With several detail bands, the last one's binding becomes the master source. With none, the
    // master stays null and the paginator gets null.
    for (const Band& b : d->layout.bands())
        if (b.kind() == BandKind::Detail)
            detail = &b;
    if (detail) {
        d->master = detail->data().open(masterFields, LinkedRows::InView);
        requireFields(masterFields, d->master.get(), name, detail->name());
    }
    d->paginator = std::make_unique<Paginator>(d->layout, d->master.get(), subs, options.printTime);
    // With deferFreeze the sources may go on reading from elsewhere until the caller calls
    // freeze().
    if (!options.deferFreeze)
        freeze();
}

void Document::freeze()
{
    if (d->master)
        d->master->freeze();
    for (const auto& s : d->subSources)
        if (s)
            s->freeze();
}

Document::~Document() = default;

const QString& Document::name() const
{
    return d->layout.name();
}

const QString& Document::title() const
{
    return d->title;
}

void Document::setTitle(const QString& title)
{
    d->title = title;
}

const PageSetup& Document::pageSetup() const
{
    return d->layout.page();
}

const DocumentOptions& Document::options() const
{
    return d->options;
}

int Document::knownPageCount() const
{
    return int(d->starts.size());
}

bool Document::isComplete() const
{
    return d->complete;
}

bool Document::paginateSome(int maxPages)
{
    for (int i = 0; i < maxPages && !d->complete; ++i) {
        // Only finds where the following page begins, without drawing it (no page given). A null
        // answer means the last known page is the last page.
        const auto next = d->paginator->layoutPage(d->starts.back(), nullptr);
        if (next)
            d->starts.push_back(*next);
        else
            d->complete = true;
    }
    return d->complete;
}

int Document::pageCount()
{
    while (!paginateSome(256)) {
    }
    return knownPageCount();
}

std::shared_ptr<const Page> Document::page(int index)
{
    if (index < 0)
        return nullptr;
    // Finding pages only takes their starts, so reaching page 100 finds starts in batches of 64
    // and draws none of the pages before it.
    while (index >= knownPageCount() && !d->complete)
        paginateSome(64);
    if (index >= knownPageCount())
        return nullptr;
    for (const auto& [i, p] : d->cache)
        if (i == index)
            return p;
    auto produced = std::make_shared<Page>();
    // Lays the page out again from its stored start, this time drawing into the new page.
    d->paginator->layoutPage(d->starts[size_t(index)], produced.get());
    d->cache.emplace_back(index, produced);
    // At most cachedPages pages stay cached, and never fewer than one, so a cachedPages of 0 still
    // keeps one. The oldest is dropped first; a caller still holding a page keeps it alive through
    // its shared pointer.
    while (int(d->cache.size()) > std::max(1, d->options.cachedPages))
        d->cache.pop_front();
    return produced;
}

bool Document::setDeviceDots(const DeviceDots& dots)
{
    bool moves = false;
    // This first pass lays out copies of each barcode's options, only to learn whether any bars
    // would move. The beforeDeviceDots hook can then refuse before the layout changes.
    for (const Band& b : d->layout.bands())
        for (const Element& e : b.elements())
            if (BarcodeOptions laid = e.barcode; e.kind == ElementKind::Barcode && layOnDeviceDots(laid, dots))
                moves = true;
    // A refusal returns false and leaves the dots and the layout as they were.
    if (moves && d->options.beforeDeviceDots && !d->options.beforeDeviceDots(*this, dots))
        return false;
    d->dots = dots;
    if (!moves)
        return true;
    // This second pass lays the layout's own barcodes on the dots.
    for (Band& b : d->layout.bands())
        for (Element& e : b.elements())
            if (e.kind == ElementKind::Barcode)
                layOnDeviceDots(e.barcode, dots);
    // A barcode's bars never change a band's height: the pages begin where they did.
    d->cache.clear();
    return true;
}

std::optional<DeviceDots> Document::deviceDots() const
{
    return d->dots;
}

} // namespace vem::report
