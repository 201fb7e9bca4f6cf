// The binding of a data-aware control to a field.
#include "platform/forms/field_link.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/forms/shown_tables.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace vem::forms {

namespace {
// Every live link, so that a post can first collect what the controls of its table hold.
QList<FieldLink*>& liveLinks()
{
    // A function-local static is constructed on first use, so links made at any time find the list
    // ready.
    static QList<FieldLink*> links;
    return links;
}
} // namespace

FieldLink::FieldLink(QWidget* control)
    : QObject(control), m_control(control)
{
    // Registration is paired with removal in the destructor; updateRecord and
    // focusHeldByPendingEdit scan only this list.
    liveLinks().append(this);
    // The filter watches Show and Hide to start or stop following the table.
    control->installEventFilter(this);
}

FieldLink::~FieldLink()
{
    liveLinks().removeOne(this);
    if (m_shown)
        ShownTables::hidden(m_shown);
}

void FieldLink::setDataSource(vem::db::DataSource* source)
{
    if (m_source == source)
        return;
    // Drops only this link's connections to the old source.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &vem::db::DataSource::tableChanged, this, &FieldLink::connectTable);
        connect(source, &vem::db::DataSource::enabledChanged, this, &FieldLink::reset);
    }
    // Runs also when the source becomes null: the old table is let go and read is called on an
    // inactive link, which shows nothing.
    connectTable();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    reset();
}

vem::db::Table* FieldLink::table() const
{
    return m_source ? m_source->table() : nullptr;
}

bool FieldLink::isActive() const
{
    const vem::db::Table* t = table();
    return m_source && m_source->isEnabled() && t && t->isOpen();
}

const vem::db::Column* FieldLink::column() const
{
    if (!isActive() || m_fieldName.isEmpty())
        return nullptr;
    const auto index = table()->columnIndex(m_fieldName);
    return index ? &table()->columns()[*index] : nullptr;
}

bool FieldLink::canModify() const
{
    return !m_readOnly && isActive() && (m_fieldName.isEmpty() || column());
}

bool FieldLink::isEditing() const
{
    const vem::db::Table* t = table();
    return t && (t->state() == vem::db::TableState::Edit || t->state() == vem::db::TableState::Insert);
}

bool FieldLink::startEdit()
{
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // edit() may return without error yet leave the table browsing after a "no" to the retry
    // question, so the state is checked afterwards.
    return vem::ui::runGuarded(m_control, [this] { table()->edit(); }) && isEditing();
}

void FieldLink::commit()
{
    if (!m_modified)
        return;
    // The edit ended elsewhere (posted or cancelled), so the typed value is dropped instead of
    // being written outside an edit.
    if (!isEditing()) {
        reset();
        return;
    }
    if (write)
        write();
    // Cleared only after write returns; if write throws, the link stays modified and the control
    // keeps its text.
    m_modified = false;
    refresh();
}

void FieldLink::reset()
{
    m_modified = false;
    refresh();
}

void FieldLink::refocus()
{
    m_control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_control))
        edit->selectAll();
}

void FieldLink::commitOnFocusOut(const QFocusEvent* event)
{
    // Focus going to another window or a popup leaves the value pending.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        commit();
    } catch (...) {
        refocus();
        vem::ui::handleException(m_control, std::current_exception());
    }
}

bool FieldLink::updateRecord(vem::db::DataSource* source)
{
    const vem::db::Table* target = source ? source->table() : nullptr;
    if (!target)
        return true;
    // Iterates a copy, so links created or destroyed during a commit do not disturb the loop.
    const QList<FieldLink*> links = liveLinks();
    for (FieldLink* link : links) {
        if (link->table() != target || !link->m_modified || !link->isEditing())
            continue;
        try {
            link->commit();
        } catch (...) {
            link->refocus();
            vem::ui::handleException(link->m_control, std::current_exception());
            // Stops at the first failure; later links keep their pending values.
            return false;
        }
    }
    return true;
}

bool FieldLink::focusHeldByPendingEdit()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    for (const FieldLink* link : std::as_const(liveLinks()))
        if (link->m_control == focus && link->m_modified && link->isEditing())
            return true;
    return false;
}

bool FieldLink::changesText(const QKeyEvent* event)
{
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::Delete, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : editing)
        if (event->matches(key))
            return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    // Ctrl or Meta with a letter is a command, not text (Ctrl+A selects); Ctrl+Alt is AltGr
    // on some keyboards and types.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::MetaModifier) || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)))
        return false;
    const QString text = event->text();
    // Every character must be printable: Shift+A yields "A" and counts, while Tab yields a control
    // character and does not.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool FieldLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        if (event->type() == QEvent::Show) {
            // The table sent signals while nobody listened: with 40 counted at let-go and 43 now,
            // the control reads again.
            const bool missed = !m_following && signalsSent() != m_signalsSeen;
            // Following starts before the read, so no signal is lost between the two.
            followTable();
            if (m_stale || missed)
                refresh();
        } else if (event->type() == QEvent::Hide && !event->spontaneous() && !m_modified) {
            // The controls of every dialog made at start-up are bound to the shared tables:
            // each signal of a busy table would visit them all, open or not. (A minimized
            // window's controls still count as shown, and follow.)
            unfollowTable();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldLink::connectTable()
{
    unfollowTable();
    // Remembered as m_table, so the later unfollow disconnects the same table even after the
    // source has switched to another.
    m_table = table();
    followTable();
    reset();
}

std::optional<quint64> FieldLink::signalsSent() const
{
    return m_table ? std::optional<quint64>(m_table->controlSignalCount()) : std::nullopt;
}

void FieldLink::followTable()
{
    if (m_following || !m_table || !m_control->isVisible())
        return;
    m_following = true;
    m_shown = m_table;
    ShownTables::shown(m_shown);
    // Connections are kept so that unfollowTable removes just these, leaving the source
    // connections in place.
    m_tableConnections << connect(m_table, &vem::db::Table::viewChanged, this, &FieldLink::tableEvent)
                       << connect(m_table, &vem::db::Table::currentChanged, this, &FieldLink::tableEvent)
                       << connect(m_table, &vem::db::Table::stateChanged, this, &FieldLink::tableEvent)
                       << connect(m_table, &QObject::destroyed, this, &FieldLink::reset);
    // rowsAdded goes straight to refresh, without tableEvent's clearing of a typed value.
    if (m_followsRowsAdded)
        m_tableConnections << connect(m_table, &vem::db::Table::rowsAdded, this, &FieldLink::refresh);
}

void FieldLink::unfollowTable()
{
    if (!m_following)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_tableConnections))
        disconnect(c);
    m_tableConnections.clear();
    m_following = false;
    if (m_shown)
        ShownTables::hidden(m_shown);
    m_shown = nullptr;
    // A table gone meanwhile counts none: shown, the control finds it missed that.
    m_signalsSeen = signalsSent();
}

void FieldLink::tableEvent()
{
    // A value the user typed stays in the control until the edit ends; then the field shows.
    if (!isEditing())
        m_modified = false;
    if (!m_modified)
        refresh();
    // A hidden control that kept following for its typed value lets go once the value is gone.
    if (!m_modified && !m_control->isVisible())
        unfollowTable();
}

void FieldLink::refresh()
{
    // A hidden control only marks itself stale, and the Show handler reads it.
    if (!m_control->isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    if (read)
        vem::ui::runGuarded(m_control, read);
}

} // namespace vem::forms
