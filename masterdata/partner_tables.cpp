// The parameters of the manufacturer, supplier and address dialogs.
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

// A value chosen from the `listField` values of `listSource`; the add and record dialogs' list
// is `control`.
PartnerField pickList(const char* column, const char* control, const char* listSource, const char* listField)
{
    // Copying the add control into recordControl keeps it non-empty, so withInputs leaves it alone
    // and the add and record dialogs both use the same list control rather than the shown column's
    // edit. The length passed on is 0.
    PartnerField f = ofKind(text(column, control, 0), FieldInput::PickList);
    f.recordControl = f.addControl;
    f.listSource = QString::fromLatin1(listSource);
    f.listField = QString::fromLatin1(listField);
    return f;
}

// Manufacturers and suppliers share this ORSZ input; each call builds a fresh field that lists the
// MEGNEV values of dsr_T_Orsz.
PartnerField country()
{
    return pickList("ORSZ", "DBLookupComboBox1", "dsr_T_Orsz", "MEGNEV");
}

// Marks a field that only its own one-value dialog changes later: each table's name and the masked
// supplier values carry it.
PartnerField ownDialog(PartnerField f)
{
    f.ownDialog = true;
    return f;
}

// A value typed into a mask and checked: ownDialog, as only its own dialog changes it later.
PartnerField masked(const char* column, const char* addControl, const QString& mask, ValueCheck check,
                    const char* checkMessage)
{
    // The length stays 0 because the mask bounds the input; check decides what is stored, and
    // checkMessage is what the value dialog shows when check returns nothing.
    PartnerField f = ownDialog(ofKind(text(column, addControl, 0), FieldInput::Masked));
    f.mask = mask;
    f.check = std::move(check);
    f.checkMessage = QString::fromUtf8(checkMessage);
    return f;
}

// The inputs that manufacturers and suppliers share, from the postcode to the note.
QList<PartnerField> contactInputs()
{
    // Thirteen inputs, Edit4 to Edit15 and Memo1. Each table puts its own leading inputs before
    // them. Their order in this list does not matter, as withInputs orders the fields by the shown
    // columns.
    return {text("IRSZAM", "Edit4", 4),  text("TELEP", "Edit5", 38), text("UTCA", "Edit6", 20),
            text("HAZSZ", "Edit7", 10),  text("TEL", "Edit8", 18),   text("FAX", "Edit9", 18),
            text("EMAIL", "Edit10", 25), text("WWW", "Edit11", 35),  text("UINT", "Edit12", 25),
            text("EA", "Edit13", 20),    text("EB", "Edit14", 20),   text("EC", "Edit15", 20),
            ofKind(text("MEGJ", "Memo1", 0), FieldInput::Memo)};
}

// The shown columns of `partner` in their order, each with its input from `inputs`.
QList<PartnerField> withInputs(Partner partner, const QList<PartnerField>& inputs)
{
    // Example: for suppliers, the shown column ADOSZ picks the masked input of the same column and
    // takes the column's caption as its label.
    QList<PartnerField> fields;
    for (const data::PartnerColumn& c : data::partnerColumns(partner)) {
        const QString column = QString::fromLatin1(c.column);
        // Matching is by column name alone. A shown column that no input names fails here, on the
        // first call of partnerTable.
        const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const PartnerField& f) { return f.column == column; });
        if (input == inputs.end())
            throw std::logic_error("no add input for partner column " + column.toStdString());
        PartnerField f = *input;
        f.label = QString::fromUtf8(c.caption);
        // A pick list names its own control: the shown columns name the record view's edit.
        if (f.recordControl.isEmpty())
            f.recordControl = QString::fromLatin1(c.recordControl);
        fields.append(f);
    }
    // Every shown column found an input, so a size difference means inputs are left over; 15 shown
    // columns against 16 inputs throws. This holds only while the shown columns name each column
    // once.
    if (fields.size() != inputs.size())
        throw std::logic_error("an add input without a shown partner column");
    return fields;
}

// What a checked value stores: the edit's whole text, dashes included; an empty text for an
// empty mask, never its dashes.
std::optional<QString> taxNumberToStore(const QString& typed)
{
    // An untouched mask checks as Empty and stores an empty string, and a valid number is stored
    // as typed. An invalid one returns nothing, which the value dialog reports with the field's
    // checkMessage.
    switch (CheckTaxNumber(typed)) {
    case TaxNumberCheck::Empty: return QString();
    case TaxNumberCheck::Valid: return typed;
    case TaxNumberCheck::Invalid: break;
    }
    // Reached for Invalid, and for any value outside the three cases.
    return std::nullopt;
}

// Both valid results, Valid16 and Valid24, store the typed text unchanged; Empty and Invalid
// behave as for the tax number.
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

// Modify dialogs can move, post, cancel and refresh, but can neither insert nor delete. Delete
// dialogs get Delete in place of Post and Cancel.
const QList<Action> modifyButtons = {Action::First, Action::Prior, Action::Next, Action::Last,
                                     Action::Post,  Action::Cancel, Action::Refresh};
