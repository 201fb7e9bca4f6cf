// The parameters of the manufacturer dialogs.
#include "masterdata/partner_tables.h"

namespace vem::masterdata {

using Action = vem::forms::DbNavigator::Action;

namespace {

PartnerField text(const char* column, const char* label, const char* addControl, int maxLength, const char* recordControl)
{
    PartnerField f;
    f.column = QString::fromLatin1(column);
    f.label = QString::fromUtf8(label);
    f.addControl = QString::fromLatin1(addControl);
    f.maxLength = maxLength;
    f.recordControl = QString::fromLatin1(recordControl);
    return f;
}

PartnerField ofKind(PartnerField f, FieldInput input)
{
    f.input = input;
    return f;
}

PartnerField ownDialog(PartnerField f)
{
    f.ownDialog = true;
    return f;
}

const QList<Action> modifyButtons = {Action::First, Action::Prior, Action::Next, Action::Last,
                                     Action::Post,  Action::Cancel, Action::Refresh};
const QList<Action> deleteButtons = {Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete, Action::Refresh};

const PartnerRecordParams manufacturerModify{QStringLiteral("Form11"),
                                             QStringLiteral("Gyártó adatok módosítása:"),
                                             false,
                                             modifyButtons,
                                             {{QStringLiteral("SpeedButton1"), QStringLiteral("N"),
                                               QStringLiteral("Név módosítása|Gyártó nevének módosítása !"),
                                               QStringLiteral("GYART"), QStringLiteral("Form12")}},
                                             true};
const PartnerRecordParams manufacturerDelete{QStringLiteral("Form10"), QStringLiteral("Gyártó adatok törlése:"), true,
                                             deleteButtons, {}, false};
// The name takes 20 characters; 12 of them can be typed.
const PartnerValueParams manufacturerRename{QStringLiteral("Form12"), QStringLiteral("Gyártó nevének módosítása:"),
                                            QSize(360, 100), QStringLiteral("GYART"), QStringLiteral("Név"), 12, true};

} // namespace

const PartnerTable& partnerTable(Partner partner)
{
    static const PartnerTable tables[] = {
        {QStringLiteral("tbl_T_Gyarto"),
         QStringLiteral("dsr_T_Gyarto"),
         StoredValue::ManufacturerName,
         {
             ownDialog(text("GYART", "Név", "Edit1", 20, "DBEdit1")),
             ofKind(text("ORSZ", "Ország", "DBLookupComboBox1", 0, "DBLookupComboBox1"), FieldInput::Country),
             text("KCIM", "Külföldi cím", "Edit3", 50, "DBEdit2"),
             text("IRSZAM", "Ir. szám", "Edit4", 4, "DBEdit3"),
             text("TELEP", "Település", "Edit5", 38, "DBEdit4"),
             text("UTCA", "Utca", "Edit6", 20, "DBEdit5"),
             text("HAZSZ", "Ház szám", "Edit7", 10, "DBEdit6"),
             text("TEL", "Telefon", "Edit8", 18, "DBEdit7"),
             text("FAX", "Fax", "Edit9", 18, "DBEdit8"),
             text("EMAIL", "E-mail", "Edit10", 25, "DBEdit9"),
             text("WWW", "Internet cím", "Edit11", 35, "DBEdit10"),
             text("UINT", "Ügyintéző", "Edit12", 25, "DBEdit11"),
             text("EA", "Egyéb - A", "Edit13", 20, "DBEdit12"),
             text("EB", "Egyéb - B", "Edit14", 20, "DBEdit13"),
             text("EC", "Egyéb - C", "Edit15", 20, "DBEdit14"),
             ofKind(text("MEGJ", "Megjegyzések /Leírások/", "Memo1", 0, "DBMemo1"), FieldInput::Memo),
         },
         {QStringLiteral("Gyártó nevének megadása kötelező !!!"),
          QStringLiteral("Már szerepel ilyen nevű gyártó az adatbázisban !!!"),
          QStringLiteral("Már szerepel ilyen nevű gyártó az adatállományban !!!"),
          QStringLiteral("Gyártó adatok keresése:"),
          QStringLiteral("Gyártó adat módosítás:"),
          QStringLiteral("Üres a gyártó adattábla !")}},
    };
    return tables[int(partner)];
}

TForm9::TForm9(QWidget* parent)
    : PartnerAddDialog(masterdata::partnerTable(Partner::Manufacturers), QStringLiteral("Form9"), QStringLiteral("Gyártó adatok felvétele:"), parent)
{
}

TForm11::TForm11(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerModify, parent) {}

TForm10::TForm10(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerDelete, parent) {}

TForm12::TForm12(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerRename, parent) {}

} // namespace vem::masterdata
