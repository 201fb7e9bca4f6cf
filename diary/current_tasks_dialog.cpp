// TForm110: the open entries of one current-task view.
#include "diary/current_tasks_dialog.h"

#include "data/module/data_module.h"
#include "diary/diary_controls.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>

namespace vem::diary {

namespace {
// The fixed client size. The grid is 380 - 38 - 48 = 294 px tall, and the button sits at x 560 -
// 112 = 448, ending 8 px from the right edge.
constexpr QSize clientSize(560, 380);
}

// Only widgets are built here. The diary table arrives through bind().
TForm110::TForm110(QWidget* parent) : FormDialog(parent)
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    setObjectName(QStringLiteral("Form110"));
    setWindowTitle(QStringLiteral("Határidő napló szerinti aktuális feladatok:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);

    Label1 = addLabel(this, QStringLiteral("Label1"), QString(), QRect(8, 12, 330, 17));
    // The count label reads 0 until FormShow counts the rows.
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(342, 12, 60, 17));
    DBGrid1 = new forms::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 38, clientSize.width() - 16, clientSize.height() - 38 - 48);
    const Qt::Alignment centred = Qt::AlignHCenter;
    const QColor tint = forms::tooltipBackground();
    // The widths 80 + 60 + 390 = 530 fit the 544 px grid. The date and time columns carry the
    // tooltip tint.
    DBGrid1->setColumns({
        {QStringLiteral("DAT"), QStringLiteral("Dátum"), 80, centred, centred, tint},
        {QStringLiteral("TIME"), QStringLiteral("Időpont"), 60, centred, centred, tint},
        {QStringLiteral("SZOV"), QStringLiteral("Szöveg"), 390},
    });
    DBGrid1->setReadOnly(true);
    DBGrid1->setShowGrid(true);
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla klikk: Kiválasztott naplóbejegyzés adatainak megtekintése | Dupla "
                                                "klikk: Kiválasztott naplóbejegyzés adatainak megtekintése !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                        QRect(clientSize.width() - 112, clientSize.height() - 38, 104, 30), QStringLiteral("Befejezés !"));
    setTabOrder(DBGrid1, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);

    // Only a double click on the grid's viewport opens the entry view.
    connect(DBGrid1, &forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Only the diary table is kept here. diaryModule still requires both tables to exist.
void TForm110::bind()
{
    vem::data::TDataModule2& module = diaryModule(QStringLiteral("Form110"));
    m_diary = module.tbl_HInaplo;
    DBGrid1->setDataSource(module.dataSource(QStringLiteral("dsr_HInaplo")));
}

// The count is taken from the diary as the opener filtered it, and the filter is neither read nor
// changed. An unbound dialog throws here instead of showing anything.
void TForm110::FormShow()
{
    if (!m_diary)
        throw vem::db::UsageError(QStringLiteral("Form110: the data module is not bound"));
    vem::forms::showRowCount(*Label2, m_diary);
}

// Nothing happens when Form112 is not registered or is not a QDialog.
void TForm110::DBGrid1DblClick()
{
    if (auto* view = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form112"))))
        vem::ui::showModal(view);
}

} // namespace vem::diary
