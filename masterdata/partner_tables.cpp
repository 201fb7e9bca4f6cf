// The parameters of the manufacturer and supplier dialogs.
#include "masterdata/partner_tables.h"

#include "masterdata/tax_number_checks.h"

#include <algorithm>
#include <stdexcept>

namespace vem::masterdata {

using vem::data::StoredValue;
using Action = vem::forms::DbNavigator::Action;

namespace {

// The add dialog's input of a column; its caption and record control come from the shown
// columns (data/layout/partner_fields).
PartnerField text(const char* column, const char* addControl, int maxLength)
{
    PartnerField f;
    f.column = QString::fromLatin1(column);
    f.addControl = QString::fromLatin1(addControl);
    f.maxLength = maxLength;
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
PartnerField masked(const char* column, const char* addControl, const QString& mask, ValueCheck check,
                    const char* checkMessage)
{
    PartnerField f = ownDialog(ofKind(text(column, addControl, 0), FieldInput::Masked));
    f.mask = mask;
    f.check = std::move(check);
    f.checkMessage = QString::fromUtf8(checkMessage);
    return f;
}

// The inputs that manufacturers and suppliers share, from the postcode to the note.
QList<PartnerField> contactInputs()
{
    return {text("IRSZAM", "Edit4", 4),  text("TELEP", "Edit5", 38), text("UTCA", "Edit6", 20),
            text("HAZSZ", "Edit7", 10),  text("TEL", "Edit8", 18),   text("FAX", "Edit9", 18),
            text("EMAIL", "Edit10", 25), text("WWW", "Edit11", 35),  text("UINT", "Edit12", 25),
            text("EA", "Edit13", 20),    text("EB", "Edit14", 20),   text("EC", "Edit15", 20),
            ofKind(text("MEGJ", "Memo1", 0), FieldInput::Memo)};
}

// The shown columns of `partner` in their order, each with its input from `inputs`.
QList<PartnerField> withInputs(Partner partner, const QList<PartnerField>& inputs)
{
    QList<PartnerField> fields;
    for (const data::PartnerColumn& c : data::partnerColumns(partner)) {
        const QString column = QString::fromLatin1(c.column);
        const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const PartnerField& f) { return f.column == column; });
        if (input == inputs.end())
            throw std::logic_error("no add input for partner column " + column.toStdString());
        PartnerField f = *input;
        f.label = QString::fromUtf8(c.caption);
        f.recordControl = QString::fromLatin1(c.recordControl);
        fields.append(f);
    }
    if (fields.size() != inputs.size())
        throw std::logic_error("an add input without a shown partner column");
    return fields;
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
         withInputs(Partner::Manufacturers, QList<PartnerField>{
             ownDialog(text("GYART", "Edit1", 20)),
             ofKind(text("ORSZ", "DBLookupComboBox1", 0), FieldInput::Country),
             text("KCIM", "Edit3", 50),
         } + contactInputs()),
         {QStringLiteral("Gyártó nevének megadása kötelező !!!"),
          QStringLiteral("Már szerepel ilyen nevű gyártó az adatbázisban !!!"),
          QStringLiteral("Már szerepel ilyen nevű gyártó az adatállományban !!!"),
          QStringLiteral("Gyártó adatok keresése:"),
          QStringLiteral("Gyártó adat módosítás:"),
          QStringLiteral("Üres a gyártó adattábla !")}},
        {QStringLiteral("tbl_T_Szall"),
         QStringLiteral("dsr_T_Szall"),
         StoredValue::SupplierName,
         withInputs(Partner::Suppliers, QList<PartnerField>{
             ownDialog(text("SZALL", "Edit1", 20)),
             ofKind(text("ORSZ", "DBLookupComboBox1", 0), FieldInput::Country),
             masked("ADOSZ", "MaskEdit1", taxNumberEditMask, taxNumberToStore, "Hibás az adószám !!!"),
             text("EUADOSZ", "Edit2", 20),
             masked("BSZLA", "MaskEdit2", bankAccountEditMask, bankAccountToStore, "Hibás a bankszámla szám !!!"),
             text("KCIM", "Edit16", 50),
         } + contactInputs()),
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
