// The dialog side of the saved table views: armed by the show handler, the views go back when
// the program hides the dialog, however it ends.
#pragma once

#include "platform/db/saved_views.h"

#include <QList>
#include <QObject>

class QWidget;

namespace vem::forms {

//! A dialog member that puts back the views of the tables it was armed with when the dialog is
//! hidden by the program: its buttons, the close box, done(), hide(). Minimising keeps them.
//! An error while putting back is routed with the dialog as sender, once every view is back.
class TableViewsGuard : public QObject {
    Q_OBJECT
public:
    explicit TableViewsGuard(QWidget* dialog);

    //! Saves the views of `tables` (null entries skipped); they go back in this order.
    void arm(const QList<vem::db::Table*>& tables);
    bool armed() const { return m_views.armed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_dialog;
    vem::db::SavedTableViews m_views;
};

} // namespace vem::forms
