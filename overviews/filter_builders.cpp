// The four filter builders and what tells them apart.
#include "overviews/filter_builders.h"

#include "overviews/filter_fields.h"

namespace vem::overviews {

namespace {
// The three-row builders share their frame; only the table, captions and views differ. The views
// whose counts a builder rewrites are every view of its table with a count: the overview and the
// search it may be opened from.
FilterBuilderParams threeRowBuilder(const char* objectName, const char16_t* caption, const char* tableObject,
                                    const QList<FilterField>& fields, QStringList countViews)
{
    FilterBuilderParams p;
    p.objectName = QString::fromLatin1(objectName);
    p.caption = QString::fromUtf16(caption);
    p.tableObject = QString::fromLatin1(tableObject);
    p.rows = 3;
    p.fields = &fields;
    p.clientSize = QSize(541, 265);
    p.applyHint = QStringLiteral("Megadott szűrési feltétel beállítása !");
    p.resetHint = QStringLiteral("Szűrési beállítások elvetése !");
    p.buttonsFirstInTabOrder = true;
    p.memoScrollBar = false;
    p.rebuildOnEnter = true;
    p.countViews = std::move(countViews);
    return p;
}

FilterBuilderParams productBuilder()
{
    FilterBuilderParams p;
    p.objectName = QStringLiteral("Form105");
    p.caption = QStringLiteral(" Termék adatok szűrése:");
    p.tableObject = QStringLiteral("tbl_T_Termek");
    p.rows = 5;
    p.fields = &productFilterFields();
    p.clientSize = QSize(541, 327);
    p.applyHint = QStringLiteral("Szűrés|Megadott szűrési feltétel beállítása !");
    p.resetHint = QStringLiteral("Alaphelyzet|Szűrési beállítások elvetése !");
    p.buttonsFirstInTabOrder = false;
    p.memoScrollBar = true;
    p.rebuildOnEnter = false;
    p.countViews = {QStringLiteral("Form78"), QStringLiteral("Form55")};
    return p;
}
} // namespace

TForm105::TForm105(QWidget* parent) : FilterBuilder(productBuilder(), parent) {}

TForm103::TForm103(QWidget* parent)
    : FilterBuilder(threeRowBuilder("Form103", u" Szállító adatok szűrése:", "tbl_T_Szall", supplierFilterFields(),
                                    {QStringLiteral("Form60"), QStringLiteral("Form53")}),
                    parent)
{
}

TForm104::TForm104(QWidget* parent)
    : FilterBuilder(threeRowBuilder("Form104", u" Gyártó adatok szűrése:", "tbl_T_Gyarto", manufacturerFilterFields(),
                                    {QStringLiteral("Form56"), QStringLiteral("Form52")}),
                    parent)
{
}

TForm124::TForm124(QWidget* parent)
    : FilterBuilder(threeRowBuilder("Form124", u" Címtár adatok szűrése:", "tbl_Cimtar", addressFilterFields(),
                                    {QStringLiteral("Form119"), QStringLiteral("Form121")}),
                    parent)
{
}

} // namespace vem::overviews
