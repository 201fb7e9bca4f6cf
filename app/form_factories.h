// The dialogs built so far, by class name: the application creates these and a placeholder for
// every other class of the creation order.
#pragma once

#include <QObject>
#include <QString>

namespace vem::app {

//! A new instance of the built class `className` ("TForm3"); null for a class not built yet.
QObject* createBuiltForm(const QString& className);

} // namespace vem::app
