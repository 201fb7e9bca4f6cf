// The login dialog.
#include "app/login_dialog.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/password_edit.h"
#include "platform/local/reference_data.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QFrame>
#include <QRegularExpression>

namespace vem::app {

using vem::ui::AskYesNoBox;
using vem::ui::CursorGuard;
using vem::ui::CursorShape;
using vem::ui::ShowWarningBox;

namespace {
// The database name as an identifier: backticks, an embedded backtick doubled, so that no name
// can change what the statement does.
QString quotedIdentifier(const QString& name)
{
    // Example: the name my`db becomes `my``db`, which the server reads back as the single name
    // my`db.
    QString s = name;
    s.replace(u'`', QStringLiteral("``"));
    return u'`' + s + u'`';
}
} // namespace

// Builds every widget at once; bind must come before FormShow or BitBtn1Click, which both go
// through m_data without checking it.
TForm125::TForm125(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form125"));
    buildUi();
}

// Index-aligned with settingEdits: key i is read into and written from edit i. The password edit
// has no key, so it is neither loaded nor stored.
const QStringList& TForm125::settingKeys()
{
    static const QStringList keys = {QStringLiteral("SZERVER"), QStringLiteral("PORT"), QStringLiteral("ADATBAZIS"),
                                     QStringLiteral("FELHASZN")};
    return keys;
}

// Must list the edits in the same order as settingKeys; swapping Edit1 and Edit2 here would store
// the server name under PORT and the port under SZERVER.
QList<QLineEdit*> TForm125::settingEdits() const
{
    return {Edit1, Edit2, Edit3, Edit4};
}

void TForm125::buildUi()
{
    setWindowTitle(QStringLiteral("Belépés:"));
    // No system menu and no close box: the dialog is left through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size is fixed because every child below is placed by absolute coordinates.
    setFixedSize(300, 262);

    // Labels sit at x 16 and edits at x 130 on the same y, rows 28 pixels apart: 14, 42, 70, then
    // 110 and 138 after the separator at 99.
    auto label = [this](const char* name, const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(16, y, 110, 21);
        return l;
    };
    auto edit = [this](const char* name, int maxLength, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // 15 characters for the port, 30 for every other edit.
        e->setMaxLength(maxLength);
        e->setGeometry(130, y, 150, 21);
        return e;
    };
    auto separator = [this](int y) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(12, y, 276, 4);
    };
    Label1 = label("Label1", QStringLiteral("Szerver"), 14);
    Edit1 = edit("Edit1", 30, 14);
    Label2 = label("Label2", QStringLiteral("Port"), 42);
    Edit2 = edit("Edit2", 15, 42);
    Label3 = label("Label3", QStringLiteral("Adatbázis"), 70);
    Edit3 = edit("Edit3", 30, 70);
    separator(99);
    Label4 = label("Label4", QStringLiteral("Felhasználó név"), 110);
    Edit4 = edit("Edit4", 30, 110);
    Label5 = label("Label5", QStringLiteral("Jelszó"), 138);
    Edit5 = edit("Edit5", 30, 138);
    vem::forms::showAsStars(Edit5);
    separator(167);
    CheckBox1 = new QCheckBox(QStringLiteral("Megadottak megjegyzése"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 176, 260, 21);
    BitBtn1 = new QPushButton(QStringLiteral("Belépés"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(16, 218, 128, 28);
    BitBtn2 = new QPushButton(QStringLiteral("Befejezés"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(156, 218, 128, 28);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, CheckBox1);
    setTabOrder(CheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, Edit5, CheckBox1});
    vem::forms::noAutoDefaultButtons(this);

    // Both handlers run inside vem::ui::guard; exceptions that BitBtn1Click does not catch itself,
    // such as portNumber's or a failed table creation, leave through it.
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
}

void TForm125::bind(vem::data::TDataModule2* dataModule)
{
    // Only the pointer is kept; the dialog does not delete the data module.
    m_data = dataModule;
}

void TForm125::FormShow()
{
    // Clearing all five first means a key missing from the store leaves its edit empty rather than
    // showing an earlier showing's text, and the password always starts empty.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    // Ticked on every showing, so the settings are remembered unless the user unticks it each
    // time.
    CheckBox1->setChecked(true);
    vem::local::LocalStore& store = *m_data->TdbDatabase1;
    store.open();
    const QList<QLineEdit*> edits = settingEdits();
    // configValue yields an optional: a key absent from the store leaves its edit as cleared.
    for (qsizetype i = 0; i < settingKeys().size(); ++i)
        if (const auto value = store.configValue(settingKeys()[i]))
            edits[i]->setText(*value);
    store.close();
}

// Examples: " 3306" gives 3306 and "+80" gives 80; "3306 " and "33a" fail the pattern, and
// "99999999999" matches it but overflows int, so toInt clears ok. Each failure throws with the
// text as typed.
int TForm125::portNumber() const
{
    // As the run-time library converts: leading blanks, a sign, digits, nothing after.
    static const QRegularExpression whole(QStringLiteral("^ *[+-]?[0-9]+$"));
    const QString text = Edit2->text();
    bool ok = whole.match(text).hasMatch();
    // The pattern allows leading blanks, which toInt would reject, so they are trimmed first.
    const int port = ok ? text.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return port;
}

// An empty database means the server alone. portNumber runs before setSettings, so a bad port
// throws with the connection's settings untouched.
void TForm125::connectTo(const QString& database)
{
    vem::db::ConnectionSettings settings;
    settings.host = Edit1->text();
    settings.port = portNumber();
    settings.user = Edit4->text();
    settings.password = Edit5->text();
    settings.database = database;
    m_data->UniConnection1->setSettings(settings);
}

// Each refusal or failure returns with the dialog still open, so the user can correct and retry;
// only the last step accepts.
void TForm125::BitBtn1Click()
{
    // 1. Required fields, in order; blanks count as filled in.
    const struct {
        QLineEdit* edit;
        const char* notice;
    } required[] = {
        {Edit1, "Szerver azonosító nincs megadva !"},     {Edit2, "Port azonosító nincs megadva !"},
        {Edit3, "Adatbázis név nincs megadva !"},         {Edit4, "Felhasználó név nincs megadva !"},
        {Edit5, "Jelszó nincs megadva !"},
    };
    // The first empty edit in the order server, port, database, user, password gets its notice and
    // nothing after it runs; a single blank passes.
    for (const auto& r : required) {
        if (r.edit->text().isEmpty()) {
            ShowWarningBox(QString::fromUtf8(r.notice), r.edit);
            return;
        }
    }
    // 2. Disconnect and set the server without a database; a port that is no number stops here.
    vem::db::Connection& connection = *m_data->UniConnection1;
    // Closed first so that the open in step 4 uses the server-only settings rather than an earlier
    // connection.
    connection.close();
    connectTo(QString());

    // 3. Remember the settings before the server is tried; never the password.
    if (CheckBox1->isChecked()) {
        vem::local::LocalStore& store = *m_data->TdbDatabase1;
        store.open();
        const QList<QLineEdit*> edits = settingEdits();
        for (qsizetype i = 0; i < settingKeys().size(); ++i)
            store.setConfigValue(settingKeys()[i], edits[i]->text());
        store.close();
    }

    // 4. The server.
    try {
        // The guard lives inside the try block, so the normal cursor returns whether open finishes
        // or throws.
        CursorGuard wait(CursorShape::SqlWait);
        if (!connection.isOpen())
            connection.open();
    } catch (const vem::db::DbError&) {
        ShowWarningBox(QStringLiteral("Nem lehet kapcsolódni a szerverhez !"));
        return;
    }
    // 5.-6. The database.
    if (!ensureDatabase())
        return;
    // 7. Reconnect to the database.
    try {
        // Reached only after ensureDatabase found or created the database named in Edit3.
        connection.close();
        connectTo(Edit3->text());
        CursorGuard wait(CursorShape::SqlWait);
        connection.open();
    } catch (const vem::db::DbError&) {
        ShowWarningBox(QStringLiteral("Nem lehet kapcsolódni az adatbázishoz !"));
        return;
    }
    // 8. The tables; 9. the reference data.
    if (!ensureTables())
        return;
    // Returns nothing: whatever the user answers to the import questions, the login is accepted.
    importReferenceData();
    // 10.
    accept();
}

// True when the database exists or was just created; false when the user declines or creation
// fails, which keeps the dialog open.
bool TForm125::ensureDatabase()
{
    vem::data::SqlQuery& query = m_data->UniQuery1;
    query.close();
    // The name goes in as a parameter here; CREATE DATABASE below names an identifier, which SQL
    // does not take as a parameter, hence quotedIdentifier there.
    query.SQL = QStringLiteral("select schema_name from information_schema.schemata where schema_name = ?");
    query.params = {Edit3->text()};
    {
        CursorGuard wait(CursorShape::SqlWait);
        query.open();
    }
    // Any row means the schema exists; the result is not read further.
    if (!query.isEmpty())
        return true;
    if (!AskYesNoBox(QStringLiteral("Adatbázis nem létezik, létrehozzuk most ?")))
        return false;
    vem::data::SqlStatement& sql = m_data->UniSQL1;
    sql.clear();
    // For a database named stock the three lines give CREATE DATABASE `stock`, then the latin2
    // character set and the Hungarian collation.
    sql.SQL << QStringLiteral("CREATE DATABASE ") + quotedIdentifier(Edit3->text()) << QStringLiteral("CHARACTER SET = latin2")
            << QStringLiteral("COLLATE = latin2_hungarian_ci");
    try {
        CursorGuard wait(CursorShape::SqlWait);
        sql.execute();
    } catch (const vem::db::DbError&) {
        ShowWarningBox(QStringLiteral("Adatbázis nem hozható létre !"));
        return false;
    }
    ShowWarningBox(QStringLiteral("Adatbázis létre hozva !"));
    return true;
}

// Tables are checked in schemaTables order; declining any one returns false and leaves the tables
// already created in place.
bool TForm125::ensureTables()
{
    vem::data::SqlQuery& query = m_data->UniQuery1;
    for (const vem::data::TableDef& def : vem::data::schemaTables()) {
        query.close();
        query.SQL = QStringLiteral("SELECT * FROM information_schema.tables WHERE table_schema = ? and table_name = ?");
        // table_schema is matched against Edit3, the database the connection was just reopened on.
        query.params = {Edit3->text(), def.name};
        {
            CursorGuard wait(CursorShape::SqlWait);
            query.open();
        }
        if (!query.isEmpty())
            continue;
        // The question names the table by def.number, not by def.name.
        if (!AskYesNoBox(QStringLiteral("%1. Adattábla nem létezik, létrehozzuk most ?").arg(def.number)))
            return false;
        vem::data::SqlStatement& sql = m_data->UniSQL1;
        sql.clear();
        sql.SQL = def.creationLines;
        // Only the first creation line is prefixed, so it must continue straight after the quoted
        // database name.
        sql.SQL[0] = QStringLiteral("CREATE TABLE ") + quotedIdentifier(Edit3->text()) + sql.SQL[0];
        CursorGuard wait(CursorShape::SqlWait);
        sql.execute(); // a failure reaches the exception handler and stops the login
    }
    // Called after the loop whether or not any table was created, and only when every table
    // exists.
    m_data->UniConnection1->forgetColumns();
    return true;
}

// Each of the three server tables is opened, filled from the local store only when empty and the
// user agrees, then closed.
void TForm125::importReferenceData()
{
    using vem::local::ReferenceTable;
    const struct {
        ReferenceTable local;
        vem::db::Table* server;
        const char* question;
    } imports[] = {
        {ReferenceTable::Settlements, m_data->tbl_T_Irsz,
         "Üres a Település adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"},
        {ReferenceTable::Countries, m_data->tbl_T_Orsz,
         "Üres az Ország adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"},
        {ReferenceTable::NameDays, m_data->tbl_Nevnap,
         "Üres a Névnap adattábéa ! Importájuk most az adatokat (hoszabb időt is igénybe vehet) ?"},
    };
    for (const auto& import : imports) {
        vem::db::Table& table = *import.server;
        table.open();
        // The question is asked only for an empty table, since && skips AskYesNoBox otherwise.
        if (table.isEmpty() && AskYesNoBox(QString::fromUtf8(import.question))) {
            CursorGuard wait(CursorShape::SqlWait);
            vem::local::LocalStore& store = *m_data->TdbDatabase1;
            store.open();
            const QStringList columns = vem::local::referenceTableInfo(import.local).columns;
            // Values are matched to columns by position: value i of a local row goes to column i
            // of referenceTableInfo; each row is inserted and posted on its own.
            for (const QStringList& row : store.referenceRows(import.local)) {
                table.insert();
                for (qsizetype i = 0; i < columns.size(); ++i)
                    table.setValue(columns[i], row[i]);
                table.post();
            }
            store.close();
        }
        table.close();
    }
}

void TForm125::BitBtn2Click()
{
    // reject reaches done with Rejected, which marks the application as ending.
    reject();
}

// Every way out of the QDialog ends here, so accept clears m_ended and any other result sets it.
void TForm125::done(int result)
{
    // Only a completed login goes on; every other way out of the dialog ends the application.
    m_ended = result != QDialog::Accepted;
    FormDialog::done(result);
}

} // namespace vem::app
