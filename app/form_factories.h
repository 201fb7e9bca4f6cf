// The dialogs and report layouts by class name, as the application creates them in the creation
// order.
#pragma once

#include <QObject>
#include <QString>

namespace vem::app {

//! A new instance of the class `className` ("TForm3"); std::logic_error for a class the
//! creation order does not know.
QObject* createForm(const QString& className);

} // namespace vem::app
