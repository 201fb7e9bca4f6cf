// TForm55: the product search, one edit per search column, the ticked column's edit searching
// with case ignored and the table ordered by that column.
#pragma once

#include "overviews/lookup_search_dialog.h"

#include <array>

class QLineEdit;
class QRadioButton;

namespace vem::forms {
class ColumnSearch;
}

namespace vem::overviews {

class TForm55 : public LookupSearchDialog {
    Q_OBJECT
public:
    explicit TForm55(QWidget* parent = nullptr);

    vem::forms::ColumnSearch* search() const { return m_search; }

    // Radio button N chooses edit N, product column N and grid column N.
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;

protected:
    //! Chooses "Megnevezés": the table ordered by name, read again and on its first row, the six
    //! edits empty, the first one alone enabled and tinted, as its grid column.
    void showSearch() override;
    void searchTable(vem::db::Table* table) override;

private:
    void buildSearchPanel();

    std::array<QRadioButton*, 6> m_radios{};
    std::array<QLineEdit*, 6> m_edits{};
    vem::forms::ColumnSearch* m_search;
};

} // namespace vem::overviews
