// TForm47: the export of one warehouse's movements, in the order chosen, on the export dialog
// base; its upper group counts the product table.
#pragma once

#include "export/export_dialog.h"

#include <QString>
#include <optional>

class QComboBox;
class QLabel;

namespace vem::exports {

//! The index field list of a movement export order typed or picked, blanks around it ignored:
//! "Bizonylat szám" BIZ, "Termék név + Tétel szám" MEGN;TTSZ, "Tétel szám" TTSZ; none for
//! any other text.
std::optional<QString> movementExportOrderOf(const QString& text);

class TForm47 : public ExportDialog {
    Q_OBJECT
public:
    explicit TForm47(QWidget* parent = nullptr);

    //! "Indul": the warehouse named in ComboBox2 and the order in ComboBox1, both checked before
    //! anything is touched; the slot's movement table written in that order, and its earlier
    //! order put back however the export ends.
    void BitBtn2Click() override;
    void WriteMovementsCsv() { writeRows(m_rows, true); }
    void WriteMovementsText() { writeRows(m_rows, false); }

    QGroupBox* GroupBox4; // Vemsor és rendezettség
    QLabel* Label13;
    QComboBox* ComboBox2; // warehouse names
    QLabel* Label14;
    QComboBox* ComboBox1; // order

protected:
    void reset() override;
    void runCsvWriter() override { WriteMovementsCsv(); }
    void runTextWriter() override { WriteMovementsText(); }

private:
    //! The movement table of the export under way.
    vem::db::Table* m_rows = nullptr;
};

} // namespace vem::exports
