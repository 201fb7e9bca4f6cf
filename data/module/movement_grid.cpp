// The movement grid's columns and the movement lists' orders.
#include "data/module/movement_grid.h"

#include "platform/forms/colors.h"

namespace vem::data {

// Builds one GridColumn per layout entry, in table order; all sixteen get a centred title except
// the product and supplier names.
QList<vem::forms::GridColumn> movementGridColumns()
{
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The three tints, each read once here: tooltip colour for item number and quantities, green
    // for prices, blue for the date.
    const QColor tip = vem::forms::tooltipBackground(), green = vem::forms::moneyGreen(), blue = vem::forms::skyBlue();
    const struct {
        const char* field;
        const char* title;
        int width;
        bool centred;
        QColor color;
    } layout[] = {
        {"TTSZ", "Tétel sz.", 64, true, tip},          {"MEGN", "Termék név", 190, false, {}},
        {"DAT", "Dátum", 78, true, blue},              {"SZALL", "Szállító", 130, false, {}},
        {"BIZ", "Bizonylat szám", 120, false, {}},     {"BEVBIZ", "Bev.-i biz.", 140, false, {}},
        {"KIVBIZ", "Kiv.-i biz.", 140, false, {}},     {"RKBIZ", "Vemz. közi biz.", 160, false, {}},
        {"KESZLE", "Készl. m. előtt", 90, false, tip}, {"EGYSAR", "Egys. ár", 85, false, green},
        {"BEVET", "Bevét", 80, false, tip},            {"KIVET", "Kivét", 80, false, tip},
        {"AR", "Ár", 85, false, green},                {"KESZL", "Készlet", 90, false, tip},
        {"STORNO", "Sztornózva", 80, true, {}},        {"STORNOT", "Sztornó tétel", 80, true, {}},
    };
    QList<vem::forms::GridColumn> columns;
    for (const auto& l : layout) {
        vem::forms::GridColumn c;
        // Field names are plain ASCII, while titles carry Hungarian accents and so are read as
        // UTF-8.
        c.field = QString::fromLatin1(l.field);
        c.title = QString::fromUtf8(l.title);
        c.width = l.width;
        // Every title is centred but those of the two names.
        const bool name = c.field == u"MEGN" || c.field == u"SZALL";
        c.titleAlignment = name ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : centred;
        // Only flagged columns get a data alignment; the others keep whatever GridColumn sets by
        // default.
        if (l.centred)
            c.alignment = centred;
        // Untinted entries pass {}, a default-constructed QColor, which is invalid.
        c.color = l.color;
        columns.append(c);
    }
    return columns;
}

// The list is a function-local static, built once on the first call and shared by reference
// afterwards.
const QList<MovementListOrderEntry>& MovementListOrder()
{
    // Text columns order as the server's collation orders them: the table object's order comes
    // from the server, not from a sort on the workstation.
    static const QList<MovementListOrderEntry> entries = {
        {QStringLiteral("Tétel szám"), QStringLiteral("TTSZ")},
        {QStringLiteral("Termék név + Tétel szám"), QStringLiteral("MEGN;TTSZ")},
        {QStringLiteral("Dátum"), QStringLiteral("DAT")},
        {QStringLiteral("Bizonylat szám"), QStringLiteral("BIZ")},
        {QStringLiteral("Bevételi bizonylat"), QStringLiteral("BEVBIZ")},
        {QStringLiteral("Kivételi bizonylat"), QStringLiteral("KIVBIZ")},
        {QStringLiteral("Vemz.-közi átv.-i bizonylat"), QStringLiteral("RKBIZ")},
        {QStringLiteral("Szállító"), QStringLiteral("SZALL")},
    };
    return entries;
}

// A linear, case-sensitive search of the eight entries; a trimmed or differently cased caption
// finds nothing.
std::optional<MovementListOrderEntry> movementListOrderOf(const QString& caption)
{
    for (const MovementListOrderEntry& e : MovementListOrder())
        if (e.caption == caption)
            return e;
    return std::nullopt;
}

QString ProductMovementFilter(const QString& name)
{
    // Each single quote is doubled so the name stays one literal: O'Neil gives MEGN = 'O''Neil'.
    // The copy is needed because replace changes its string in place.
    return QStringLiteral("MEGN = '%1'").arg(QString(name).replace(u'\'', QStringLiteral("''")));
}

} // namespace vem::data
