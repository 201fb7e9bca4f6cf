// An export file written whole or not at all.
#include "export/export_file.h"

#include "platform/text/codepages.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vem::exports {

ExportFile::ExportFile(const QString& path) : m_file(path), m_inPlace(path)
{
    // The new file takes the old one's place by a rename, which a read-only file does not stop
    // where its folder is writable: the old file must be writable itself. Opened for appending,
    // it is left as it is.
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        QFile existing(path);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
            throw std::runtime_error(QStringLiteral("%1: %2").arg(path, existing.errorString()).toStdString());
    }
    if (m_file.open(QIODevice::WriteOnly))
        return;
    // No temporary file beside it (a folder the user may not write): a file the user may write
    // is written in place.
    if (exists && m_inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_device = &m_inPlace;
        return;
    }
    fail();
}

void ExportFile::writeLine(QStringView line)
{
    QByteArray bytes = vem::text::toWindows1250(line);
    bytes.append("\r\n", 2);
    if (m_device->write(bytes) != bytes.size())
        fail();
}

void ExportFile::commit()
{
    if (m_device == &m_inPlace) {
        if (!m_inPlace.flush())
            fail();
        m_inPlace.close();
        return;
    }
    if (!m_file.commit())
        fail();
}

void ExportFile::fail()
{
    const QString text = QStringLiteral("%1: %2").arg(m_device->fileName(), m_device->errorString());
    if (m_device == &m_file)
        m_file.cancelWriting();
    throw std::runtime_error(text.toStdString());
}

} // namespace vem::exports
