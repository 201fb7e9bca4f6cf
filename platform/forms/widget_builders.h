// Placing named controls on a fixed-size dialog in one line each.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace vem::forms {

//! A child control of type T with its object name and geometry.
template <typename T>
T* place(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* w = new T(parent);
    w->setObjectName(objectName);
    w->setGeometry(geometry);
    return w;
}

QLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry);

//! A raised panel, as the dialogs' button bars and search bars stand.
QFrame* addRaisedPanel(QWidget* parent, const QString& objectName, const QRect& geometry);

//! A push button that no Enter passed on by an input presses, with its "short|long" hint when given.
QPushButton* addButton(QWidget* parent, const QString& objectName, const QString& caption, const QRect& geometry,
                       const QString& hint = {});

} // namespace vem::forms