const QList<Action> deleteButtons = {Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete, Action::Refresh};

// The members follow PartnerRecordParams in order: name, caption, readOnly, navigator buttons,
// speed buttons and settlement lookups, with the labels map left empty. The one speed button opens
// Form12 on the GYART column.
const PartnerRecordParams manufacturerModify{QStringLiteral("Form11"),
                                             QStringLiteral("Gyártó adatok módosítása:"),
                                             false,
                                             modifyButtons,
                                             {{QStringLiteral("SpeedButton1"), QStringLiteral("N"),
                                               QStringLiteral("Név módosítása|Gyártó nevének módosítása !"),
                                               QStringLiteral("GYART"), QStringLiteral("Form12")}},
                                             true};
// Every control is read-only, with no speed buttons and no settlement lookups, so the navigator's
// Delete is the only action on the row.
const PartnerRecordParams manufacturerDelete{QStringLiteral("Form10"), QStringLiteral("Gyártó adatok törlése:"), true,
                                             deleteButtons, {}, false};
// The name takes 20 characters; 12 of them can be typed.
const PartnerValueParams manufacturerRename{QStringLiteral("Form12"), QStringLiteral("Gyártó nevének módosítása:"),
                                            QSize(360, 100), QStringLiteral("GYART"), QStringLiteral("Név"), 12, true};

// Three speed buttons, for the name, the tax number and the bank account, open Form16, Form17 and
// Form18. Unlike manufacturers and addresses, settlementLookups stays false here.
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
// A typing limit of 0 means limitTyping is not applied, so only the field's maxLength of 20 bounds
// the name. Enter moves the focus on.
const PartnerValueParams supplierRename{QStringLiteral("Form16"), QStringLiteral("Szállító nevének módosítása:"),
                                        QSize(360, 100), QStringLiteral("SZALL"), QStringLiteral("Név"), 0, true};
// The empty label puts the edit at the left margin. ADOSZ is a masked field, so the edit is a
// MaskEdit and taxNumberToStore decides what is stored; Enter does not move the focus.
const PartnerValueParams supplierTaxNumber{QStringLiteral("Form17"), QStringLiteral("Szállító adószámának módosítása:"),
                                           QSize(360, 100), QStringLiteral("ADOSZ"), QString(), 0, false};
const PartnerValueParams supplierBankAccount{QStringLiteral("Form18"), QStringLiteral("Szállító bankszámla számának módosítása:"),
                                             QSize(360, 100), QStringLiteral("BSZLA"), QStringLiteral("Bankszámla szám"), 0, false};

// Neither the manufacturer nor the supplier add dialog gets speed buttons; both reset with
// "Elvet".
const PartnerAddParams manufacturerAdd{QStringLiteral("Form9"), QStringLiteral("Gyártó adatok felvétele:"), QStringLiteral("Elvet"), {}};
const PartnerAddParams supplierAdd{QStringLiteral("Form13"), QStringLiteral("Szállító adatok felvétele:"), QStringLiteral("Elvet"), {}};

// "K" opens the address types whatever row is current, the add dialog's too.
const PartnerSpeedButton addressTypesButton{QStringLiteral("SpeedButton1"), QStringLiteral("K"),
                                            QStringLiteral("Karbantartás|Címtár típusok karbantartása !"), QStringLiteral("TIP"),
                                            QStringLiteral("Form117"), false};
// Copies the button and changes only its object name, so the address modify dialog can carry the
// "K" button as SpeedButton2 beside its own SpeedButton1.
PartnerSpeedButton renamed(PartnerSpeedButton b, const char* objectName)
{
    b.objectName = QString::fromLatin1(objectName);
    return b;
}

// The add dialog carries addressTypesButton under its own name, SpeedButton1, and resets with
// "Alaphelyzet".
const PartnerAddParams addressAdd{QStringLiteral("Form114"), QStringLiteral("Címtár adatok felvétele:"), QStringLiteral("Alaphelyzet"),
                                  {addressTypesButton}};
// Two speed buttons: SpeedButton1 renames through Form118, and SpeedButton2 is the renamed "K"
// button. Settlement lookups are on.
const PartnerRecordParams addressModify{QStringLiteral("Form115"),
                                        QStringLiteral("Címtár adatok módosítása:"),
                                        false,
                                        modifyButtons,
                                        {{QStringLiteral("SpeedButton1"), QStringLiteral("N"),
                                          QStringLiteral("Név módosítása|Név módosítása !"), QStringLiteral("NEV"),
                                          QStringLiteral("Form118")},
                                         renamed(addressTypesButton, "SpeedButton2")},
                                        true};
// Only this dialog sets labels: here the EC column shows "Egyéb -C" instead of the table's
// caption.
const PartnerRecordParams addressDelete{QStringLiteral("Form116"), QStringLiteral(" Címtár adatok törlése:"), true,
                                        deleteButtons, {}, false, {{QStringLiteral("EC"), QStringLiteral("Egyéb -C")}}};
