// The parameters of the manufacturer and supplier dialogs.
#include "masterdata/partner_tables.h"

#include "masterdata/tax_number_checks.h"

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

// A value typed into a mask and checked: ownDialog, as only its own dialog changes it later.
PartnerField masked(const char* column, const char* label, const char* addControl, const char* recordControl,
                    const QString& mask, ValueCheck check, const char* checkMessage)
{
    PartnerField f = ownDialog(ofKind(text(column, label, addControl, 0, recordControl), FieldInput::Masked));
    f.mask = mask;
    f.check = std::move(check);
    f.checkMessage = QString::fromUtf8(checkMessage);
    return f;
}

// What a checked value stores: the edit's whole text, dashes included; an empty text for an
// empty mask, never its dashes.
std::optional<QString> taxNumberToStore(const QString& typed)
{
    switch (CheckTaxNumber(typed)) {
    case TaxNumberCheck::Empty: return QString();
    case TaxNumberCheck::Valid: return typed;
    case TaxNumberCheck::Invalid: break;
    }
    return std::nullopt;
}

std::optional<QString> bankAccountToStore(const QString& typed)
{
    switch (CheckBankAccount(typed)) {
    case BankAccountCheck::Empty: return QString();
    case BankAccountCheck::Valid16:
    case BankAccountCheck::Valid24: return typed;
    case BankAccountCheck::Invalid: break;
    }
    return std::nullopt;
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

const PartnerRecordParams supplierModify{
    QStringLiteral("Form15"),
    QStringLiteral("Szállító adatok módosítása:"),
    false,
    modifyButtons,
    {{QStringLiteral("SpeedButton1"), QStringLiteral("N"), QStringLiteral("Név módosítása|Szállító nevének módosítása !"),
      QStringLiteral("SZALL"), QStringLiteral("Form16")},
     {QStringLiteral("SpeedButton2"), QStringLiteral("A"), QStringLiteral("Adószám módosítása|Szállító adószámának módosítása !"),
      QStringLiteral("ADOSZ"), QStringLiteral("Form17")},
     {QStringLiteral("SpeedButton3"), QStringLiteral("B"),
      QStringLiteral("Bankszámla szám módosítása|Szállító bankszámla számának módosítása !"), QStringLiteral("BSZLA"),
      QStringLiteral("Form18")}},
    false};
const PartnerRecordParams supplierDelete{QStringLiteral("Form14"), QStringLiteral("Szállító adatok törlése:"), true,
                                         deleteButtons, {}, false};
const PartnerValueParams supplierRename{QStringLiteral("Form16"), QStringLiteral("Szállító nevének módosítása:"),
                                        QSize(360, 100), QStringLiteral("SZALL"), QStringLiteral("Név"), 0, true};
const PartnerValueParams supplierTaxNumber{QStringLiteral("Form17"), QStringLiteral("Szállító adószámának módosítása:"),
                                           QSize(360, 100), QStringLiteral("ADOSZ"), QString(), 0, false};
const PartnerValueParams supplierBankAccount{QStringLiteral("Form18"), QStringLiteral("Szállító bankszámla számának módosítása:"),
                                             QSize(360, 100), QStringLiteral("BSZLA"), QStringLiteral("Bankszámla szám"), 0, false};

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
        {QStringLiteral("tbl_T_Szall"),
         QStringLiteral("dsr_T_Szall"),
         StoredValue::SupplierName,
         {
             ownDialog(text("SZALL", "Név", "Edit1", 20, "DBEdit1")),
             ofKind(text("ORSZ", "Ország", "DBLookupComboBox1", 0, "DBLookupComboBox1"), FieldInput::Country),
             masked("ADOSZ", "Adószám", "MaskEdit1", "DBEdit2", taxNumberEditMask, taxNumberToStore, "Hibás az adószám !!!"),
             text("EUADOSZ", "EU - Adószám", "Edit2", 20, "DBEdit3"),
             masked("BSZLA", "Bankszámla szám", "MaskEdit2", "DBEdit4", bankAccountEditMask, bankAccountToStore,
                    "Hibás a bankszámla szám !!!"),
             text("KCIM", "Külföldi cím", "Edit16", 50, "DBEdit5"),
             text("IRSZAM", "Ir. szám", "Edit4", 4, "DBEdit6"),
             text("TELEP", "Település", "Edit5", 38, "DBEdit7"),
             text("UTCA", "Utca", "Edit6", 20, "DBEdit8"),
             text("HAZSZ", "Ház szám", "Edit7", 10, "DBEdit9"),
             text("TEL", "Telefon", "Edit8", 18, "DBEdit10"),
             text("FAX", "Fax", "Edit9", 18, "DBEdit11"),
             text("EMAIL", "E-mail", "Edit10", 25, "DBEdit12"),
             text("WWW", "Internet cím", "Edit11", 35, "DBEdit13"),
             text("UINT", "Ügyintéző", "Edit12", 25, "DBEdit14"),
             text("EA", "Egyéb - A", "Edit13", 20, "DBEdit15"),
             text("EB", "Egyéb - B", "Edit14", 20, "DBEdit16"),
             text("EC", "Egyéb - C", "Edit15", 20, "DBEdit17"),
             ofKind(text("MEGJ", "Megjegyzések /Leírások/", "Memo1", 0, "DBMemo1"), FieldInput::Memo),
         },
         {QStringLiteral("Szállító nevének megadása kötelező !!!"),
          QStringLiteral("Már szerepel ilyen nevű szállító az adatbázisban !!!"),
          QStringLiteral("Már szerepel ilyen nevű szállító az adatállományban !!!"),
          QStringLiteral("Szállító adatok keresése:"),
          QStringLiteral("Szállító adat módosítás:"),
          QStringLiteral("Üres a szállító adattábla !")}},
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

TForm13::TForm13(QWidget* parent)
    : PartnerAddDialog(masterdata::partnerTable(Partner::Suppliers), QStringLiteral("Form13"), QStringLiteral("Szállító adatok felvétele:"), parent)
{
}

TForm15::TForm15(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Suppliers), supplierModify, parent) {}

TForm14::TForm14(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Suppliers), supplierDelete, parent) {}

TForm16::TForm16(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierRename, parent) {}

TForm17::TForm17(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierTaxNumber, parent) {}

TForm18::TForm18(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierBankAccount, parent) {}

} // namespace vem::masterdata
