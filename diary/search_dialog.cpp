// TForm111: finding a diary entry by its text.
#include "diary/search_dialog.h"

#include "data/module/data_module.h"
#include "diary/diary_controls.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vem::diary {

namespace {
// The grid takes 600 - 24 = 576 by 400 - 100 = 300 pixels of this size, and the buttons sit at top
// 356.
constexpr QSize searchSize(600, 400);
} // namespace

TForm111::TForm111(QWidget* parent) : FormDialog(parent)
{
    buildUi();
}

void TForm111::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    using vem::forms::place;
    setObjectName(QStringLiteral("Form111"));
    setWindowTitle(QStringLiteral("Naplóbejegyzés keresés (szöveg szerint):"));
    // Unlike the entry dialogs and the view, this dialog has a minimise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(searchSize);

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Szöveg:"), QRect(12, 15, 50, 17));
    Edit1 = place<QLineEdit>(this, QStringLiteral("Edit1"), QRect(66, 12, 380, 22));
    // The typed text is held to the same length limit the entry dialogs put on an entry's text.
    Edit1->setMaxLength(entryTextLength);
    vem::forms::setHint(Edit1, QStringLiteral("Keresendő szöveg megadása !"));
    DBNavigator1 = place<vem::forms::DbNavigator>(this, QStringLiteral("DBNavigator1"), QRect(searchSize.width() - 44, 9, 32, 28));
    // Refresh is the navigator's only button; moving is done in the grid or by the search.
    DBNavigator1->setVisibleButtons({vem::forms::DbNavigator::Action::Refresh});

    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(12, 44, searchSize.width() - 24, searchSize.height() - 100));
    const Qt::Alignment centred = Qt::AlignHCenter;
    // The column widths add up to 520 of the grid's 576 pixels.
    DBGrid1->setColumns({
        {QStringLiteral("SZOV"), QStringLiteral("Szöveg"), 330, Qt::AlignLeft, Qt::AlignLeft, vem::forms::tooltipBackground()},
        {QStringLiteral("DAT"), QStringLiteral("Dátum"), 80, centred, centred},
        {QStringLiteral("TIME"), QStringLiteral("Időpont"), 60, centred, centred},
        {QStringLiteral("OK"), QStringLiteral("OK"), 50, centred, centred},
    });
    // The grid only selects rows; nothing is edited in it.
    DBGrid1->setReadOnly(true);
    DBGrid1->setShowGrid(true);
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla klikk: Kiválasztott naplóbejegyzés adatainak megtekintése | Dupla "
                                                "klikk: Kiválasztott naplóbejegyzés adatainak megtekintése !"));

    const int buttonTop = searchSize.height() - 44;
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Megtekint"), QRect(12, buttonTop, 104, 30),
                        QStringLiteral("Kiválasztott naplóbejegyzés adatainak megtekintése !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                        QRect(searchSize.width() - 116, buttonTop, 104, 30), QStringLiteral("Befejezés !"));

    setTabOrder(Edit1, DBGrid1);
    setTabOrder(DBGrid1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::focusNextOnEnter(Edit1);
    vem::forms::noAutoDefaultButtons(this);

    // Every text change, including the clearing in FormShow, runs the search again.
    connect(Edit1, &QLineEdit::textChanged, this, vem::ui::guard(Edit1, [this] { Edit1Change(); }));
    // A double click in the grid does what Megtekint does.
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm111::bind()
{
    vem::data::TDataModule2& module = diaryModule(QStringLiteral("Form111"));
    m_diary = module.tbl_HInaplo;
    auto* source = module.dataSource(QStringLiteral("dsr_HInaplo"));
    // The grid and the navigator share one data source, so both follow the table's current row.
    DBGrid1->setDataSource(source);
    DBNavigator1->setDataSource(source);
}

vem::db::Table& TForm111::diary() const
{
    if (!m_diary)
        throw vem::db::UsageError(QStringLiteral("Form111: the data module is not bound"));
    return *m_diary;
}

void TForm111::FormShow()
{
    vem::db::Table& t = diary();
    // Arming comes before the view changes, so the view saved is the one the diary had before this
    // dialog opened.
    m_views.arm({&t});
    // Order and flag in one step; the filter text stays as it was, to apply again afterwards.
    vem::db::TableView view = t.view();
    // Text order makes the first begins-with match also the first such row in the grid.
    view.indexFieldNames = QStringLiteral("SZOV");
    view.filtered = false;
    t.setView(view);
    Edit1->clear();
}

void TForm111::Edit1Change()
{
    // The search works on the table itself, in the SZOV order FormShow set, with the caption below
    // as its title.
    vem::forms::IncrementalSearch(diary(), QStringLiteral("SZOV"), Edit1->text(), vem::forms::SearchMode::BeginsWith,
                                  Qt::CaseSensitive, QStringLiteral("Határidő napló keresés:"));
}

void TForm111::BitBtn2Click()
{
    openDiaryForm(QStringLiteral("Form112"));
}

} // namespace vem::diary
