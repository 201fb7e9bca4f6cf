// Modal showing.
#include "platform/ui/modal.h"

namespace vem::ui {

namespace {
// Function-local static, built on first use and shared by the three functions below; it starts
// empty, so showModal falls back to exec until a runner is set.
ModalRunner& runner()
{
    static ModalRunner r;
    return r;
}
} // namespace

int showModal(QDialog* dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog->exec();
}

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

ModalRunner modalRunner()
{
    return runner();
}

} // namespace vem::ui
