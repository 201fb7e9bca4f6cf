// What every dialog listing a grouped count shares.
#include "statistics/grouped_count_dialog.h"

#include "data/module/data_module.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/query_model.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace vem::statistics {

namespace {
// This is the height of the top strip with the labels and the button. The grid starts right under
// it and takes the rest: 316 − 57 = 259 pixels.
constexpr int stripHeight = 57;
} // namespace

vem::forms::GridColumn groupedValueColumn(const char* field, const char* title)
{
    // Together with the count column's 89, the value column's 323 makes 412 of the dialog's 462
    // pixels.
    return {QString::fromLatin1(field), QString::fromUtf8(title), 323};
}

vem::forms::GridColumn storedCountColumn(const char* field)
{
    vem::forms::GridColumn c{QString::fromLatin1(field), QStringLiteral("Tárolva"), 89};
    c.alignment = c.titleAlignment = Qt::AlignCenter;
    return c;
}

GroupedCountDialog::GroupedCountDialog(const GroupedCountParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    Query1 = new vem::forms::QueryModel(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    // The filter is set before the query is ever opened, so it is in force from the first showing.
    Query1->setFilter(params.filter);
    buildUi();
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
}

void GroupedCountDialog::buildUi()
{
    setWindowTitle(m_params.caption);
    setFixedSize(462, 316);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width(), stripHeight));
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), m_params.countLabel, QRect(8, 9, 330, 17));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(8, 31, 330, 17));
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width() - 112, 14, 104, 28), QStringLiteral("Befejezés !"));

    DBGrid1 = vem::forms::place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"),
                                                    QRect(0, stripHeight, width(), height() - stripHeight));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({m_params.valueColumn, m_params.countColumn});
    DBGrid1->setQueryModel(Query1);
}

void GroupedCountDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // Binding before the data module exists is a programming error and throws, rather than leaving
    // the dialog without a connection.
    if (!module)
        throw std::logic_error("grouped counts are bound once the data module exists");
    // Until bind has run, m_connection stays null and FormShow only resets the count to "0".
    m_connection = module->UniConnection1;
}

void GroupedCountDialog::FormShow()
{
    // The count is reset first, so a skipped or failed open never leaves the previous showing's
    // number.
    Label2->setText(QStringLiteral("0"));
    if (!m_connection)
        return;
    Query1->open(*m_connection, m_params.sql.join(u'\n'));
    // This is the number of rows the filter lets through, not the sum of the counts.
    Label2->setText(QString::number(Query1->rowCount()));
}

void GroupedCountDialog::FormClose()
{
    Query1->close();
}

void GroupedCountDialog::hideEvent(QHideEvent* event)
{
    // The base handler runs first, so isOpen reflects the hide when it is checked.
    FormDialog::hideEvent(event);
    // Closed however the program hides it (its button, the close box, done()); minimising keeps
    // the list.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::statistics
