// The creation order of the application's instances.
#include "app/form_catalogue.h"

namespace vem::app {

const QStringList& creationOrder()
{
    // The list is built once from one literal split on single spaces. The literal has no doubled,
    // leading or trailing space, so no entry is empty. The order is kept exactly as written, not
    // by number: TDataModule2 is the eleventh entry, TForm22 comes after TForm158, and TForm125 is
    // last.
    static const QStringList order = QStringLiteral(
        "TForm1 TForm3 TForm4 TForm5 TForm6 TForm7 TForm8 TForm86 TForm116 TForm117 TDataModule2 TForm9 TForm10 "
        "TForm11 TForm12 TForm13 TForm14 TForm15 TForm16 TForm17 TForm18 TForm19 TForm20 TForm21 TForm23 TForm24 "
        "TForm900 TForm25 TForm26 TForm27 TForm28 TForm29 TForm30 TQuickReport57 TForm32 TQuickReport33 TForm34 "
        "TQuickReport35 TForm36 TForm37 TQuickReport38 TForm39 TQuickReport40 TForm41 TQuickReport42 TForm43 TForm44 "
        "TForm45 TForm46 TForm47 TForm50 TForm51 TForm52 TForm53 TForm54 TForm55 TForm56 TQuickReport31 TQuickReport58 "
        "TQuickReport59 TForm60 TQuickReport61 TQuickReport62 TQuickReport63 TForm64 TQuickReport65 TQuickReport66 "
        "TQuickReport67 TForm68 TForm78 TQuickReport69 TQuickReport70 TForm71 TQuickReport72 TForm73 TQuickReport74 "
        "TForm75 TQuickReport79 TQuickReport80 TQuickReport81 TForm82 TForm83 TForm84 TForm85 TForm76 TForm87 "
        "TQuickReport88 TForm89 TForm90 TForm91 TQuickReport92 TForm93 TForm94 TQuickReport95 TForm96 TForm97 "
        "TQuickReport98 TForm99 TQuickReport100 TForm101 TQuickReport102 TForm103 TForm104 TForm105 TForm106 TForm107 "
        "TForm108 TForm109 TForm110 TForm111 TForm112 TQuickReport113 TForm114 TForm115 TForm118 TForm119 "
        "TQuickReport120 TForm121 TForm122 TQuickReport123 TForm124 TForm128 TForm129 TForm130 TForm131 TForm132 "
        "TForm135 TForm136 TForm137 TForm138 TForm139 TForm140 TForm141 TForm142 TForm143 TForm144 TForm145 TForm146 "
        "TForm147 TForm148 TForm149 TForm150 TForm151 TForm152 TForm153 TForm154 TForm155 TForm157 TForm158 TForm22 "
        "TQuickReport159 TForm160 TForm161 TQuickReport162 TForm163 TForm164 TQuickReport165 TForm166 TQuickReport167 "
        "TForm168 TForm169 TQuickReport170 TForm171 TForm48 TForm49 TForm172 TForm173 TForm174 TForm175 TForm125")
                                          .split(u' ');
    // Returned by const reference to the static list, which lives until program exit. Callers can
    // read it but cannot reorder it.
    return order;
}

QString instanceName(const QString& className)
{
    // Only one leading capital T is removed, and the test is case-sensitive. "TForm30" gives
    // "Form30", "TTest" gives "Test", and a name without the T, such as "Form30" or an empty
    // string, comes back unchanged.
    return className.startsWith(u'T') ? className.mid(1) : className;
}

} // namespace vem::app
