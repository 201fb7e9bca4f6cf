// The forms, report layouts and the data module in the order the application creates them.
#pragma once

#include <QStringList>

namespace vem::app {

//! Class names in creation order: "TForm1", ..., "TDataModule2", ..., "TForm125".
const QStringList& creationOrder();

//! The instance name of a class: "TForm30" -> "Form30", "TQuickReport31" -> "QuickReport31",
//! "TDataModule2" -> "DataModule2".
QString instanceName(const QString& className);

} // namespace vem::app
