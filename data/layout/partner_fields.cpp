// The fields of the manufacturer, supplier and address tables.
#include "data/layout/partner_fields.h"

namespace vem::data {

// Each partner table is a function-local static list built on the first call, so the returned
// reference stays valid for the rest of the program. Every entry holds the column, its caption and
// the record dialogs' control name.
const QList<PartnerColumn>& partnerColumns(Partner partner)
{
    // The country is a lookup combo, so the edits are numbered DBEdit1 to DBEdit14 around it, and
    // the memo closes the list.
    static const QList<PartnerColumn> manufacturers = {
        {"GYART", "Név", "DBEdit1"},
        {"ORSZ", "Ország", "DBLookupComboBox1"},
        {"KCIM", "Külföldi cím", "DBEdit2"},
        {"IRSZAM", "Ir. szám", "DBEdit3"},
        {"TELEP", "Település", "DBEdit4"},
        {"UTCA", "Utca", "DBEdit5"},
        {"HAZSZ", "Ház szám", "DBEdit6"},
        {"TEL", "Telefon", "DBEdit7"},
        {"FAX", "Fax", "DBEdit8"},
        {"EMAIL", "E-mail", "DBEdit9"},
        {"WWW", "Internet cím", "DBEdit10"},
        {"UINT", "Ügyintéző", "DBEdit11"},
        {"EA", "Egyéb - A", "DBEdit12"},
        {"EB", "Egyéb - B", "DBEdit13"},
        {"EC", "Egyéb - C", "DBEdit14"},
        {"MEGJ", "Megjegyzések /Leírások/", "DBMemo1"},
    };
    // The three tax and bank columns after the country push the later edits along. KCIM is DBEdit5
    // here but DBEdit2 for manufacturers, so a control name belongs to one table only and can't be
    // looked up by column across tables.
    static const QList<PartnerColumn> suppliers = {
        {"SZALL", "Név", "DBEdit1"},
        {"ORSZ", "Ország", "DBLookupComboBox1"},
        {"ADOSZ", "Adószám", "DBEdit2"},
        {"EUADOSZ", "EU - Adószám", "DBEdit3"},
        {"BSZLA", "Bankszámla szám", "DBEdit4"},
        {"KCIM", "Külföldi cím", "DBEdit5"},
        {"IRSZAM", "Ir. szám", "DBEdit6"},
        {"TELEP", "Település", "DBEdit7"},
        {"UTCA", "Utca", "DBEdit8"},
        {"HAZSZ", "Ház szám", "DBEdit9"},
        {"TEL", "Telefon", "DBEdit10"},
        {"FAX", "Fax", "DBEdit11"},
        {"EMAIL", "E-mail", "DBEdit12"},
        {"WWW", "Internet cím", "DBEdit13"},
        {"UINT", "Ügyintéző", "DBEdit14"},
        {"EA", "Egyéb - A", "DBEdit15"},
        {"EB", "Egyéb - B", "DBEdit16"},
        {"EC", "Egyéb - C", "DBEdit17"},
        {"MEGJ", "Megjegyzések /Leírások/", "DBMemo1"},
    };
    // The address's type is chosen from a list in the maintenance dialogs (DBLookupComboBox1);
    // the record view shows it in an edit, which the numbering of the others counts.
    static const QList<PartnerColumn> addresses = {
        {"NEV", "Név", "DBEdit1"},
        {"TIP", "Típus", "DBEdit2"},
        {"IRSZ", "Ir. szám", "DBEdit3"},
        {"TELEP", "Település", "DBEdit4"},
        {"UTCA", "Utca", "DBEdit5"},
        {"HAZSZ", "Ház szám", "DBEdit6"},
        {"TEL", "Telefon", "DBEdit7"},
        {"FAX", "Fax", "DBEdit8"},
        {"EMAIL", "E-mail", "DBEdit9"},
        {"WWW", "Internet", "DBEdit10"},
        {"EA", "Egyéb - A", "DBEdit11"},
        {"EB", "Egyéb - B", "DBEdit12"},
        {"EC", "Egyéb - C", "DBEdit13"},
        {"LEIRAS", "Leírás", "DBMemo1"},
    };
    // Addresses only breaks out of the switch. Any value matching no case also skips the switch,
    // so everything other than manufacturers and suppliers gets the address list. Its columns also
    // differ in spelling: "IRSZ" rather than "IRSZAM", and "LEIRAS" as the memo.
    switch (partner) {
    case Partner::Manufacturers: return manufacturers;
    case Partner::Suppliers: return suppliers;
    case Partner::Addresses: break;
    }
    return addresses;
}

} // namespace vem::data
