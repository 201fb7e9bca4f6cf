// What the manufacturer and supplier overviews share.
#include "overviews/partner_overview.h"

#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/shell_open.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace vem::overviews {

namespace {
// These warnings are shown when a click finds its address field empty or blank.
const QString noMailAddress = QStringLiteral("Nincs megadva az e-mail cím !");
const QString noWebAddress = QStringLiteral("Nincs megadva az internet cím !");

QString trimmedText(const QWidget* field)
{
    // Anything that is not a line edit, null included, gives an empty string. That case is then
    // treated as no address given.
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    return edit ? edit->text().trimmed() : QString();
}
} // namespace

// SpeedButton1 is simply the base's print button. The mail and web fields are found by their
// column names, after RecordOverview has created the controls.
PartnerOverview::PartnerOverview(const OverviewParams& params, const PartnerOverviewParams& partner, QWidget* parent)
    : RecordOverview(params, parent), SpeedButton1(printButton()), m_partner(partner), m_mailField(control(QStringLiteral("EMAIL"))),
      m_webField(control(QStringLiteral("WWW")))
{
    SpeedButton2 = addSpeedButton(QStringLiteral("SpeedButton2"), partner.filterHint, QStyle::SP_FileDialogContentsView);
    // The filter builder's button goes through vem::ui::guard, just as the field clicks go through
    // runGuarded.
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(SpeedButton2, [this] { SpeedButton2Click(); }));
    vem::forms::setHint(m_mailField, QStringLiteral("E-mail üzenet küldése a megadott címre !"));
    vem::forms::setHint(m_webField, QStringLiteral("Internet cím behívása böngésző programba !"));
    for (QWidget* field : {m_mailField, m_webField}) {
        field->setCursor(Qt::PointingHandCursor);
        // The filter is what turns a release on these read-only fields into a click, handled in
        // eventFilter.
        field->installEventFilter(this);
    }
}

void PartnerOverview::SpeedButton2Click()
{
    // The form opened is the partner's filter builder, for example Form104 for manufacturers.
    openForm(m_partner.filterForm);
}

void PartnerOverview::mailFieldClick()
{
    // Trimming makes an address of spaces only count as missing.
    const QString address = trimmedText(m_mailField);
    if (address.isEmpty())
        vem::ui::ShowWarningBox(noMailAddress);
    else
        vem::ui::openMailAddress(address);
}

void PartnerOverview::webFieldClick()
{
    const QString address = trimmedText(m_webField);
    if (address.isEmpty())
        vem::ui::ShowWarningBox(noWebAddress);
    else
        vem::ui::openWebAddress(address);
}

bool PartnerOverview::eventFilter(QObject* watched, QEvent* event)
{
    // A single click: the left button let go over the field it was pressed on. The second
    // release of a double click is not another click, or the address would open twice.
    if ((watched == m_mailField || watched == m_webField) && event->type() == QEvent::MouseButtonDblClick)
        m_doubleClickRelease = true;
    if ((watched == m_mailField || watched == m_webField) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Each release on these fields clears the flag. Only the one release right after a double
        // click is skipped, and the next single click works again.
        const bool secondOfDouble = std::exchange(m_doubleClickRelease, false);
        if (!secondOfDouble && mouse->button() == Qt::LeftButton
            && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            if (watched == m_mailField)
                vem::ui::runGuarded(watched, [this] { mailFieldClick(); });
            else
                vem::ui::runGuarded(watched, [this] { webFieldClick(); });
        }
    }
    // The event is always passed on, never consumed, so the fields and the base overview still see
    // every mouse event.
    return RecordOverview::eventFilter(watched, event);
}

} // namespace vem::overviews
