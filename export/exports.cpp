// The export dialogs of the master data and what tells them apart.
#include "export/exports.h"

#include "export/memo_lines.h"

namespace vem::exports {

namespace {
// The master-data exports write and count the same table.
ExportParams masterDataExport(const char* objectName, const char16_t* caption, const char* table,
                              const RecordFormat& format)
{
    // Every dialog built this way counts the table it writes, wraps the memo at the master-data
    // column in a 201 px box, and has no group of its own, since extraGroupHeight stays 0.
    ExportParams p;
    p.objectName = QString::fromLatin1(objectName);
    p.caption = QString::fromUtf16(caption);
    p.tableObject = QString::fromLatin1(table);
    p.countedTable = p.tableObject;
    p.format = &format;
    p.memoColumn = masterDataMemoColumn;
    p.memoPixels = 201;
    return p;
}
} // namespace

// Only its parameters set it apart: the table, caption and record format. The four master-data
// dialogs share everything else.
TForm43::TForm43(QWidget* parent)
    : ExportDialog(masterDataExport("Form43", u" Gyártó adatok exportálása:", "tbl_T_Gyarto",
                                    manufacturerFormat()),
                   parent)
{
}

TForm44::TForm44(QWidget* parent)
    : ExportDialog(masterDataExport("Form44", u" Szállító adatok exportálása:", "tbl_T_Szall",
                                    supplierFormat()),
                   parent)
{
}

// Unlike TForm43 and TForm44, the caption starts with no blank.
TForm45::TForm45(QWidget* parent)
    : ExportDialog(masterDataExport("Form45", u"Vemsor adatok exportálása:", "tbl_Vemsor",
                                    warehouseFormat()),
                   parent)
{
}

TForm46::TForm46(QWidget* parent)
    : ExportDialog(masterDataExport("Form46", u"Termék adatok exportálása:", "tbl_T_Termek",
                                    productFormat()),
                   parent)
{
}

} // namespace vem::exports
