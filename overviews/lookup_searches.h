// The lookup searches with one search edit: settlements and countries (two columns chosen by
// radio buttons, each switch ordering the table) and manufacturers, suppliers and warehouses
// (one column, in whatever order the table has).
#pragma once

#include "overviews/lookup_search_dialog.h"

class QLineEdit;
class QRadioButton;

namespace vem::forms {
class SwitchedColumnSearch;
}

namespace vem::overviews {

//! One column the edit searches: its radio button's caption (none: the only column, never
//! switched), the label over the edit while it is chosen, and the edit's length.
struct SearchEditColumn {
    QString radioCaption;
    QString field;
    QString label;
    int maxLength = 0;
};

struct SingleEditSearchParams {
    LookupSearchParams frame;
    QList<SearchEditColumn> columns; //!< at most two
    QString errorCaption;            //!< over "Hiba történt !!!" of a failed search
    bool enterMovesOn = false;       //!< Enter in the edit moves the focus to the next control
};

enum class SingleEditSearch { Settlements, Countries, Manufacturers, Suppliers, Warehouses };

const SingleEditSearchParams& singleEditSearchParams(SingleEditSearch search);

class SingleEditSearchDialog : public LookupSearchDialog {
    Q_OBJECT
public:
    vem::forms::SwitchedColumnSearch* search() const { return m_search; }

    QRadioButton* RadioButton1 = nullptr; // only with two columns
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label3;
    QLineEdit* Edit1;

protected:
    SingleEditSearchDialog(const SingleEditSearchParams& params, QWidget* parent);

    //! Two columns: the first is chosen (ordering the table by it, reading it again, emptying
    //! the edit), then the first row. One column: the edit emptied and the first row, the order
    //! untouched.
    void showSearch() override;
    void searchTable(vem::db::Table* table) override;

private:
    void buildSearchPanel();

    const SingleEditSearchParams& m_params;
    vem::forms::SwitchedColumnSearch* m_search;
};

class TForm50 : public SingleEditSearchDialog {
    Q_OBJECT
public:
    explicit TForm50(QWidget* parent = nullptr);
};

class TForm51 : public SingleEditSearchDialog {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent = nullptr);
};

class TForm52 : public SingleEditSearchDialog {
    Q_OBJECT
public:
    explicit TForm52(QWidget* parent = nullptr);
};

class TForm53 : public SingleEditSearchDialog {
    Q_OBJECT
public:
    explicit TForm53(QWidget* parent = nullptr);
};

class TForm54 : public SingleEditSearchDialog {
    Q_OBJECT
public:
    explicit TForm54(QWidget* parent = nullptr);
};

} // namespace vem::overviews
