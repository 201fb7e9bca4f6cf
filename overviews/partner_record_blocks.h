// The record blocks of the manufacturer, supplier and warehouse layouts: a bold label on each
// line with its field beside it, the name line bold, italic and underlined, and the notes under
// them down to the bottom of the band where a layout prints them.
#pragma once

namespace vem::report {
class Band;
}

namespace vem::overviews {

enum class BlockNotes {
    Without,     //!< the simple lists: label and field lines only
    ToBandBottom //!< the record layouts and the full lists: the notes fill the band's rest
};

// Each builds the block in a band of a millimetre layout, from the band's top, `width` mm wide, and
// returns the height in mm its lines take (the notes not counted).

//! "Gyártó:" GYART to "Egyéb - C:" EC, then "Megjegyzések /Leírások/:" over MEGJ.
double addManufacturerBlock(vem::report::Band& band, double width, BlockNotes notes);
//! "Szállító:" SZALL, the tax numbers and the bank account, then the manufacturer's lines from
//! "Külföldi cím:" on, notes MEGJ.
double addSupplierBlock(vem::report::Band& band, double width, BlockNotes notes);
//! "Vemsor név:" RNEV to "Egyéb - C:" EC, then the description RLEIR.
double addWarehouseBlock(vem::report::Band& band, double width, BlockNotes notes);

} // namespace vem::overviews
