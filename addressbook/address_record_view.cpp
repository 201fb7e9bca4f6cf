// TForm119: the address record view.
#include "addressbook/address_record_view.h"

#include "platform/db/table.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell_open.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace vem::addressbook {

using Action = vem::forms::DbNavigator::Action;

namespace {
// The record view spells the last "Egyéb" caption without its second blank.
QList<vem::data::OverviewField> addressFields()
{
    // Starts from the partner overview's address fields; only the EC field's caption is replaced,
    // and everything else passes through unchanged.
    QList<vem::data::OverviewField> fields = vem::data::partnerOverviewFields(vem::data::Partner::Addresses);
    for (vem::data::OverviewField& f : fields)
        if (f.column == u"EC")
            f.caption = QStringLiteral("Egyéb -C");
    return fields;
}

// A function-local static, built on the first call and shared by every TForm119. The report name
// and the print button's name tie this view to TQuickReport120 and to the SpeedButton2 member.
const vem::data::OverviewParams& addressParams()
{
    static const vem::data::OverviewParams p{QStringLiteral("Form119"),
                                             QStringLiteral(" Címtár megjelenítés:"),
                                             QStringLiteral("tbl_Cimtar"),
                                             QStringLiteral("dsr_Cimtar"),
                                             QStringLiteral("QuickReport120"),
                                             QStringLiteral("Nyomtatás|Adatok nyomtatása !"),
                                             {Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh},
                                             100,
                                             addressFields(),
                                             QStringLiteral("SpeedButton2")};
    return p;
}
} // namespace

// The base class has already built the print button and the field controls from addressParams(),
// so these members only fetch them by name. SpeedButton1 is not among them and is created in the
// body.
TForm119::TForm119(QWidget* parent)
    : RecordOverview(addressParams(), parent), SpeedButton2(printButton()), DBEdit9(control(QStringLiteral("EMAIL"))),
      DBEdit10(control(QStringLiteral("WWW")))
{
    SpeedButton1 = addSpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Szűrés|Címtár szűrése !"),
                                  QStyle::SP_FileDialogContentsView);
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    vem::forms::setHint(DBEdit9, QStringLiteral("E-mail küldése a megadott címre|Dupla click: E-mail küldése a megadott címre !"));
    vem::forms::setHint(DBEdit10,
                        QStringLiteral("Cím behívása Internet Explorerbe|Dupla click: Cím behívása Internet Explorerbe !"));
    // Double clicks on the two edits are caught through this form's eventFilter. The pointing-hand
    // cursor signals that the fields can be clicked.
    for (QWidget* field : {DBEdit9, DBEdit10}) {
        field->setCursor(Qt::PointingHandCursor);
        field->installEventFilter(this);
    }
}

void TForm119::SpeedButton1Click()
{
    openForm(QStringLiteral("Form124"));
}

// Does nothing before a table is bound. Otherwise it reads EMAIL from the table's current row,
// which is the row the view shows.
void TForm119::DBEdit9DblClick()
{
    if (table())
        vem::ui::openMailAddress(table()->asString(u"EMAIL"));
}

// Same as DBEdit9DblClick, but reads the WWW column of the current row.
void TForm119::DBEdit10DblClick()
{
    if (table())
        vem::ui::openWebAddress(table()->asString(u"WWW"));
}

// Only a left-button double click on DBEdit9 or DBEdit10 dispatches. The event still goes on to
// RecordOverview::eventFilter in every case, so the edits' own handling is not suppressed.
bool TForm119::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == DBEdit9 || watched == DBEdit10) && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == DBEdit9)
            vem::ui::runGuarded(DBEdit9, [this] { DBEdit9DblClick(); });
        else
            vem::ui::runGuarded(DBEdit10, [this] { DBEdit10DblClick(); });
    }
    return RecordOverview::eventFilter(watched, event);
}

// Fetches the registered TForm119 instance and throws std::logic_error if there is none. showModal
// returns only when the view is closed, so callers such as BitBtn2Click and DBGrid1DblClick wait
// for it.
void ShowAddressRecord()
{
    auto* view = vem::ui::form<TForm119>();
    if (!view)
        throw std::logic_error("no address record view");
    vem::ui::showModal(view);
}

} // namespace vem::addressbook
