// Showing dialogs modally through one function, so that tests can play the user's part.
#pragma once

#include <QDialog>
#include <functional>

namespace vem::ui {

using ModalRunner = std::function<int(QDialog* dialog)>;

//! Shows the dialog modally and returns its result when it closes. With a runner installed
//! (tests), the runner is called instead and its return value is the result.
int showModal(QDialog* dialog);
void setModalRunner(ModalRunner runner);
ModalRunner modalRunner();

} // namespace vem::ui
