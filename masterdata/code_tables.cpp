// The parameters of the seven code-table dialogs.
#include "masterdata/code_tables.h"

namespace vem::masterdata {

using vem::forms::GridColumn;

namespace {

GridColumn column(const char* field, const char* title, int width)
{
    return {QString::fromLatin1(field), QString::fromUtf8(title), width};
}

GridColumn centred(const char* field, const char* title, int width)
{
    GridColumn c = column(field, title, width);
    c.alignment = c.titleAlignment = Qt::AlignCenter;
    return c;
}

// One code per row: a single column of 343 pixels, no search.
CodeTableParams singleColumn(const char* form, const char* caption, const char* suffix, GridColumn code)
{
    return {QString::fromLatin1(form),
            QString::fromUtf8(caption),
            QStringLiteral("tbl_") + QString::fromLatin1(suffix),
            QStringLiteral("dsr_") + QString::fromLatin1(suffix),
            {code},
            QSize(450, 360),
            std::nullopt};
}

// Types are not tested for uniqueness: one typed twice is stored twice. Its count is written at
// the opening and the refresh as every code table's is (and after each post and deletion by the
// data module), never left at 0 or at an earlier number.
CodeTableParams addressTypes()
{
    return singleColumn("Form117", "Címtár típusok karbantartása:", "T_Ctip", column("CIMTTIP", "Címtár típus", 343));
}

} // namespace

const CodeTableParams& codeTableParams(CodeTable table)
{
    static const CodeTableParams params[] = {
        singleColumn("Form3", "Ártípus törzs karbantartása:", "T_Artip", column("ARTIP", "Ártípus", 343)),
        singleColumn("Form4", "Termék típus törzs karbantartása:", "T_Termtip", column("TIP", "Termék típus", 343)),
        singleColumn("Form5", "Termék csoport törzs karbantartása:", "T_Termcs", column("TCS", "Termék csoport", 343)),
        singleColumn("Form6", "Vemsor típus törzs karbantartása:", "T_Rtip", column("RTIP", "Vemsor típus", 343)),
        {QStringLiteral("Form7"),
         QStringLiteral("Település törzs karbantartása:"),
         QStringLiteral("tbl_T_Irsz"),
         QStringLiteral("dsr_T_Irsz"),
         {centred("IRSZ", "Ir. sz.", 50), column("TELEP", "Település", 360), centred("TELK", "Tel. k.", 50)},
         QSize(500, 440),
         CodeTableSearch{QStringLiteral("Keresendő település"), 38, QStringLiteral("TELEP"), QStringLiteral("Település keresés:")}},
        {QStringLiteral("Form8"),
         QStringLiteral("Ország törzs karbantartása:"),
         QStringLiteral("tbl_T_Orsz"),
         QStringLiteral("dsr_T_Orsz"),
         {centred("JEL", "Orsz. jel", 65), column("MEGNEV", "Ország", 330), centred("KOD", "Orsz. kód", 65)},
         QSize(500, 440),
         CodeTableSearch{QStringLiteral("Keresendő ország"), 31, QStringLiteral("MEGNEV"), QStringLiteral("Ország keresés:")}},
        addressTypes(),
    };
    return params[int(table)];
}

TForm3::TForm3(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::PriceTypes), parent) {}
TForm4::TForm4(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::ProductTypes), parent) {}
TForm5::TForm5(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::ProductGroups), parent) {}
TForm6::TForm6(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::WarehouseTypes), parent) {}
TForm7::TForm7(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::Settlements), parent) {}
TForm8::TForm8(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::Countries), parent) {}
TForm117::TForm117(QWidget* parent) : CodeTableDialog(codeTableParams(CodeTable::AddressTypes), parent) {}

} // namespace vem::masterdata