// The new name is the one "Alaphelyzet" puts back.
const PartnerValueParams addressRename{QStringLiteral("Form118"), QStringLiteral(" Név módosítása:"), QSize(440, 100),
                                       QStringLiteral("NEV"), QStringLiteral("Név"), 0, true, QStringLiteral("Alaphelyzet"),
                                       QStringLiteral("Név módosítása a megadottra !"), QStringLiteral("Megadott név elvetése !"),
                                       true};

} // namespace

// The tables are built once, on the first call, in a function-local static. If withInputs throws
// during that build, the static stays uninitialised and the next call tries again.
const PartnerTable& partnerTable(Partner partner)
{
    // The entries follow the order manufacturers, suppliers, addresses, which the index below
    // relies on. Only the address entry fills two more text pairs and a trailing column, IRSZ; the
    // other two keep those members' defaults.
    static const PartnerTable tables[] = {
        {QStringLiteral("tbl_T_Gyarto"),
         QStringLiteral("dsr_T_Gyarto"),
         StoredValue::ManufacturerName,
         withInputs(Partner::Manufacturers, QList<PartnerField>{
             ownDialog(text("GYART", "Edit1", 20)),
             country(),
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
             country(),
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
        {QStringLiteral("tbl_Cimtar"),
         QStringLiteral("dsr_Cimtar"),
         StoredValue::AddressName,
         withInputs(Partner::Addresses, QList<PartnerField>{
             ownDialog(text("NEV", "Edit1", 40)),
             pickList("TIP", "DBLookupComboBox1", "dsr_T_Ctip", "CIMTTIP"),
             text("IRSZ", "Edit2", 4),
             text("TELEP", "Edit3", 40),
             text("UTCA", "Edit4", 25),
             text("HAZSZ", "Edit5", 10),
             text("TEL", "Edit6", 15),
             text("FAX", "Edit7", 15),
             text("EMAIL", "Edit8", 30),
             text("WWW", "Edit9", 40),
             text("EA", "Edit10", 20),
             text("EB", "Edit11", 20),
             text("EC", "Edit12", 20),
             ofKind(text("LEIRAS", "Memo1", 0), FieldInput::Memo),
         }),
         {QStringLiteral("Név megadása kötelező !!!"),
          QStringLiteral("Már szerepel ilyen nevű címtár adat az adatbázisban !!!"),
          QStringLiteral("Már szerepel ilyen nevű adat az adatbázisban !!!"),
          QStringLiteral("Címtár adatok keresése:"),
          QStringLiteral("Címtár adat módosítás:"),
          QStringLiteral("Üres a címtár adattábla !"),
          {QStringLiteral("Címtár adatok felvétele:"), QStringLiteral("Címtár adatok felvétele:")},
          {QStringLiteral("Tárolási hiba:"), QStringLiteral("Tárolási hiba:")}},
         QStringLiteral("IRSZ")},
    };
    // Precondition: partner converts to 0, 1 or 2, one of the three entries.
    return tables[int(partner)];
}

// Each constructor pairs one table with one parameter set. The record and value dialogs keep their
// params by reference, so these namespace-scope constants must outlive the dialogs, which they do
// as program-long objects.
TForm9::TForm9(QWidget* parent) : PartnerAddDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerAdd, parent) {}

TForm11::TForm11(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerModify, parent) {}

TForm10::TForm10(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerDelete, parent) {}

TForm12::TForm12(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Manufacturers), manufacturerRename, parent) {}

TForm13::TForm13(QWidget* parent) : PartnerAddDialog(masterdata::partnerTable(Partner::Suppliers), supplierAdd, parent) {}

TForm15::TForm15(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Suppliers), supplierModify, parent) {}

TForm14::TForm14(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Suppliers), supplierDelete, parent) {}

TForm16::TForm16(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierRename, parent) {}

// TForm17's field is ADOSZ, masked with taxNumberEditMask; a refused number leaves the row
// unchanged and shows "Hibás az adószám !!!".
TForm17::TForm17(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierTaxNumber, parent) {}

TForm18::TForm18(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Suppliers), supplierBankAccount, parent) {}

TForm114::TForm114(QWidget* parent) : PartnerAddDialog(masterdata::partnerTable(Partner::Addresses), addressAdd, parent) {}

TForm115::TForm115(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Addresses), addressModify, parent) {}

// This is the only delete dialog with a label override, taken from addressDelete.
TForm116::TForm116(QWidget* parent) : PartnerRecordDialog(masterdata::partnerTable(Partner::Addresses), addressDelete, parent) {}

// addressRename sets keepsStoredValue, so after a stored rename "Alaphelyzet" puts back the new
// name rather than the one first shown.
TForm118::TForm118(QWidget* parent) : PartnerValueDialog(masterdata::partnerTable(Partner::Addresses), addressRename, parent) {}

} // namespace vem::masterdata
