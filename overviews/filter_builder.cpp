// What the four filter builders share.
#include "overviews/filter_builder.h"

#include "data/module/data_module.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace vem::overviews {

using vem::forms::place;

namespace {
// The layout grid: the top panel is 57 high, and condition row n (counted from 0) starts at y = 8
// + 28·n with 23-high controls. Row 4 of a five-row builder therefore spans y 120 to 143 inside
// Panel2.
constexpr int topPanelHeight = 57;
constexpr int rowTop = 8;
constexpr int rowPitch = 28;
constexpr int rowHeight = 23;

// Purple marks the row numbers; blue marks Label2's on/off text and the memo text.
const QColor purple(0x80, 0x00, 0x80);
const QColor blue(0x00, 0x00, 0xFF);

// The operator and connective choices. The combos are editable, so any other text can be typed;
// filterRowParts passes an operator through trimmed and quotes a connective other than And, Or or
// Xor.
const QStringList operators = {QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("="),
                               QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
const QStringList connectives = {QStringLiteral("And"), QStringLiteral("Or"), QStringLiteral("Xor")};

void setBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// An editable drop-down: an item may be picked or any text typed, and a typed text never joins
// the list nor is completed from it (the builder takes the text exactly as typed).
QComboBox* addEditableList(QWidget* parent, int number, const QStringList& items, const QRect& geometry)
{
    // Called with numbers 3·row+1 to 3·row+3, so row 0 owns ComboBox1 (field), ComboBox2
    // (operator) and ComboBox3 (connective).
    auto* combo = place<QComboBox>(parent, QStringLiteral("ComboBox%1").arg(number), geometry);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(items);
    combo->setMaxVisibleItems(16);
    // Index -1 followed by an empty edit text leaves the combo blank rather than showing its first
    // item. BitBtn3Click uses the same pair to reset.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}
} // namespace

FilterBuilder::FilterBuilder(const FilterBuilderParams& params, QWidget* parent) : FormDialog(parent), m_params(params)
{
    // Checked before anything is built, because buildUi dereferences fields and lays out exactly
    // rows rows. Any count other than 3 or 5 is refused.
    if (!m_params.fields || (m_params.rows != 3 && m_params.rows != 5))
        throw std::logic_error("a filter builder needs its captions and 3 or 5 rows");
    setObjectName(params.objectName);
    // Sized to the row count so BuildFilterExpression can assign each row's parts by index.
    m_rowParts.resize(m_params.rows);
    buildUi();
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
}

void FilterBuilder::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    setWindowTitle(m_params.caption);
    setFixedSize(m_params.clientSize);
    const int width = m_params.clientSize.width();
    const int height = m_params.clientSize.height();

    // Panel1 spans the full width; BitBtn1 is anchored to its right edge at width − 104.
    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width, topPanelHeight));
    BitBtn2 = addButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("Beállít"), QRect(8, 14, 96, 29),
                        m_params.applyHint);
    BitBtn3 = addButton(Panel1, QStringLiteral("BitBtn3"), QStringLiteral("Alaphelyzet"), QRect(110, 14, 96, 29),
                        m_params.resetHint);
    Label1 = addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Szűrés"), QRect(220, 8, 100, 17));
    Label1->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label1, vem::forms::navy());
    setBold(Label1);
    Label2 = addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Kikapcsolva"), QRect(220, 30, 100, 17));
    Label2->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label2, blue);
    BitBtn1 = addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(width - 104, 14, 96, 29),
                        QStringLiteral("Befejezés !"));

    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"),
                                        QRect(0, topPanelHeight, width, height - topPanelHeight));
    QStringList captions;
    // The captions go into every field combo in the order of the fields list. filterRowParts
    // matches the typed text against the captions, not the picked index.
    for (const FilterField& f : *m_params.fields)
        captions << QString::fromUtf16(f.caption);
    // Row labels are named from Label3 on, since Label1 and Label2 already exist. m_combos
    // receives each row's field, operator and connective combos in that order, so row r's are at
    // 3r, 3r+1 and 3r+2, and its value edit is m_edits[r].
    for (int row = 0; row < m_params.rows; ++row) {
        const int y = rowTop + row * rowPitch;
        QLabel* number = addLabel(Panel2, QStringLiteral("Label%1").arg(row + 3), QStringLiteral("%1.").arg(row + 1),
                                  QRect(8, y + 3, 20, 17));
        vem::forms::setTextColor(number, purple);
        setBold(number);
        m_combos << addEditableList(Panel2, 3 * row + 1, captions, QRect(30, y, 170, rowHeight));
        m_combos << addEditableList(Panel2, 3 * row + 2, operators, QRect(206, y, 56, rowHeight));
        m_edits << place<QLineEdit>(Panel2, QStringLiteral("Edit%1").arg(row + 1), QRect(268, y, 180, rowHeight));
        m_combos << addEditableList(Panel2, 3 * row + 3, connectives, QRect(454, y, 72, rowHeight));
    }

    // The group box starts 2 below where one more row would begin. For the product builder (5
    // rows, 541×327): groupTop = 8 + 140 + 2 = 150, Panel2 is 327 − 57 = 270 high, and the group
    // box is 270 − 150 − 8 = 112 high.
    const int groupTop = rowTop + m_params.rows * rowPitch + 2;
    GroupBox1 = place<QGroupBox>(Panel2, QStringLiteral("GroupBox1"),
                                 QRect(8, groupTop, width - 16, Panel2->height() - groupTop - 8));
    GroupBox1->setTitle(QStringLiteral(" Szűrési feltétel "));
    // The 30 taken off leaves 20 for the title and 10 below. The memo is a fixed 386 wide, and
    // Panel3 gets the rest: 525 − 410 = 115 for a 541-wide builder.
    const int innerHeight = GroupBox1->height() - 30;
    Memo1 = place<QPlainTextEdit>(GroupBox1, QStringLiteral("Memo1"), QRect(8, 20, 386, innerHeight));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(m_params.memoScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette tip = Memo1->palette();
    tip.setColor(QPalette::Base, vem::forms::tooltipBackground());
    Memo1->setPalette(tip);
    vem::forms::setTextColor(Memo1, blue);
    setBold(Memo1);
    Panel3 = vem::forms::addRaisedPanel(GroupBox1, QStringLiteral("Panel3"),
                                        QRect(402, 20, GroupBox1->width() - 410, innerHeight));
    RadioButton1 = place<QRadioButton>(Panel3, QStringLiteral("RadioButton1"), QRect(8, 10, 104, 19));
    RadioButton1->setText(QStringLiteral("Bekapcsolva"));
    RadioButton2 = place<QRadioButton>(Panel3, QStringLiteral("RadioButton2"), QRect(8, 34, 104, 19));
    RadioButton2->setText(QStringLiteral("Kikapcsolva"));
    // Starting on "Kikapcsolva" matches Label2's first text. BitBtn2Click passes RadioButton1's
    // state to setFiltered, so the filter goes on only when "Bekapcsolva" is chosen.
    RadioButton2->setChecked(true);

    // The dialog filters every row control's events, so eventFilter can rebuild the memo when
    // focus moves between controls.
    for (QComboBox* c : m_combos) {
        c->installEventFilter(this);
        vem::forms::focusNextOnEnter(c);
    }
    for (QLineEdit* e : m_edits) {
        e->installEventFilter(this);
        vem::forms::focusNextOnEnter(e);
    }
    // Run only after all the widgets named in the chain exist.
    setTabOrder();
    vem::forms::noAutoDefaultButtons(this);
}

