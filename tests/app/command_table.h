// The main window's menu, tool bar and commands as main_window_commands.txt lists them.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>

namespace vem::test {

struct CommandRow {
    int line = 0;
    QStringList path;  //!< menu captions, or {"ToolBar1", button name}
    bool toolBar = false;
    bool separator = false;
    QString caption;   //!< the last caption of a menu path; a tool button's one-letter caption
    QString tooltip;   //!< tool buttons only
    QString hint;
    QString handler;   //!< empty for a menu or submenu
    QStringList refreshes; //!< table names and "current movements", in order
    bool ownSteps = false;
    bool warehouseTest = false;
    QList<std::pair<QString, QString>> refusals; //!< table and notice, in order
    QStringList serverCounted; //!< refusal tables counted on the server, whatever a filter hides
    QString opens;

    bool isCommand() const { return !handler.isEmpty(); }
    //! The item's name: the handler without "Click".
    QString itemName() const { return handler.chopped(5); }
    //! Where the row is, for failure messages.
    QString where() const { return QStringLiteral("line %1: %2").arg(line).arg(path.join(QStringLiteral(" > "))); }
};

inline QStringList movementTableNames()
{
    QStringList names;
    for (char slot = 'A'; slot <= 'J'; ++slot)
        names << QStringLiteral("Vemz%1_mozg").arg(QChar::fromLatin1(slot));
    return names;
}

//! Reads the table; on a malformed line returns what was read so far and says why in `error`.
inline QList<CommandRow> readCommandTable(const QString& fileName, QString* error)
{
    QList<CommandRow> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + fileName;
        return rows;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int number = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++number;
        if (text.trimmed().isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList fields = text.split(QStringLiteral(" | "));
        CommandRow row;
        row.line = number;
        row.path = fields[0].split(QStringLiteral(" > "));
        row.toolBar = row.path.first() == u"ToolBar1";
        row.separator = row.path.last() == u"-";
        QString& last = row.path.last();
        if (row.toolBar && last.endsWith(u'"')) {
            const qsizetype quote = last.indexOf(u'"');
            row.caption = last.mid(quote + 1).chopped(1);
            last = last.left(quote).trimmed();
        } else if (!row.toolBar) {
            row.caption = last;
        }
        const int hintField = row.toolBar ? 2 : 1;
        const qsizetype expected = row.separator ? 1 : (fields.size() <= hintField + 1 ? hintField + 1 : hintField + 5);
        if (fields.size() != expected) {
            *error = QStringLiteral("line %1: %2 fields, %3 expected").arg(number).arg(fields.size()).arg(expected);
            return rows;
        }
        if (!row.separator) {
            if (row.toolBar)
                row.tooltip = fields[1];
            row.hint = fields[hintField];
        }
        if (fields.size() == hintField + 5) {
            row.handler = fields[hintField + 1];
            const QString refreshes = fields[hintField + 2];
            row.ownSteps = refreshes == u"own";
            if (!row.ownSteps && refreshes != u"-") {
                for (const QString& name : refreshes.split(QStringLiteral(", "))) {
                    if (name == u"all movements")
                        row.refreshes << movementTableNames();
                    else
                        row.refreshes << name;
                }
            }
            const QString refusals = fields[hintField + 3];
            if (refusals != u"-") {
                for (const QString& refusal : refusals.split(QStringLiteral(" ; "))) {
                    if (refusal == u"warehouse") {
                        row.warehouseTest = true;
                        continue;
                    }
                    const qsizetype colon = refusal.indexOf(QStringLiteral(": "));
                    if (colon < 0) {
                        *error = QStringLiteral("line %1: refusal without a table: %2").arg(number).arg(refusal);
                        return rows;
                    }
                    QString table = refusal.left(colon);
                    if (table.endsWith(QStringLiteral(" (server)"))) {
                        table.chop(9);
                        row.serverCounted << table;
                    }
                    row.refusals.append({table, refusal.mid(colon + 2)});
                }
            }
            row.opens = fields[hintField + 4];
        }
        rows << row;
    }
    return rows;
}

} // namespace vem::test
