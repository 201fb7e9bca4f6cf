// Words the sample data is built from: product names, types, makers, suppliers, warehouses.
#pragma once

#include <QStringList>

namespace vem::bench {

struct SampleWords {
    QStringList nouns;          //!< the first word of a product name
    QStringList attributes;     //!< material, colour or finish
    QStringList sizes;          //!< size or pack of a product
    QStringList productTypes;   //!< T_termtip
    QStringList productGroups;  //!< T_termcs
    QStringList priceTypes;     //!< T_artip
    QStringList warehouseTypes; //!< T_rtip
    QStringList contactTypes;   //!< T_Ctip
    QStringList units;
    QStringList colours;
    QStringList makers;         //!< Gyarto
    QStringList suppliers;      //!< Szall
    QStringList warehouses;     //!< Vemsor, one per slot
    QStringList settlements;
    QStringList streets;
    QStringList notes;
    QStringList surnames;
    QStringList givenNames;
};

const SampleWords& sampleWords();

} // namespace vem::bench
