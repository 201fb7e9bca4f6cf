// The layout check of a shown window: visible sibling controls that overlap, texts that run into
// each other, texts wider (or taller) than their control, grid titles wider than their column,
// controls outside their parent's client area. Every finding is one line naming the window, the
// controls and the two sizes; tables of known findings let the intended ones pass.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vem::test {

struct LayoutFinding {
    enum class Kind {
        Overlap,    //!< two visible siblings share pixels (a label by its text, not its box)
        Touch,      //!< two labels' texts side by side with less than a space between them
        TextCut,    //!< a text is wider or taller than the room its control gives it
        TitleCut,   //!< a grid column's title is wider than the column
        Outside,    //!< a control reaches out of its parent's client area
    };
    Kind kind;
    QString window;   //!< object name of the window: "Form19"
    QString controls; //!< "Label12", "Label13 / SpeedButton1", "DBGrid1 \"Bev. biz. el. tag\""
    int need = 0;     //!< pixels the text needs; an overlap's width; a space's width
    int have = 0;     //!< pixels the control gives; an overlap's height; the gap between texts
    QString detail;   //!< the text, or the two rectangles

    QString line() const;
};

//! A finding that the check lets pass: the window, the kind and the controls as the finding
//! names them ("*" stands for any one control), and why it is left as it is.
struct LayoutAllowance {
    const char* window;
    LayoutFinding::Kind kind;
    const char* controls;
    const char* reason;
};

//! The findings of a shown top-level window, in the order of its controls.
QList<LayoutFinding> checkLayout(QWidget* window);

//! Whether the allowance lets the finding pass.
bool allows(const LayoutAllowance& allowance, const LayoutFinding& finding);

//! The lines of the findings that no allowance covers.
QStringList unexpectedFindings(const QList<LayoutFinding>& findings, const QList<LayoutAllowance>& allowed);

} // namespace vem::test
