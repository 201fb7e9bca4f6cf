// The application on one workstation, for the benchmarks that drive its dialogs: its program
// directory a temporary one, its data module connected to the benchmark's server with every
// table open, a current warehouse chosen, and a message nobody expects kept for the caller to
// fail on.
#pragma once

#include "app/application.h"
#include "bench/common/bare_booking.h"
#include "bench/common/server_options.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace vem::data {
class TDataModule2;
}

namespace vem::bench {

class BenchWorkstation {
public:
    //! The messages of `answeredNo` are answered "Nem"; any other is kept (answered "OK").
    BenchWorkstation(const ServerOptions& server, const Warehouse& current, const QStringList& answeredNo = {});
    ~BenchWorkstation();
    BenchWorkstation(const BenchWorkstation&) = delete;
    BenchWorkstation& operator=(const BenchWorkstation&) = delete;

    vem::data::TDataModule2& data() { return *m_app.dataModule(); }
    //! The application: its main window, for the benchmarks that start from its commands.
    vem::app::VemsorApplication& app() { return m_app; }
    //! The first message not expected, "caption: text"; empty when none came.
    const QString& unexpected() const { return m_unexpected; }
    //! After a failure has been reported: the next message not expected is kept again.
    void forgetUnexpected() { m_unexpected.clear(); }

private:
    QTemporaryDir m_dir; // the program directory: the local store lives there
    struct InDirectory {
        explicit InDirectory(const QString& path) { QDir::setCurrent(path); }
    } m_cwd{m_dir.path()};
    vem::app::VemsorApplication m_app;
    QString m_unexpected;
};

} // namespace vem::bench
