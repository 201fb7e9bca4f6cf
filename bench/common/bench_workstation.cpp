// The application on one workstation, for the benchmarks that drive its dialogs.
#include "bench/common/bench_workstation.h"

#include "data/module/data_module.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"

namespace vem::bench {

// The current warehouse is chosen only after the presenter is in place, so any message it raises
// is answered and, if unexpected, kept.
BenchWorkstation::BenchWorkstation(const ServerOptions& server, const Warehouse& current, const QStringList& answeredNo)
{
    auto* data = m_app.dataModule();
    data->UniConnection1->setSettings({server.host, server.port, server.user, server.password, server.database});
    data->UniConnection1->open();
    data->openTables();
    // Each message not in answeredNo gets Ok, and only the first is kept until forgetUnexpected()
    // clears it.
    vem::ui::Messages::setPresenter([this, answeredNo](const vem::ui::Message& m) {
        if (answeredNo.contains(m.text))
            return vem::ui::Answer::No;
        if (m_unexpected.isEmpty())
            m_unexpected = m.caption + QStringLiteral(": ") + m.text;
        return vem::ui::Answer::Ok;
    });
    data->workstation().setCurrentWarehouse(QString(current.slot), current.name);
}

BenchWorkstation::~BenchWorkstation()
{
    // The presenter captures this, so it is removed before the object goes.
    vem::ui::Messages::setPresenter({});
}

} // namespace vem::bench
