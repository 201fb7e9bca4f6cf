// The demo dialog of the control tests.
#include "tests/forms/demo_dialog.h"

#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QBuffer>
#include <QFormLayout>
#include <QImage>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vem::test {

using vem::forms::DbNavigator;
using vem::forms::GridColumn;

// The rows cover the edge cases the controls must show. The "\\r\\n" in the C++ source reaches the
// SQL as \r\n, which the server reads as a line break inside Alma's MEGJ. Barack has a NULL MEGJ
// and Cékla an empty one, and Cékla's AKTIV is NULL. Ital has no items, so a count grouped over
// Cikk lists only Gyümölcs (2) and Zöldség (1).
bool createDemoTables(TestDatabase& db, QString* error)
{
    return execAll(
        db,
        {QStringLiteral("CREATE TABLE Cikk (MEGN CHAR(30) NULL, AKTK FLOAT NULL, DB INT NULL, AKTIV BOOLEAN NULL,"
                        " MEGJ TEXT NULL, FOTO LONGBLOB NULL, TIP CHAR(20) NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
         QStringLiteral("CREATE TABLE T_termtip (TIP CHAR(20) NULL, INDEX TIP (TIP)) ENGINE = InnoDB"),
         QStringLiteral("INSERT INTO Cikk (MEGN, AKTK, DB, AKTIV, MEGJ, TIP) VALUES"
                        " ('Alma', 1.5, 10, 1, 'Első sor\\r\\nMásodik sor', 'Gyümölcs'),"
                        " ('Barack', 2.25, 20, 0, NULL, 'Gyümölcs'),"
                        " ('Cékla', 0.1, 30, NULL, '', 'Zöldség')"),
         QStringLiteral("INSERT INTO T_termtip (TIP) VALUES ('Zöldség'), ('Gyümölcs'), ('Ital')")},
        error);
}

// The data sources start with no table; bind() gives them their tables later. Query1 must exist
// before buildUi(), which sets its filter.
DemoDialog::DemoDialog(QWidget* parent)
    : QDialog(parent)
{
    // Runs before any widget is built, so every control is created with the dialog font.
    vem::ui::applyDialogFont(); // as the application does before its first window
    setObjectName(QStringLiteral("Form900"));
    setWindowTitle(QStringLiteral("Adatkapcsolt vezérlők:"));
    dsr_Cikk = new vem::db::DataSource(nullptr, this);
    dsr_T_termtip = new vem::db::DataSource(nullptr, this);
    Query1 = new vem::forms::QueryModel(this);
    buildUi();
}

void DemoDialog::buildUi()
{
    // Returns the same pointer with its own type, so each result can be assigned to its typed
    // member.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    DBNavigator1 = named(new DbNavigator(this), "DBNavigator1");
    DBNavigator1->setFixedSize(240, 25);
    Label1 = named(new QLabel(QStringLiteral("Tárolt rekordok száma"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("0"), this), "Label2");
    DBEdit1 = named(new vem::forms::DbEdit(this), "DBEdit1");
    DBEdit2 = named(new vem::forms::DbEdit(this), "DBEdit2");
    DBEdit3 = named(new vem::forms::DbEdit(this), "DBEdit3");
    DBEdit4 = named(new vem::forms::DbEdit(this), "DBEdit4");
    // The read-only edit gets the tooltip background, so it looks different from the editable
    // edits.
    DBEdit4->setReadOnly(true);
    QPalette tinted = DBEdit4->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    DBEdit4->setPalette(tinted);
    DBLookupComboBox1 = named(new vem::forms::DbLookupComboBox(this), "DBLookupComboBox1");
    DBLookupComboBox2 = named(new vem::forms::DbLookupComboBox(this), "DBLookupComboBox2");
    DBCheckBox1 = named(new vem::forms::DbCheckBox(QStringLiteral("Aktív termék"), this), "DBCheckBox1");
    DBText1 = named(new vem::forms::DbText(this), "DBText1");
    DBMemo1 = named(new vem::forms::DbMemo(this), "DBMemo1");
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel3 = named(new QWidget(this), "Panel3");
    Panel3->setAutoFillBackground(true);
    QPalette white = Panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(white);
    // The image sits inside the white panel, so the white shows around a picture smaller than
    // 361x161.
    DBImage1 = named(new vem::forms::DbImage(Panel3), "DBImage1");
    DBImage1->setFixedSize(361, 161);
    DBGrid1 = named(new vem::forms::DbGrid(this), "DBGrid1");
    DBGrid2 = named(new vem::forms::DbGrid(this), "DBGrid2");
    RadioButton1 = named(new QRadioButton(QStringLiteral("Megnevezés"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Típus"), this), "RadioButton2");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    // The lengths match the table's columns: CHAR(30) for MEGN and CHAR(20) for TIP.
    Edit1->setMaxLength(30);
    Edit2->setMaxLength(20);

    auto* top = new QHBoxLayout;
    top->addWidget(DBNavigator1);
    top->addSpacing(16);
    top->addWidget(Label1);
    top->addWidget(Label2);
    top->addStretch();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Megnevezés"), DBEdit1);
    fields->addRow(QStringLiteral("Akt. készlet"), DBEdit2);
    fields->addRow(QStringLiteral("Darab"), DBEdit3);
    fields->addRow(QStringLiteral("Megnevezés (olvasható)"), DBEdit4);
    fields->addRow(QStringLiteral("Típus"), DBLookupComboBox1);
    fields->addRow(QStringLiteral("Típus (nem kötött)"), DBLookupComboBox2);
    fields->addRow(QString(), DBCheckBox1);
    fields->addRow(QStringLiteral("Kiválasztott"), DBText1);

    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DBImage1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Fotó"), this));
    right->addWidget(Panel3);
    right->addWidget(new QLabel(QStringLiteral("Leírás"), this));
    right->addWidget(DBMemo1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(fields, 1);
    middle->addSpacing(12);
    middle->addLayout(right);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    searchRow->addWidget(RadioButton1);
    searchRow->addWidget(Edit1, 1);
    searchRow->addSpacing(12);
    searchRow->addWidget(RadioButton2);
    searchRow->addWidget(Edit2, 1);

    auto* grids = new QHBoxLayout;
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(DBGrid2);
    DBGrid2->setFixedWidth(260);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(searchRow);
    layout->addLayout(grids, 1);
    setFixedSize(860, 620);

    // Each column gives the field, the title and the width, and for some an alignment pair.
    DBGrid1->setColumns({
        GridColumn{QStringLiteral("MEGN"), QStringLiteral("Megnevezés"), 200},
        GridColumn{QStringLiteral("AKTK"), QStringLiteral("Akt. készlet"), 90, Qt::AlignRight, Qt::AlignRight},
        GridColumn{QStringLiteral("DB"), QStringLiteral("Darab"), 60, Qt::AlignHCenter, Qt::AlignHCenter},
        GridColumn{QStringLiteral("AKTIV"), QStringLiteral("Aktív"), 60, Qt::AlignHCenter, Qt::AlignHCenter},
        GridColumn{QStringLiteral("TIP"), QStringLiteral("Típus"), 120},
    });
    // CTIP is the count alias of the query that FormShow() opens.
    DBGrid2->setColumns({
        GridColumn{QStringLiteral("TIP"), QStringLiteral("Típus"), 150},
        GridColumn{QStringLiteral("CTIP"), QStringLiteral("Tárolva"), 89, Qt::AlignHCenter, Qt::AlignHCenter},
    });
    DBGrid2->setToolTip(QStringLiteral("Dupla click: Típus az egészhez viszonyítva"));
    // The filter is set before FormShow() opens the query.
    Query1->setFilter(QStringLiteral("TIP <> '' and CTIP > 0"));

    // Each entry joins a radio button, its edit, the field searched and a DBGrid1 column: MEGN is
    // column 0 and TIP is column 4, as in setColumns above.
    search = new vem::forms::ColumnSearch({{RadioButton1, Edit1, QStringLiteral("MEGN"), 0}, {RadioButton2, Edit2, QStringLiteral("TIP"), 4}},
                                          QStringLiteral("Cikk keresés:"), this);
    // The search tints the searched column of DBGrid1 through this callback.
    search->setTintGridColumn([this](int column, const QColor& color) { DBGrid1->setColumnColor(column, color); });
    // Enter moves the focus through these controls in the listed order.
    vem::forms::focusNextOnEnter({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBLookupComboBox1, DBLookupComboBox2, DBCheckBox1});
    vem::forms::noAutoDefaultButtons(this);
}

// Must come before FormShow(), which reads m_items and m_connection.
void DemoDialog::bind(vem::db::Table* items, vem::db::Table* types, vem::db::Connection& connection)
{
    m_items = items;
    dsr_Cikk->setTable(items);
    dsr_T_termtip->setTable(types);
    DBNavigator1->setDataSource(dsr_Cikk);
    const struct {
        vem::forms::DbEdit* edit;
        const char* field;
    } edits[] = {{DBEdit1, "MEGN"}, {DBEdit2, "AKTK"}, {DBEdit3, "DB"}, {DBEdit4, "MEGN"}};
    for (const auto& e : edits) {
        e.edit->setDataSource(dsr_Cikk);
        e.edit->setFieldName(QString::fromLatin1(e.field));
    }
    // Both boxes list the types, but only the first is bound to Cikk's TIP.
    for (vem::forms::DbLookupComboBox* box : {DBLookupComboBox1, DBLookupComboBox2}) {
        box->setListSource(dsr_T_termtip);
        box->setKeyField(QStringLiteral("TIP"));
        box->setListField(QStringLiteral("TIP"));
    }
    DBLookupComboBox1->setDataSource(dsr_Cikk);
    DBLookupComboBox1->setFieldName(QStringLiteral("TIP"));
    DBCheckBox1->setDataSource(dsr_Cikk);
    DBCheckBox1->setFieldName(QStringLiteral("AKTIV"));
    DBText1->setDataSource(dsr_Cikk);
    DBText1->setFieldName(QStringLiteral("MEGN"));
    DBMemo1->setDataSource(dsr_Cikk);
    DBMemo1->setFieldName(QStringLiteral("MEGJ"));
    DBImage1->setDataSource(dsr_Cikk);
    DBImage1->setFieldName(QStringLiteral("FOTO"));
    DBGrid1->setDataSource(dsr_Cikk);
    DBGrid2->setQueryModel(Query1);
    search->setTable(items);

    // For Refresh, this refreshes the items and the count before the navigator's own action runs.
    // It returns true for every action, so nothing is stopped here.
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) {
        if (action == DbNavigator::Action::Refresh) {
            m_items->refresh();
            showCount();
        }
        return true;
    };
    // The count follows every post and delete, as the navigator test expects after Post and
    // Delete.
    connect(items, &vem::db::Table::afterPost, this, &DemoDialog::showCount);
    connect(items, &vem::db::Table::afterDelete, this, &DemoDialog::showCount);
    m_connection = &connection;
}

void DemoDialog::FormShow()
{
    showCount();
    Query1->open(*m_connection, QStringLiteral("SELECT TIP, COUNT(TIP) as CTIP\nFROM Cikk\nGROUP BY TIP"));
    search->selectSearchColumn(0);
}

// Needs bind() first, since it reads m_items.
void DemoDialog::showCount()
{
    Label2->setText(QString::number(m_items->recordCount()));
}

std::unique_ptr<vem::db::Table> openItems(Workstation& station)
{
    return station.table(QStringLiteral("Cikk"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
}

// The image is filled with one colour and written into memory in the given format. The bytes are
// what that format's writer produced.
QByteArray encodedImage(const QSize& size, const char* format, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The callback keeps the pointer. The std::function it points to must outlive the table's error
// handling.
void askToRetryEdits(vem::db::Table& table, std::function<void()>* whileAsking)
{
    table.onEditError = [whileAsking](vem::db::Table& t, const vem::db::DbError&) {
        // It runs once and is then cleared, so a second edit error asks without acting again.
        if (whileAsking && *whileAsking) {
            (*whileAsking)();
            *whileAsking = nullptr;
        }
        const bool yes = vem::ui::AskYesNoBox(retryEditQuestion);
        // The table is read again after the answer, so a retry works on current data.
        t.refresh();
        return yes ? vem::db::ErrorAction::Retry : vem::db::ErrorAction::Abandon;
    };
}

RecordedErrors::RecordedErrors()
{
    // Installs itself as the application's exception handler. A second live instance would replace
    // the first, and either destructor would then remove it.
    vem::ui::setExceptionHandler([this](QObject* sender, std::exception_ptr error) {
        senders << sender;
        texts << vem::ui::errorText(error);
    });
}

RecordedErrors::~RecordedErrors()
{
    // Removes the handler so it never calls into a destroyed object.
    vem::ui::setExceptionHandler({});
}

// Members are built in declaration order: items and types need station first. The dialog is
// declared last, so it is destroyed before the tables its controls are bound to.
DemoBench::DemoBench(TestDatabase& db)
    : station(db)
    , items(openItems(station))
    , types(station.table(QStringLiteral("T_termtip"), QStringLiteral("TIP"), QStringLiteral("TIP")))
{
    // Binding, then showing, then FormShow(): FormShow() needs the bound table and connection.
    dialog.bind(items.get(), types.get(), station.connection);
    dialog.show();
    // The window is activated so that VEM_DEMO's qWaitForWindowActive can succeed.
    dialog.activateWindow();
    dialog.FormShow();
}

} // namespace vem::test
