// A data-aware picture field.
#include "platform/forms/db_image.h"

#include "platform/db/table.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace vem::forms {

DbImage::DbImage(QWidget* parent)
    : QFrame(parent), m_link(this), m_menu(new QMenu(this))
{
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_center = m_menu->addAction(QStringLiteral("Igazítás középre"));
    m_center->setObjectName(QStringLiteral("Igaztskzpre1"));
    m_center->setStatusTip(QStringLiteral("Fotó igazítása a mező közepére !"));
    m_center->setCheckable(true);
    m_center->setChecked(true);
    m_stretch = m_menu->addAction(QStringLiteral("Kitöltés"));
    m_stretch->setObjectName(QStringLiteral("Kitlts1"));
    m_stretch->setStatusTip(QStringLiteral("Fotó kitöltése az egész mezőre !"));
    m_stretch->setCheckable(true);
    // Toggling either mode only repaints; pictureRect() reads both checked states at paint time,
    // so nothing else needs updating.
    connect(m_center, &QAction::toggled, this, qOverload<>(&QWidget::update));
    connect(m_stretch, &QAction::toggled, this, qOverload<>(&QWidget::update));

    // The link calls read whenever the field is to be shown again; bound, the picture then comes
    // from the field and m_ownBytes is not used.
    m_link.read = [this] { showField(); };
}

bool DbImage::isCentered() const
{
    return m_center->isChecked();
}

void DbImage::setCentered(bool on)
{
    m_center->setChecked(on);
}

bool DbImage::isStretched() const
{
    return m_stretch->isChecked();
}

void DbImage::setStretched(bool on)
{
    m_stretch->setChecked(on);
}

QByteArray DbImage::pictureBytes() const
{
    // Bound means a data source and a non-empty field name; a null column then answers empty bytes
    // and never falls back to the control's own bytes.
    if (m_link.dataSource() && !m_link.fieldName().isEmpty())
        return m_link.column() ? m_link.table()->blob(m_link.fieldName()) : QByteArray();
    return m_ownBytes;
}

bool DbImage::setPictureBytes(const QByteArray& bytes)
{
    if (!m_link.dataSource() || m_link.fieldName().isEmpty()) {
        m_ownBytes = bytes;
        showBytes(bytes);
        return true;
    }
    // A refused edit returns false before anything is written, so the field and the picture shown
    // stay as they were.
    if (!m_link.startEdit())
        return false;
    // Empty input goes in as a default-constructed, null QByteArray rather than the caller's empty
    // one.
    m_link.table()->setBlob(m_link.fieldName(), bytes.isEmpty() ? QByteArray() : bytes);
    return true;
}

void DbImage::showField()
{
    // Unbound, the link has no field to show, so the control's own picture stays on screen.
    if (!m_link.dataSource() || m_link.fieldName().isEmpty())
        return;
    showBytes(m_link.column() ? m_link.table()->blob(m_link.fieldName()) : QByteArray());
}

void DbImage::showBytes(const QByteArray& bytes)
{
    // The format is told by the bytes themselves (BM..., FF D8 ...).
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    update();
}

QRect DbImage::pictureRect() const
{
    const QRect area = contentsRect();
    // With no decoded picture, the empty rectangle is returned whatever the modes say.
    if (m_image.isNull())
        return {};
    if (isStretched())
        return area;
    QRect r(area.topLeft(), m_image.size());
    if (isCentered())
        r.moveCenter(area.center());
    return r;
}

void DbImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    // The clip keeps a picture larger than the field, whether centred or drawn from the top left
    // corner, off the frame's border.
    painter.setClipRect(contentsRect());
    painter.drawImage(pictureRect(), m_image);
}

void DbImage::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
    // Accepting the event keeps it from reaching the parent widget.
    event->accept();
}

} // namespace vem::forms
