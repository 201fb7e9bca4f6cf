// What a user is told of a database failure: Hungarian texts by the server's error number, the
// one mapping every message box of the program goes through.
#pragma once

#include <QString>
#include <exception>

namespace vem::db {
class DbError;
} // namespace vem::db

namespace vem::data {

//! Told when the row a user acts on was deleted on another workstation, or its key changed
//! there (caption "Figyelem:"); nothing was written.
inline const QString rowGoneText = QStringLiteral("A rekordot időközben egy másik felhasználó törölte vagy módosította !!!");

//! Told when a store whose answer the connection's loss took may or may not be stored, and the
//! server cannot be asked now (caption "Figyelem:"). Its next store finds out before it is sent.
inline const QString storeInDoubtText = QStringLiteral("Nem dönthető el, hogy az adatok tárolása megtörtént-e, mert az adatbázis"
                                                       " nem érhető el. Lehet, hogy tárolva van !!!");

//! The text of a database failure for a message box: ours by the error's number, followed on a
//! second line by the server's own text where the server gave one.
QString databaseErrorText(const vem::db::DbError& error);

//! The text of any error for the plain message window: a database failure as databaseErrorText
//! gives it, any other error its own text.
QString errorMessageText(std::exception_ptr error);

} // namespace vem::data
