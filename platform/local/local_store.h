// The local store: one SQLite file in the program directory with the remembered settings
// ("Config": A key, B value; a key may hold several values) and the reference tables "Irsz",
// "Orsz" and "Nevn".
#pragma once

#include "platform/local/reference_data.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace vem::local {

class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalStore {
public:
    static constexpr const char* fileName = "vemsor-local.sqlite";

    //! The store in `directory` (the program directory); nothing is opened yet.
    explicit LocalStore(QString directory);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    //! Opens the file, creating it readable and writable by its owner only when it is missing,
    //! and creates a missing table (a reference table filled from the shipped data in the same
    //! transaction, so a broken first start leaves no half-filled table). Throws LocalStoreError.
    void open();
    //! Closes the file; safe when not open.
    void close();
    bool isOpen() const;
    QString filePath() const;

    //! The remembered value of `key`, or nullopt when no row has that key.
    std::optional<QString> configValue(const QString& key) const;
    //! Updates the row of `key`, or inserts one when there is none.
    void setConfigValue(const QString& key, const QString& value);

    //! Every value remembered under `key` by addConfigValue, oldest first.
    QStringList configValues(const QString& key) const;
    //! Remembers one more value under `key` (a row of its own; the same value may stand twice).
    void addConfigValue(const QString& key, const QString& value);
    //! Forgets every row of `key` that holds `value`.
    void removeConfigValue(const QString& key, const QString& value);

    //! Every row of a reference table, ordered by its order column as Hungarian text sorts.
    QList<QStringList> referenceRows(ReferenceTable table) const;

private:
    void ensureTables();
    QString m_directory;
    QString m_connectionName;
};

} // namespace vem::local
