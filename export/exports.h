// The export dialogs of the master data: manufacturers (TForm43), suppliers (TForm44),
// warehouses (TForm45) and products (TForm46), each with its two writers.
#pragma once

#include "export/export_dialog.h"

namespace vem::exports {

// The two writers route the base class's hooks to named methods; both write writtenTable, which
// bind looks up from the table name given in its parameters.
class TForm43 : public ExportDialog {
    Q_OBJECT
public:
    explicit TForm43(QWidget* parent = nullptr);
    // Public, so each writer can also be called directly; it skips the file type check that
    // BitBtn2Click makes.
    void WriteManufacturersCsv() { writeRows(writtenTable(), true); }
    void WriteManufacturersText() { writeRows(writtenTable(), false); }

protected:
    // BitBtn2Click calls this hook when the type label reads csvType.
    void runCsvWriter() override { WriteManufacturersCsv(); }
    void runTextWriter() override { WriteManufacturersText(); }
};

// Built the same way as TForm43, over the supplier table and format.
class TForm44 : public ExportDialog {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent = nullptr);
    void WriteSuppliersCsv() { writeRows(writtenTable(), true); }
    void WriteSuppliersText() { writeRows(writtenTable(), false); }

protected:
    void runCsvWriter() override { WriteSuppliersCsv(); }
    void runTextWriter() override { WriteSuppliersText(); }
};

// Built the same way as TForm43, over the warehouse table and format.
class TForm45 : public ExportDialog {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);
    void WriteWarehousesCsv() { writeRows(writtenTable(), true); }
    void WriteWarehousesText() { writeRows(writtenTable(), false); }

protected:
    void runCsvWriter() override { WriteWarehousesCsv(); }
    void runTextWriter() override { WriteWarehousesText(); }
};

// Built the same way as TForm43, over the product table and format.
class TForm46 : public ExportDialog {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);
    void WriteProductsCsv() { writeRows(writtenTable(), true); }
    void WriteProductsText() { writeRows(writtenTable(), false); }

protected:
    void runCsvWriter() override { WriteProductsCsv(); }
    void runTextWriter() override { WriteProductsText(); }
};

} // namespace vem::exports
