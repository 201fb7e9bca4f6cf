// What the record views share.
#include "data/views/record_overview.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "data/views/record_report.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_text.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/current_record_preview.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

namespace vem::data {

using vem::forms::DbNavigator;

namespace {
constexpr int firstRowTop = 46;
constexpr int rowPitch = 26;
constexpr int rowHeight = 21;
constexpr int memoHeight = 84;
constexpr int charWidth = 7;
constexpr int widestControl = 360;
constexpr int listWidth = 200;
constexpr int firstSpeedButtonLeft = 230;
constexpr int buttonRow = 44; // "Befejezés" and its margin
// At 560 the three speed buttons end at 318 (230 + 2·30 + 28) and a seven-button navigator starts
// at 377 (560 − 8 − 175), so they never overlap.
constexpr int narrowest = 560; // the count, three speed buttons and a seven-button navigator

// A control as wide as its column's longest text; memos and lists as wide as they need.
int controlWidth(const OverviewField& f, const vem::data::TableDef* def)
{
    if (f.kind == FieldKind::Memo)
        return widestControl;
    if (f.kind == FieldKind::List)
        return listWidth;
    const std::optional<int> column = def ? vem::db::findColumn(def->columns, f.column) : std::nullopt;
    const int chars = column ? def->columns[*column].width : 20;
    // Edits and texts take the column's width in characters from the schema, or 20 when the table
    // or column is not found: 20 gives 8 + 7·20 = 148, 60 gives 428 and is held at 360, and 0
    // gives 8 and is raised to 40.
    return std::clamp(8 + charWidth * chars, 40, widestControl);
}

int fieldHeight(const OverviewField& f)
{
    return f.kind == FieldKind::Memo ? memoHeight : rowHeight;
}

QSize clientSize(const OverviewParams& p)
{
    const vem::data::TableDef* def = vem::data::findSchemaTableByObject(p.tableObject);
    int widest = 0;
    int height = firstRowTop;
    for (const OverviewField& f : p.fields) {
        widest = std::max(widest, controlWidth(f, def));
        // Each row adds its own height plus the 5-pixel gap: 26 for an edit, 89 for a memo. Three
        // edits and a memo give 46 + 78 + 89 = 213, and 257 with the button row. buildControls
        // advances its rows by the same step, so both must change together.
        height += fieldHeight(f) + rowPitch - rowHeight;
    }
    // The controls' left edge is 8 + labelWidth + 6, as in buildControls. A 150 label column and a
    // 360 memo need 532, which is raised to the narrowest width of 560.
    return QSize(std::max(narrowest, 8 + p.labelWidth + 6 + widest + 8), height + buttonRow);
}
} // namespace

RecordOverview::RecordOverview(const OverviewParams& params, QWidget* parent) : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    setWindowTitle(params.caption);
    // The size is fixed before anything is placed, because the navigator and the close button are
    // positioned from width() and height().
    setFixedSize(clientSize(params));
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(8, 12, 150, 17));
    // Label2 holds the count; writeCount overwrites the "0".
    Label2 = vem::forms::addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(160, 12, 60, 17));
    // Speed buttons are laid out from here, 30 pixels apart, so the print button is always the
    // leftmost at 230.
    m_nextButtonLeft = firstSpeedButtonLeft;
    m_printButton = addSpeedButton(params.printButton, params.printHint, QStyle::SP_FileDialogDetailedView);
    connect(m_printButton, &QPushButton::clicked, this, vem::ui::guard(m_printButton, [this] { printShownRow(); }));

    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons(params.buttons);
    const int navigatorWidth = 25 * int(params.buttons.size());
    // Each visible navigator button is 25 wide and the navigator is right-aligned 8 pixels from
    // the edge, so seven buttons take 175 pixels.
    DBNavigator1->setGeometry(width() - 8 - navigatorWidth, 8, navigatorWidth, 25);
    // NavigatorRefreshAndCount: the navigator's refresh has read the rows again.
    connect(DBNavigator1, &DbNavigator::clicked, this, [this](DbNavigator::Action action) {
        // Only a refresh recounts. Other navigator actions move within the rows already counted.
        if (action == DbNavigator::Action::Refresh)
            vem::ui::runGuarded(DBNavigator1, [this] { writeCount(); });
    });

    // The close button sits 8 pixels from the right and bottom edges, inside the 44-pixel button
    // row that clientSize adds.
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width() - 112, height() - 36, 104, 28), QStringLiteral("Befejezés !"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { close(); }));
    // This runs after BitBtn1 exists, because buildControls ends the tab chain on it.
    buildControls();
    vem::forms::noAutoDefaultButtons(this);
}

QList<OverviewField> partnerOverviewFields(Partner partner)
{
    QList<OverviewField> fields;
    for (const PartnerColumn& c : partnerColumns(partner)) {
        // Column and control names are read as Latin-1 and captions as UTF-8. A column whose
        // record control is neither a lookup list nor a memo keeps the default Edit kind.
        OverviewField f{QString::fromLatin1(c.column), QString::fromUtf8(c.caption), QString::fromLatin1(c.recordControl)};
        // The record dialogs' control tells how the column is shown: a list from its code table.
        if (f.control.startsWith(u"DBLookupComboBox")) {
            f.kind = FieldKind::List;
            // Only the TIP column lists address types from dsr_T_Ctip by CIMTTIP. Every other
            // lookup column lists countries from dsr_T_Orsz by MEGNEV.
            const bool addressType = f.column == u"TIP";
            f.listSource = addressType ? QStringLiteral("dsr_T_Ctip") : QStringLiteral("dsr_T_Orsz");
            f.listField = addressType ? QStringLiteral("CIMTTIP") : QStringLiteral("MEGNEV");
        } else if (f.control.startsWith(u"DBMemo")) {
            f.kind = FieldKind::Memo;
        }
        fields << f;
    }
    return fields;
}

