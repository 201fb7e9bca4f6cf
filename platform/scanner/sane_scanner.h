// The scanner through SANE: every SANE call runs on one thread of the adapter's own.
#pragma once

#include "platform/scanner/scanner.h"

#include <sane/sane.h>

#include <QList>
#include <QPair>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <functional>

namespace vem::scanner {

class SaneWorker;

//! Start is sane_init and the device list ("vendor model (name)"); a scan opens the device,
//! sets `mode` "Color" where the device offers it and then the options given by name, reads
//! every frame to its end and assembles them; every way out of a scan runs sane_cancel and
//! sane_close. Stop is sane_exit.
class SaneScanner : public Scanner {
    Q_OBJECT
public:
    using ReadFunction = std::function<SANE_Status(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*)>;
    using Options = QList<QPair<QByteArray, QVariant>>;

    explicit SaneScanner(QObject* parent = nullptr);
    ~SaneScanner() override;

    //! Options set by name after the mode, in order, on the next scans (tests).
    void setScanOptions(const Options& options);
    //! Stands in for sane_read on the next scans (tests wrap it to fail part-way).
    void setReadFunction(ReadFunction read);
    //! The pixel limit of a scan.
    void setMaxPixels(qint64 maxPixels);

    void startDevice() override;
    void scan(int index) override;
    void cancelScan() override;
    void stopDevice() override;

private:
    QThread m_thread;
    SaneWorker* m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_epoch{0};
};

} // namespace vem::scanner
