// An export file written whole or not at all.
#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace vem::exports {

//! Lines in Windows-1250 (a character it lacks becomes "?"), each ended by CR LF, no signature.
//! The file under the name replaces the one there only at commit(), once every line is written:
//! after any error, or without commit(), the earlier file stays as it was and no other file is
//! left. Only in a folder that takes no new file is a file the user may write written in place,
//! where an error can leave it cut short. Errors are thrown as std::runtime_error "path: the
//! system's error text".
class ExportFile {
public:
    //! Refuses a folder that does not exist and a file that cannot be written.
    explicit ExportFile(const QString& path);
    void writeLine(QStringView line);
    void commit();

private:
    [[noreturn]] void fail();
    QSaveFile m_file;
    QFile m_inPlace;  //!< open instead of m_file where no temporary file can be made
    QFileDevice* m_device = &m_file;
};

} // namespace vem::exports