void RecordOverview::buildControls()
{
    const vem::data::TableDef* def = vem::data::findSchemaTableByObject(m_params.tableObject);
    const int controlLeft = 8 + m_params.labelWidth + 6;
    int top = firstRowTop;
    QWidget* previous = nullptr;
    for (const OverviewField& f : m_params.fields) {
        // Each caption sits 2 pixels below its control's top so the texts line up.
        vem::forms::addLabel(this, QStringLiteral("Label_") + f.column, f.caption, QRect(8, top + 2, m_params.labelWidth, 17));
        const QRect rect(controlLeft, top, controlWidth(f, def), fieldHeight(f));
        QWidget* control = nullptr;
        switch (f.kind) {
        case FieldKind::Edit: {
            auto* edit = vem::forms::place<forms::DbEdit>(this, f.control, rect);
            edit->setReadOnly(true);
            control = edit;
            break;
        }
        case FieldKind::List: {
            auto* list = vem::forms::place<forms::DbLookupComboBox>(this, f.control, rect);
            list->setReadOnly(true);
            // A value the list lacks is still the row's value.
            list->setShowStoredText(true);
            control = list;
            break;
        }
        case FieldKind::Memo: {
            auto* memo = vem::forms::place<forms::DbMemo>(this, f.control, rect);
            memo->setReadOnly(true);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setTabChangesFocus(true);
            control = memo;
            break;
        }
        // A text is 4 pixels shorter than its row, 17 for a 21-pixel row, centred in it.
        case FieldKind::Text: control = vem::forms::place<forms::DbText>(this, f.control, rect.adjusted(0, 2, 0, -2)); break;
        }
        top += fieldHeight(f) + rowPitch - rowHeight;
        // The control is recorded even when it takes no focus, so bind still reaches it. A
        // repeated column keeps only its later control.
        m_controls.insert(f.column, control);
        // Controls that take no focus stay out of the tab chain.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        vem::forms::focusNextOnEnter(control);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    // Tab leaves the last focusable field for the close button.
    if (previous)
        setTabOrder(previous, BitBtn1);
    // The first field is the name, set apart by a tooltip-coloured background.
    QWidget* name = m_controls.value(m_params.fields.first().column);
    QPalette tinted = name->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    name->setPalette(tinted);
}

QPushButton* RecordOverview::addSpeedButton(const QString& objectName, const QString& hint, int standardIcon)
{
    QPushButton* button = vem::forms::addButton(this, objectName, QString(), QRect(m_nextButtonLeft, 6, 28, 28), hint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    // Speed buttons take no focus, so Tab never stops on them.
    button->setFocusPolicy(Qt::NoFocus);
    m_nextButtonLeft += 30;
    return button;
}

void RecordOverview::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // bind needs the data module, because its table object and data sources are looked up by name
    // there.
    if (!module)
        throw std::logic_error("overviews are bound once the data module exists");
    m_table = module->table(m_params.tableObject);
    vem::db::DataSource* source = module->dataSource(m_params.dataSource);
    if (!m_table || !source)
        throw std::logic_error("no table object or data source for " + objectName().toStdString());
    DBNavigator1->setDataSource(source);
    for (const OverviewField& f : m_params.fields) {
        QWidget* control = m_controls.value(f.column);
        // Each control is found by its actual class, so a field's kind decides which branch binds
        // it.
        if (auto* edit = qobject_cast<forms::DbEdit*>(control)) {
            edit->setDataSource(source);
            edit->setFieldName(f.column);
        } else if (auto* memo = qobject_cast<forms::DbMemo*>(control)) {
            memo->setDataSource(source);
            memo->setFieldName(f.column);
        } else if (auto* text = qobject_cast<forms::DbText*>(control)) {
            text->setDataSource(source);
            text->setFieldName(f.column);
        } else if (auto* list = qobject_cast<forms::DbLookupComboBox*>(control)) {
            // Key and listed field are the same, so the stored value is the listed text itself;
            // setShowStoredText shows it even when the list lacks it.
            list->setKeyField(f.listField);
            list->setListField(f.listField);
            list->setListSource(module->dataSource(f.listSource));
            list->setDataSource(source);
            list->setFieldName(f.column);
        }
    }
}

void RecordOverview::FormShow()
{
    writeCount();
}

void RecordOverview::writeCount()
{
    // Before bind there is no table, and the label keeps its old text.
    if (m_table)
        vem::forms::showRowCount(*Label2, m_table);
}

void RecordOverview::printShownRow()
{
    // The layout is looked up by its object name at print time and must be a RecordReport.
    auto* report = qobject_cast<RecordReport*>(vem::ui::formByName(m_params.layoutName));
    if (!report)
        throw std::logic_error("no record layout " + m_params.layoutName.toStdString());
    vem::report::PreviewCurrentRecord(*m_table, report->layout(), this);
}

void RecordOverview::openForm(const QString& objectName)
{
    // The dialog is looked up by object name each time; a name that is not a dialog throws instead
    // of opening.
    auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName));
    if (!dialog)
        throw std::logic_error("no dialog " + objectName.toStdString());
    vem::ui::showModal(dialog);
}

} // namespace vem::data
