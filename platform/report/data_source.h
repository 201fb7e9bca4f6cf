// What bands read their rows through: a cursor over rows with values by field name. Tables are
// read through a snapshot (table_snapshot.h), tests through rows in memory (memory_rows.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vem::report {

//! A sub-detail's rows that belong to a master row: those whose detail fields equal the
//! master's fields (compared as printed texts).
struct MasterLink {
    QStringList masterFields;
    QStringList detailFields;
};

class DataSource {
public:
    virtual ~DataSource() = default;

    //! Moves to the first row (eof() on an empty source).
    virtual void first() = 0;
    //! Moves to the following row; past the last one eof() is true.
    virtual void next() = 0;
    virtual bool eof() const = 0;
    //! The text of the field in the current row, as printed: numbers in the general number
    //! text, flags "True"/"False", NULL and eof() as "". An unknown field is a layout error
    //! caught when the document opens (hasField), so here it reads "".
    virtual QString value(QStringView field) const = 0;
    //! The bytes of a picture column in the current row; empty for NULL and eof().
    virtual QByteArray blob(QStringView field) const = 0;
    virtual bool hasField(QStringView field) const = 0;

    //! The current row as a number from 0 (the row count at eof()), and back to it: lets
    //! pages be produced again from where they began. Seeking past the end goes to eof().
    virtual qsizetype position() const = 0;
    virtual void seek(qsizetype position) = 0;

    //! The link a table's own master-detail link implies for a sub-detail's rows, if any.
    virtual std::optional<MasterLink> masterLink() const { return std::nullopt; }
    //! Takes now whatever the source still reads from elsewhere as pages need it, so that
    //! later changes there cannot reach it (a table's snapshot has it all from the start).
    virtual void freeze() {}

    // A sub-detail's source may read each master's rows only when they are first asked for
    // (a linked table's rows, read from the server for the masters the document prints). Its
    // reader then asks for them by master (readMasters, rowsOf) instead of walking every row.
    virtual bool readsByMaster() const { return false; }
    //! Reads the rows of each key of `keys` (the master's link fields as printed texts) not read
    //! yet, all in one go, and keeps them: positions once given stay.
    virtual void readMasters(const QList<QStringList>& /*keys*/) {}
    //! The positions of the rows of `key`, in the source's order; null while they are not read.
    virtual const std::vector<qsizetype>* rowsOf(const QStringList& /*key*/) const { return nullptr; }
    //! Every master row has had its rows asked for: what the source held open for the reads
    //! can go.
    virtual void mastersDone() {}
};

//! Which rows of a table that is the detail of another a band reads.
enum class LinkedRows {
    InView,      //!< the rows the link lets through now (a detail band: one master's rows)
    EveryMaster, //!< the rows of whichever masters the document prints, the link told through
                 //!< masterLink() (a sub-detail band)
};

//! How a band gets its rows: opened when a document is prepared, so every document has a
//! cursor (and a snapshot) of its own. An unbound binding prints its band once.
class DataBinding {
public:
    //! Opens a cursor over the rows as they are now; `fields` are those the document reads.
    using Opener = std::function<std::unique_ptr<DataSource>(const QStringList& fields, LinkedRows rows)>;

    DataBinding() = default;
    explicit DataBinding(Opener opener) : m_opener(std::move(opener)) {}

    bool isBound() const { return bool(m_opener); }
    //! Null when unbound.
    std::unique_ptr<DataSource> open(const QStringList& fields, LinkedRows rows = LinkedRows::InView) const
    {
        return m_opener ? m_opener(fields, rows) : nullptr;
    }

private:
    Opener m_opener;
};

} // namespace vem::report
