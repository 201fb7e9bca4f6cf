// What the scanner dialog needs of a scanner: start, the device list, a scan, cancel, stop.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vem::scanner {

//! The text of a scan refused for its size.
inline constexpr char ScanTooLargeText[] = "A beolvasott kép túl nagy !!!";

//! How a scan ended: a picture (null when the device gave none), an error text, or cancelled.
struct ScanOutcome {
    QImage image;
    QString error;
    bool cancelled = false;
};

//! A scanner reached asynchronously; results arrive as signals in the owner's thread.
class Scanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    //! Starts the device layer and gathers the device list; deviceStarted follows.
    virtual void startDevice() = 0;
    //! Scans with the device at `index` of the list; scanProgress, then scanFinished follow.
    virtual void scan(int index) = 0;
    //! Asks a running scan to stop; its scanFinished reports it cancelled.
    virtual void cancelScan() = 0;
    //! Cancels a running scan, waits for it and closes the device layer. No signal of an earlier
    //! request arrives afterwards.
    virtual void stopDevice() = 0;

signals:
    //! `ok` false when the device layer cannot be used; `devices` in the layer's order.
    void deviceStarted(bool ok, const QStringList& devices);
    //! Percent of the announced bytes read, or -1 while the size is unknown.
    void scanProgress(int percent);
    void scanFinished(const vem::scanner::ScanOutcome& outcome);
};

} // namespace vem::scanner

Q_DECLARE_METATYPE(vem::scanner::ScanOutcome)
