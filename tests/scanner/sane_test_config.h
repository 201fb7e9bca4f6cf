// A SANE configuration of the test's own with the `test` backend. SANE reads the folder's name
// once per process, so one folder serves every case; each case writes its files again.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace vem::scanner::testing {

class SaneTestConfig {
public:
    SaneTestConfig()
    {
        // Without a trailing colon only this folder is read, never the system's.
        qputenv("SANE_CONFIG_DIR", m_dir.path().toLocal8Bit());
        write(true);
    }

    //! dll.conf naming `test` (or nothing), and test.conf with two devices, the backend's usual
    //! settings (a Gray 8-bit 80 x 100 mm picture at 50 dpi), then `extra` lines.
    void write(bool withTestBackend, const QByteArray& extra = {}) const
    {
        put("dll.conf", withTestBackend ? "test\n" : "");
        put("test.conf", QByteArray("number_of_devices 2\n"
        "mode Gray\n"
        "depth 8\n"
        "hand-scanner false\n"
        "three-pass false\n"
        "three-pass-order RGB\n"
        "resolution_min 1.0\n"
        "resolution_max 1200.0\n"
        "resolution_quant 1.0\n"
        "resolution 50.0\n"
        "test-picture \"Solid black\"\n"
        "invert-endianess false\n"
        "read-limit false\n"
        "read-limit-size 1\n"
        "read-delay false\n"
        "read-delay-duration 1000\n"
        "read-status-code \"Default\"\n"
        "fuzzy-parameters false\n"
        "ppl-loss 0\n"
        "non-blocking false\n"
        "select-fd false\n"
        "enable-test-options false\n"
        "geometry_min 0.0\n"
        "geometry_max 200.0\n"
        "geometry_quant 1.0\n"
        "tl_x 0.0\n"
        "tl_y 0.0\n"
        "br_x 80.0\n"
        "br_y 100.0\n") + extra);
    }

private:
    void put(const char* name, const QByteArray& text) const
    {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }

    QTemporaryDir m_dir;
};

} // namespace vem::scanner::testing
