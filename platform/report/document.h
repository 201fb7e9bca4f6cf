// A prepared report: a layout with its texts and data taken as they were when it was prepared,
// and its pages, produced when they are first asked for.
#pragma once

#include "platform/report/device_dots.h"
#include "platform/report/layout.h"
#include "platform/report/page.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace vem::report {

class Document;

struct DocumentOptions {
    //! The print date and time that system data elements show.
    QDateTime printTime = QDateTime::currentDateTime();
    //! Produced pages kept in memory; older ones are produced again when asked for.
    int cachedPages = 24;
    //! Leaves data sources that read their rows as pages need them to do so until freeze().
    //! Only for a caller that calls freeze() before anything else can run (the preview: right
    //! after it has shown the first page); any other use freezes when the document is made.
    //! A table's snapshot holds every row from the start and has nothing to freeze.
    bool deferFreeze = false;
    //! Asked before setDeviceDots() lays the bars on other dots (the dots given): false leaves the
    //! document as it is and the output that asked is not made. What to tell of the new dots,
    //! and whether to ask, is the caller's.
    std::function<bool(Document&, const DeviceDots&)> beforeDeviceDots;
};

class Document {
public:
    //! Copies the layout (so later fills do not change this document), loads its picture
    //! files and opens its data: a bound table is taken as a snapshot of its rows in view now.
    //! Produces no page. Throws LayoutError for a layout mistake (validate(), a field the data
    //! does not have).
    explicit Document(const Layout& layout, const DocumentOptions& options = {});
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    //! Completes the snapshots of the data: from now on nothing that happens to the tables
    //! reaches the document. Done by the constructor unless deferFreeze asked otherwise.
    void freeze();

    const QString& name() const;
    //! What the document is saved and printed as: the layout's document name, else its title
    //! (trimmed); empty when it has neither, until setTitle().
    const QString& title() const;
    void setTitle(const QString& title);
    const PageSetup& pageSetup() const;
    const DocumentOptions& options() const;

    //! Page `index` (from 0), produced now unless it is in memory; null past the last page.
    //! Finding where a far page begins lays out the pages before it without drawing them.
    std::shared_ptr<const Page> page(int index);
    //! Pages known to exist so far (at least 1).
    int knownPageCount() const;
    //! True once the last page has been found.
    bool isComplete() const;
    //! Finds where at most `maxPages` further pages begin; true when the last page is known.
    bool paginateSome(int maxPages);
    //! Finds every page and returns their count.
    int pageCount();

    //! Lays the bars of the barcode elements that stand on printer dots on the dots of the device
    //! the pages go to (layOnDeviceDots); pages produced before are produced again, where they
    //! begin stays. Where any bar would move, beforeDeviceDots is asked first: false when it
    //! declined, and nothing changed. The printer and PDF outputs call it.
    bool setDeviceDots(const DeviceDots& dots);
    //! The dots told last; none before the first.
    std::optional<DeviceDots> deviceDots() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace vem::report
