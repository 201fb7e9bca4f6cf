// What the diary's dialogs do alike.
#include "diary/diary_controls.h"

#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QPalette>
#include <QPlainTextEdit>

namespace vem::diary {

// A missing module, or a module lacking either table, throws with the form's name. For example,
// Form110 gives "Form110 is bound once the data module exists".
vem::data::TDataModule2& diaryModule(const QString& form)
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module || !module->tbl_HInaplo || !module->tbl_Nevnap)
        throw vem::db::UsageError(form + QStringLiteral(" is bound once the data module exists"));
    return *module;
}

void tintBase(QWidget* widget, const QColor& color)
{
    // Both roles are set: Base colours inputs and Window colours panels, so one call serves both.
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
}

void setBothScrollBars(QPlainTextEdit* memo)
{
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString descriptionText(const QString& stored)
{
    // CR LF pairs are replaced first and lone CRs after. In the reverse order, "a\r\nb" would
    // become "a\n\nb", which is two breaks.
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void showDescription(QPlainTextEdit* memo, const QString& stored)
{
    memo->setPlainText(descriptionText(stored));
}

void openDiaryForm(const QString& objectName)
{
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName)))
        vem::ui::showModal(dialog);
}

// Any exception is caught, and an edit or insert still open is cancelled. The exception is then
// rethrown unchanged, so callers see the original error.
void writeEntry(vem::db::Table& table, const std::function<void()>& write)
{
    try {
        write();
    } catch (...) {
        if (table.state() != vem::db::TableState::Browse)
            table.cancel();
        throw;
    }
}

} // namespace vem::diary