void FilterBuilder::setTabOrder()
{
    // Rows are chained in screen order: field, operator, value, connective. Each widget is then
    // linked to the next in order.
    QList<QWidget*> rows;
    for (int row = 0; row < m_params.rows; ++row)
        rows << m_combos[3 * row] << m_combos[3 * row + 1] << m_edits[row] << m_combos[3 * row + 2];
    const QList<QWidget*> buttons = {BitBtn1, BitBtn2, BitBtn3};
    const QList<QWidget*> choice = {Memo1, RadioButton1, RadioButton2};
    const QList<QWidget*> order =
        m_params.buttonsFirstInTabOrder ? buttons + rows + choice : rows + choice + buttons;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FilterBuilder::bind()
{
    // Until this succeeds, m_table stays null: BitBtn2Click does nothing and Label2 shows
    // "Kikapcsolva".
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("filter builders are bound once the data module exists");
    m_table = module->table(m_params.tableObject);
    if (!m_table)
        throw std::logic_error("no table object " + m_params.tableObject.toStdString());
}

bool FilterBuilder::isRowControl(const QObject* object) const
{
    return m_combos.contains(object) || m_edits.contains(object);
}

bool FilterBuilder::eventFilter(QObject* watched, QEvent* event)
{
    // The memo is rebuilt when a row control loses focus to another control. For builders with
    // rebuildOnEnter, it is also rebuilt when a row control gains focus. The event always goes on
    // to the base class as well.
    if (isRowControl(watched)
        && (vem::forms::leavesForAnotherControl(*event)
            || (m_params.rebuildOnEnter && vem::forms::entersFromAnotherControl(*event))))
        vem::ui::runGuarded(static_cast<QWidget*>(watched), [this] { BuildFilterExpression(); });
    return FormDialog::eventFilter(watched, event);
}

FilterRowTexts FilterBuilder::rowTexts(int row) const
{
    // Reads one row's four controls using the index layout set up in buildUi.
    return {m_combos[3 * row]->currentText(), m_combos[3 * row + 1]->currentText(), m_edits[row]->text(),
            m_combos[3 * row + 2]->currentText()};
}

void FilterBuilder::BuildFilterExpression()
{
    // Every row is rebuilt, not only the one just left. Rows whose parts are all empty give no
    // memo line, so the lines close up.
    for (int row = 0; row < m_params.rows; ++row)
        m_rowParts[row] = filterRowParts(rowTexts(row), *m_params.fields);
    Memo1->setPlainText(filterMemoLines(m_rowParts).join(QLatin1Char('\n')));
}

void FilterBuilder::FormShow()
{
    writeStatus();
}

void FilterBuilder::writeStatus()
{
    // Follows the table's own flag rather than the radio buttons, so a filter that was refused and
    // switched off shows as off.
    Label2->setText(m_table && m_table->filtered() ? QStringLiteral("Bekapcsolva") : QStringLiteral("Kikapcsolva"));
}

void FilterBuilder::writeCounts()
{
    // Views are looked up by object name. A view that is missing or hidden is skipped. Its count
    // label is found by the child name "Label2".
    for (const QString& name : m_params.countViews) {
        auto* view = qobject_cast<QWidget*>(vem::ui::formByName(name));
        if (!view || !view->isVisible())
            continue;
        if (auto* count = view->findChild<QLabel*>(QStringLiteral("Label2")))
            vem::forms::showRowCount(*count, m_table);
    }
}

void FilterBuilder::BitBtn2Click()
{
    // m_table is null before bind.
    if (!m_table)
        return;
    // A button pressed from the keyboard, or clicked by the program, leaves the focus where it
    // was: the rows the user was typing into are taken now, as leaving them would have.
    if (isRowControl(QApplication::focusWidget()))
        BuildFilterExpression();
    {
        // Setting the text ends an edit the table holds (an entry dialog's chosen product gives
        // up its lock), and the grids showing the table read its rows once, when all is set.
        const vem::db::ControlsDisabled quiet(m_table);
        m_table->setFiltered(false);
        // The filter text comes from the memo as it stands, so edits typed into it directly are
        // applied. Example: the lines "TIP = 'A' And" and "ME = 'db' " give "TIP = 'A' And ME =
        // 'db'".
        const QString text = filterTextOfMemo(vem::forms::memoText(*Memo1).split(QLatin1Char('\n')));
        // Both failures switch the filter off; only a refused text shows the message.
        bool refused = false, lost = false;
        try {
            m_table->setFilter(text);
            m_table->setFiltered(RadioButton1->isChecked());
            // The rows are read here, where a read the server refuses or loses is caught, and
            // not later by the grids with the filter shown on.
            m_table->refresh();
            m_table->readRows();
        } catch (const vem::db::FilterError&) {
            refused = true;
        } catch (const vem::db::DbError& e) {
            // A lost connection is no fault of the text: the connection tells of it itself.
            (e.lossTold() ? lost : refused) = true;
        }
        // Only the flag is reset; the text just set is not taken back.
        if (refused || lost) {
            if (refused)
                vem::ui::ShowMessageBox(QStringLiteral("Szűrő beállítása:"), QStringLiteral("Hibás a szűrési feltétel !!!"));
            // The rows are read without the filter again: it is off.
            m_table->setFiltered(false);
            m_table->refresh();
        }
    }
    // The flag as it stands, and the rows now in view, whether the text was taken or refused.
    writeStatus();
    // Runs after the ControlsDisabled scope has ended, so the counts are taken from the rows as
    // now read.
    writeCounts();
}

void FilterBuilder::BitBtn3Click()
{
    // Only the controls and the memo are cleared. m_rowParts keeps its last rebuild, and Label2 is
    // not rewritten.
    for (QComboBox* c : m_combos) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QLineEdit* e : m_edits)
        e->clear();
    Memo1->clear();
    RadioButton2->setChecked(true);
}

void FilterBuilder::BitBtn1Click()
{
    close();
}

} // namespace vem::overviews
