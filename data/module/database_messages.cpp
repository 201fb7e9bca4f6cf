// What a user is told of a database failure.
#include "data/module/database_messages.h"

#include "platform/db/db_error.h"

namespace vem::data {

namespace {

namespace errors = vem::db::errors;

// Our Hungarian text of an error number; the server's English never stands alone.
QString textOfNumber(const vem::db::DbError& error)
{
    // A row-gone error gets its own text whatever its number, so this test must stay ahead of the
    // number checks below.
    if (error.isRowGone())
        return rowGoneText;
    if (error.number() == errors::storeInDoubt)
        return storeInDoubtText;
    // A lost connection is tested before the switch, so it gets its own text instead of falling
    // through to the generic default.
    if (error.isConnectionLost())
        return QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");
    // Each group of server numbers shares one Hungarian text; any number not listed gets the
    // generic database-error text.
    switch (error.number()) {
    case errors::lockWaitTimeout:
        return QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !");
    case errors::lockDeadlock:
        return QStringLiteral("A művelet egy másik felhasználó műveletével ütközött, ezért nem hajtódott végre ! Kérem, próbálja újra !");
    case 1062: // ER_DUP_ENTRY
    case 1022: // ER_DUP_KEY
        return QStringLiteral("Ilyen adat már szerepel az adatállományban !");
    case 1048: // ER_BAD_NULL_ERROR
    case 1264: // ER_WARN_DATA_OUT_OF_RANGE
    case 1292: // ER_TRUNCATED_WRONG_VALUE
    case 1366: // ER_TRUNCATED_WRONG_VALUE_FOR_FIELD
    case 1406: // ER_DATA_TOO_LONG
        return QStringLiteral("Az adat nem tárolható (hibás vagy túl hosszú érték) !");
    case 1044: // ER_DBACCESS_DENIED_ERROR
    case 1045: // ER_ACCESS_DENIED_ERROR
    case 1142: // ER_TABLEACCESS_DENIED_ERROR
    case 1143: // ER_COLUMNACCESS_DENIED_ERROR
    case 1227: // ER_SPECIFIC_ACCESS_DENIED_ERROR
        return QStringLiteral("Nincs jogosultsága ehhez a művelethez az adatbázisban !");
    case 1049: // ER_BAD_DB_ERROR
    case 1146: // ER_NO_SUCH_TABLE
        return QStringLiteral("Hiányzik egy adattábla vagy az adatbázis !");
    case 1021: // ER_DISK_FULL
    case 1114: // ER_RECORD_FILE_FULL
        return QStringLiteral("Megtelt az adatbázis tárterülete !");
    default:
        return QStringLiteral("Adatbázis hiba történt !");
    }
}

} // namespace

// Builds the message from the mapped text first, so the user always sees our wording, with the
// server's text only as a second line.
QString databaseErrorText(const vem::db::DbError& error)
{
    const QString ours = textOfNumber(error);
    // Trimming means a server text of only blanks counts as none, and a text like "  Duplicate
    // entry " is appended as "Duplicate entry".
    const QString server = error.serverText().trimmed();
    // An error not raised by the server, or one with no text, gives the mapped text alone, with no
    // trailing newline.
    if (!error.fromServer() || server.isEmpty())
        return ours;
    return ours + u'\n' + server;
}

QString errorMessageText(std::exception_ptr error)
{
    try {
        // The rethrow lets the catch clauses below sort the error by type.
        std::rethrow_exception(error);
    } catch (const vem::db::DbError& e) {
        // DbError is caught before std::exception, so a database failure gets the mapped text even
        // if it is also a std::exception.
        return databaseErrorText(e);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Ismeretlen hiba");
    }
}

} // namespace vem::data
