// An export file written whole or not at all.
#include "export/export_file.h"

#include "platform/text/codepages.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vem::exports {

ExportFile::ExportFile(const QString& path) : m_file(path)
{
    // The new file takes the old one's place by a rename, which a read-only file does not stop
    // where its folder is writable: the old file must be writable itself. Opened for appending,
    // it is left as it is.
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
            throw std::runtime_error(QStringLiteral("%1: %2").arg(path, existing.errorString()).toStdString());
    }
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
}

void ExportFile::writeLine(QStringView line)
{
    QByteArray bytes = vem::text::toWindows1250(line);
    bytes.append("\r\n", 2);
    if (m_file.write(bytes) != bytes.size())
        fail();
}

void ExportFile::commit()
{
    if (!m_file.commit())
        fail();
}

void ExportFile::fail()
{
    const QString text = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
    m_file.cancelWriting();
    throw std::runtime_error(text.toStdString());
}

} // namespace vem::exports
