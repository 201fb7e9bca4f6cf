// What the four filter builders share: condition rows of field, operator, value and connective,
// the memo of filter lines rebuilt from them, and "Beállít", which hands the lines to a shared
// table object as its filter text and switches the filter on or off.
#pragma once

#include "overviews/filter_lines.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vem::db {
class Table;
}

namespace vem::overviews {

//! What tells one builder from another.
struct FilterBuilderParams {
    QString objectName;  //!< "Form105"
    QString caption;     //!< " Termék adatok szűrése:"
    QString tableObject; //!< "tbl_T_Termek"
    int rows = 3;        //!< condition rows, 5 or 3
    const QList<FilterField>* fields = nullptr; //!< the field combos' captions, in order
    QSize clientSize;
    QString applyHint; //!< "Beállít"'s "short|long" hint
    QString resetHint; //!< "Alaphelyzet"'s
    bool buttonsFirstInTabOrder = false; //!< otherwise the rows come first, the buttons last
    bool memoScrollBar = false;          //!< a vertical scroll bar on the memo
    bool rebuildOnEnter = false;         //!< entering a row control rebuilds the memo too
    //! The views, by object name, whose record count (Label2) "Beállít" rewrites while they show.
    QStringList countViews;
};

class FilterBuilder : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! Label2 from the table's flag; rows, memo and radio choice stay as last left.
    void FormShow() override;
    //! The memo rebuilt from the rows (and the row parts kept).
    void BuildFilterExpression();
    //! "Beállít": the memo's lines become the table's filter text, switched on or off.
    void BitBtn2Click();
    //! "Alaphelyzet": rows and memo cleared, "Kikapcsolva" chosen; the table is not touched.
    void BitBtn3Click();
    //! "Befejezés".
    void BitBtn1Click();

    //! The row controls by their numbers: ComboBox1..(3 × rows), Edit1..rows.
    QComboBox* comboBox(int number) const { return m_combos.value(number - 1); }
    QLineEdit* edit(int number) const { return m_edits.value(number - 1); }
    //! The parts of every row as the last rebuild made them.
    const QList<FilterRowParts>& rowParts() const { return m_rowParts; }
    vem::db::Table* table() const { return m_table; }

    QFrame* Panel1;
    QPushButton* BitBtn2; // Beállít
    QPushButton* BitBtn3; // Alaphelyzet
    QPushButton* BitBtn1; // Befejezés
    QLabel* Label1;
    QLabel* Label2; // Bekapcsolva / Kikapcsolva
    QFrame* Panel2;
    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo1;
    QFrame* Panel3;
    QRadioButton* RadioButton1; // Bekapcsolva
    QRadioButton* RadioButton2; // Kikapcsolva

protected:
    FilterBuilder(const FilterBuilderParams& params, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void setTabOrder();
    bool isRowControl(const QObject* object) const;
    FilterRowTexts rowTexts(int row) const;
    void writeStatus();
    void writeCounts();

    FilterBuilderParams m_params;
    QList<QComboBox*> m_combos; // three per row: field, operator, connective
    QList<QLineEdit*> m_edits;  // one per row: the value
    QList<FilterRowParts> m_rowParts;
    vem::db::Table* m_table = nullptr;
};

} // namespace vem::overviews
