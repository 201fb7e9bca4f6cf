// The filter builders' field captions.
#include "overviews/filter_fields.h"

namespace vem::overviews {

// The captions are the builders' own, written as they show them ("Angol mgnevezés", "Egyéb-A").

const QList<FilterField>& productFilterFields()
{
    // A function-local static is built on the first call. FilterBuilderParams keeps a pointer to
    // this list, and the static outlives every builder. Entries marked true are bare:
    // filterRowParts writes their values unquoted, as in "MINKESZL > 5". The rest default to false
    // and are quoted. There are 30 bare entries here: ten stock and size columns, TTSZA to TTSZJ,
    // and KESZLA to KESZLJ.
    static const QList<FilterField> fields{
        {u"Típus", "TIP"},
        {u"Megnevezés", "MEGN"},
        {u"Angol mgnevezés", "AMEGN"},
        {u"Német megnevezés", "NMEGN"},
        {u"Cikkszám", "CIKKSZ"},
        {u"Kódszám", "KODSZ"},
        {u"Termékkód", "TKODSZ"},
        {u"Szériaszám", "SZSZ"},
        {u"Termékcsoport-A", "TCSA"},
        {u"Termékcsoport-B", "TCSB"},
        {u"Termékcsoport-C", "TCSC"},
        {u"Ártípus", "ARTIP"},
        {u"Menny. egység", "ME"},
        {u"Min. készlet", "MINKESZL", true},
        {u"Opt. készlet", "OKESZL", true},
        {u"Min. rendelés", "MINREND", true},
        {u"Akt. készlet", "AKTK", true},
        {u"Készlet érték", "KERT", true},
        {u"Méret - magasság", "MAGASS", true},
        {u"Méret - szélesség", "SZELESS", true},
        {u"Méret - mélység", "MELYSEG", true},
        {u"Nettó súly", "SULYN", true},
        {u"Bruttó súly", "SULYB", true},
        {u"Szín", "SZIN"},
        {u"Aktív termék", "AKTIV"},
        {u"Új termék", "UJ"},
        {u"Garancia", "GARANC"},
        {u"Gyártó", "GYART"},
        {u"Termék web cím", "TWEB"},
        {u"Egyéb-A", "EA"},
        {u"Egyéb-B", "EB"},
        {u"Egyéb-C", "EC"},
        {u"Egyéb-D", "ED"},
        {u"Utolsó tét. sz. - A", "TTSZA", true},
        {u"Utolsó tét. sz. - B", "TTSZB", true},
        {u"Utolsó tét. sz. - C", "TTSZC", true},
        {u"Utolsó tét. sz. - D", "TTSZD", true},
        {u"Utolsó tét. sz. - E", "TTSZE", true},
        {u"Utolsó tét. sz. - F", "TTSZF", true},
        {u"Utolsó tét. sz. - G", "TTSZG", true},
        {u"Utolsó tét. sz. - H", "TTSZH", true},
        {u"Utolsó tét. sz. - I", "TTSZI", true},
        {u"Utolsó tét. sz. - J", "TTSZJ", true},
        {u"Készl. A vemsorban", "KESZLA", true},
        {u"Készl. B vemsorban", "KESZLB", true},
        {u"Készl. C vemsorban", "KESZLC", true},
        {u"Készl. D vemsorban", "KESZLD", true},
        {u"Készl. E vemsorban", "KESZLE", true},
        {u"Készl. F vemsorban", "KESZLF", true},
        {u"Készl. G vemsorban", "KESZLG", true},
        {u"Készl. H vemsorban", "KESZLH", true},
        {u"Készl. I vemsorban", "KESZLI", true},
        {u"Készl. J vemsorban", "KESZLJ", true},
    };
    return fields;
}

const QList<FilterField>& supplierFilterFields()
{
    // Every entry keeps bare at false, so each value is quoted.
    static const QList<FilterField> fields{
        {u"Szállító", "SZALL"},
        {u"Ország", "ORSZ"},
        {u"Adószám", "ADOSZ"},
        {u"EU Adószám", "EUADOSZ"},
        {u"Bankszámla szám", "BSZLA"},
        {u"Külföldi cím", "KCIM"},
        {u"Ir. szám", "IRSZAM"},
        {u"Település", "TELEP"},
        {u"Utca", "UTCA"},
        {u"Ház szám", "HAZSZ"},
        {u"Telefon", "TEL"},
        {u"Fax", "FAX"},
        {u"E-mail", "EMAIL"},
        {u"Internet", "WWW"},
        {u"Ügyintéző", "UINT"},
        {u"Egyéb-A", "EA"},
        {u"Egyéb-B", "EB"},
        {u"Egyéb-C", "EC"},
    };
    return fields;
}

const QList<FilterField>& manufacturerFilterFields()
{
    // The supplier's captions without its name, tax numbers and bank account, under "Gyártó".
    static const QList<FilterField> fields = [] {
        // "Gyártó" comes first, followed by the supplier entries in their own order.
        QList<FilterField> list{{u"Gyártó", "GYART"}};
        for (const FilterField& f : supplierFilterFields())
            if (!QByteArrayList{"SZALL", "ADOSZ", "EUADOSZ", "BSZLA"}.contains(f.column))
                list << f;
        return list;
    }();
    return fields;
}

const QList<FilterField>& addressFilterFields()
{
    // Matching is by exact caption, so these differ from the supplier list. Here "Ir. szám" stands
    // for IRSZ, and the "Egyéb" captions have spaces around the dash. Typing "Egyéb-A" in the
    // address builder matches nothing and is quoted as plain text.
    static const QList<FilterField> fields{
        {u"Név", "NEV"},
        {u"Típus", "TIP"},
        {u"Ir. szám", "IRSZ"},
        {u"Település", "TELEP"},
        {u"Utca", "UTCA"},
        {u"Ház szám", "HAZSZ"},
        {u"Telefon", "TEL"},
        {u"Fax", "FAX"},
        {u"E-mail", "EMAIL"},
        {u"Internet", "WWW"},
        {u"Egyéb - A", "EA"},
        {u"Egyéb - B", "EB"},
        {u"Egyéb - C", "EC"},
    };
    return fields;
}

} // namespace vem::overviews
