// The layout check of a shown window.
#include "tests/support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace vem::test {

using Kind = LayoutFinding::Kind;

namespace {

// Controls are named by their object name, or by their class name when that is empty. Allowances
// compare against this same text, so an unnamed widget is matched by its class name.
QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Formats a rectangle as position and size, e.g. a QRect at 10,20 that is 80 wide and 24 high
// becomes "(10,20 80x24)".
QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The text as a button shows it: "&&" is one ampersand, a single "&" marks the mnemonic.
QString shownText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand with a character after it is skipped and that next character is kept. So
        // "&&Save" gives "&Save", "&Open" gives "Open", and a trailing "&" stays because nothing
        // follows it.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The widest line of a text and the height of its lines.
QSize plainTextSize(const QFontMetrics& fm, const QString& text)
{
    // An empty text still splits into one line, so it needs width 0 and one line's height.
    // "ab\ncd" needs the wider line's advance and twice fm.height().
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, int(lines.size()) * fm.height()};
}

// Controls whose children are their own parts, never controls placed by a dialog.
bool isLeafControl(const QWidget* w)
{
    // walk checks these widgets themselves but never descends into their children.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// The children a dialog placed: visible, not windows of their own, not the parts Qt adds.
QList<QWidget*> placedChildren(const QWidget* parent)
{
    // Only direct children are taken. A hidden child is skipped together with its whole subtree,
    // because walk recurses only through what this returns.
    QList<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || w->objectName().startsWith(u"qt_"))
            continue;
        out << w;
    }
    return out;
}

// The area of the parent its controls must stay in.
QRect clientArea(const QWidget* parent)
{
    // A group box's controls must sit inside the frame rectangle the style reports. The option
    // carries the title and the checkbox subcontrol so the style lays the box out as it is shown.
    if (auto* box = qobject_cast<const QGroupBox*>(parent)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    }
    // A framed child container loses its frame width; a window, or any other widget, offers its
    // whole rect.
    if (!parent->isWindow())
        if (auto* frame = qobject_cast<const QFrame*>(parent))
            return frame->contentsRect();
    return parent->rect();
}

// size is compared with room by checkText, and occupied aligns size inside room. When wrapped,
// only the height is compared, because wrapping makes the width fit.
struct LabelText {
    QSize size;    // what the text needs
    QRect room;    // where the label lays it out, in the label's coordinates
    bool wrapped = false;
};

// room is the contents rect shrunk by the margin on every side, then by the indent on each aligned
// side. Example: contents 100x20, margin 2 and left indent 4 give a room 92 wide and 16 high. A
// negative indent stands for the label default: half an 'x' when the label has a frame, else
// nothing.
LabelText labelText(const QLabel* label)
{
    LabelText t;
    const int margin = label->margin();
    t.room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    if (indent > 0) {
        const Qt::Alignment a = label->alignment();
        if (a & Qt::AlignLeft)
            t.room.setLeft(t.room.left() + indent);
        if (a & Qt::AlignRight)
            t.room.setRight(t.room.right() - indent);
        if (a & Qt::AlignTop)
            t.room.setTop(t.room.top() + indent);
        if (a & Qt::AlignBottom)
            t.room.setBottom(t.room.bottom() - indent);
    }
    const QFontMetrics fm = label->fontMetrics();
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    t.wrapped = label->wordWrap();
    if (rich) {
        // Rich text is measured by a QTextDocument with the label's font and no document margin.
        // Unwrapped, the width is its ideal width; wrapped, the width is set to the room's before
        // the size is read.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        if (t.wrapped)
            doc.setTextWidth(t.room.width());
        t.size = QSize(int(std::ceil(t.wrapped ? doc.size().width() : doc.idealWidth())), int(std::ceil(doc.size().height())));
    } else if (t.wrapped) {
        // The 100000 height leaves the bounding box free to grow downward, so the result is the
        // wrapped text's true height at the room's width.
        t.size = fm.boundingRect(QRect(0, 0, t.room.width(), 100000), Qt::TextWordWrap | int(label->alignment()), label->text()).size();
    } else {
        t.size = plainTextSize(fm, label->text());
    }
    return t;
}

// Where a control shows something: a plain label only where its text is.
QRect occupied(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    // A label with a frame, a filled background or a pixmap, and every other kind of widget,
    // occupies its whole geometry.
    if (!label || label->frameShape() != QFrame::NoFrame || label->autoFillBackground() || !label->pixmap().isNull())
        return w->geometry();
    // An empty label occupies nothing, so walk and checkPair skip every pair that includes it.
    if (label->text().isEmpty())
        return {};
    const LabelText t = labelText(label);
    // The text is aligned inside its room, clipped to the label, and moved into the parent's
    // coordinates. Example: a label at (10,5) with a left-aligned text 50 wide yields x from 10 to
    // 59.
    const QRect text = QStyle::alignedRect(label->layoutDirection(), label->alignment(), t.size, t.room);
    return text.intersected(label->rect()).translated(label->pos());
}

// Gathers findings for one window, recursing from the window through the children each container
// places; findings keep the order of the walk.
class Checker {
public:
    explicit Checker(QWidget* window) : m_window(window->objectName()) {}

    void walk(QWidget* parent)
    {
        const QList<QWidget*> children = placedChildren(parent);
        const QRect client = clientArea(parent);
        // Each pair of siblings is checked once, with j after i. Only siblings are compared, never
        // controls under different parents.
        for (qsizetype i = 0; i < children.size(); ++i) {
            QWidget* w = children[i];
            if (!client.contains(w->geometry()))
                add(Kind::Outside, nameOf(w), 0, 0,
                    QStringLiteral("%1 in %2 of %3").arg(rectText(w->geometry()), rectText(client), nameOf(parent)));
            const QRect a = occupied(w);
            for (qsizetype j = i + 1; j < children.size() && !a.isEmpty(); ++j)
                checkPair(w, a, children[j]);
            checkText(w);
            if (auto* grid = qobject_cast<QTableView*>(w))
                checkTitles(grid);
            // Only the page a tab widget shows is walked; hidden pages are never checked.
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                if (tabs->currentWidget())
                    walk(tabs->currentWidget());
            } else if (!isLeafControl(w)) {
                walk(w);
            }
        }
    }

    // Public so that checkLayout can return it once walk has finished.
    QList<LayoutFinding> findings;

private:
    // What need and have hold depends on the kind; LayoutFinding::line reads them back per kind.
    void add(Kind kind, const QString& controls, int need, int have, const QString& detail)
    {
        findings.append({kind, m_window, controls, need, have, detail});
    }

    // a is w's occupied area, already known to be non-empty. An overlap stores the intersection's
    // width and height in the need and have slots.
    void checkPair(const QWidget* w, const QRect& a, const QWidget* other)
    {
        const QRect b = occupied(other);
        if (b.isEmpty())
            return;
        const QString names = nameOf(w) + QStringLiteral(" / ") + nameOf(other);
        const QString rects = rectText(a) + QStringLiteral(" and ") + rectText(b);
        const QRect common = a.intersected(b);
        if (!common.isEmpty()) {
            add(Kind::Overlap, names, common.width(), common.height(), rects);
            return;
        }
        // Two texts on one line read as one unless a space parts them.
        if (!isTextLabel(w) || !isTextLabel(other) || a.bottom() < b.top() || b.bottom() < a.top())
            return;
        // This counts the blank columns between the rectangles in either order, since QRect::right
        // is left + width - 1. Example: a spans 0 to 49 and b starts at 53, so the gap is 53 - 49
        // - 1 = 3. With a space 4 wide that is a Touch with need 4 and have 3.
        const int gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
        const int space = std::max(w->fontMetrics().horizontalAdvance(u' '), other->fontMetrics().horizontalAdvance(u' '));
        if (gap < space)
            add(Kind::Touch, names, space, gap, rects);
    }

    // The same conditions under which occupied narrows a label to its text.
    static bool isTextLabel(const QWidget* w)
    {
        auto* label = qobject_cast<const QLabel*>(w);
        return label && label->frameShape() == QFrame::NoFrame && !label->autoFillBackground() && label->pixmap().isNull();
    }

    // At most one finding per call: the width is checked first, and the height only if the width
    // fits or heightOnly is set.
    void fits(const QWidget* w, const QString& text, QSize need, QSize have, bool heightOnly = false)
    {
        if (!heightOnly && need.width() > have.width())
            add(Kind::TextCut, nameOf(w), need.width(), have.width(), text);
        else if (need.height() > have.height())
            add(Kind::TextCut, nameOf(w), need.height(), have.height(), text + QStringLiteral(" (height)"));
    }

    void checkText(QWidget* w)
    {
        const QStyle* style = w->style();
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                return;
            const LabelText t = labelText(label);
            fits(w, label->text(), t.size, t.room.size(), t.wrapped);
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty())
                return;
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            // The option mirrors the default and flat features so the style computes the contents
            // rect for the button as it is drawn. The icon's width plus 4 and the style's button
            // margin are added to the text.
            if (push->autoDefault() || push->isDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            QSize need = plainTextSize(fm, shownText(push->text()));
            if (!push->icon().isNull())
                need.rwidth() += push->iconSize().width() + 4;
            need.rwidth() += style->pixelMetric(QStyle::PM_ButtonMargin, &option, push);
            fits(w, push->text(), need, room.size());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            if (button->text().isEmpty())
                return;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const bool radio = qobject_cast<QRadioButton*>(w);
            // The room is the style's area for the text and icon beside the indicator.
            const QRect room = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
            QSize need = plainTextSize(fm, shownText(button->text()));
            if (!button->icon().isNull())
                need.rwidth() += button->iconSize().width() + 4;
            fits(w, button->text(), need, room.size());
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            QStyleOptionToolButton option;
            option.initFrom(tool);
            option.text = tool->text();
            option.toolButtonStyle = tool->toolButtonStyle();
            QSize text = plainTextSize(fm, shownText(tool->text()));
            if (tool->toolButtonStyle() != Qt::ToolButtonTextOnly && !tool->icon().isNull())
                text.rwidth() += tool->iconSize().width() + 4;
            // A tool button's need is the whole size the style wants around text and icon,
            // compared with the button's size.
            const QSize need = style->sizeFromContents(QStyle::CT_ToolButton, &option, text, tool);
            fits(w, tool->text(), need, tool->size());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().isEmpty())
                return;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (box->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
            // need runs from the frame's left edge to the title's end. Example: a frame at 0 that
            // is 100 wide and a title ending at 119 give need 120 and have 100.
            if (title.right() > frame.right())
                add(Kind::TextCut, nameOf(w), title.right() + 1 - frame.left(), frame.width(), box->title());
        }
    }

    // Only the horizontal header is checked, and only its visible sections with a non-empty
    // display title.
    void checkTitles(QTableView* grid)
    {
        const QHeaderView* header = grid->horizontalHeader();
        const QAbstractItemModel* model = grid->model();
        if (!model || !header->isVisible())
            return;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString title = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (title.isEmpty())
                continue;
            QFont font = header->font();
            const QVariant own = model->headerData(section, Qt::Horizontal, Qt::FontRole);
            // A section's own font is resolved over the header's font, so any attribute it leaves
            // unset comes from the header.
            if (own.canConvert<QFont>())
                font = own.value<QFont>().resolve(font);
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = section;
            option.text = title;
            option.fontMetrics = QFontMetrics(font);
            // need is the width the style asks for this section; have is the column's current
            // width.
            const int need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
            const int have = header->sectionSize(section);
            if (need > have)
                add(Kind::TitleCut, QStringLiteral("%1 \"%2\"").arg(nameOf(grid), title), need, have, title);
        }
    }

    QString m_window;
};

// "*" matches any name; every other pattern must equal the name exactly.
bool matches(const QString& pattern, const QString& name)
{
    return pattern == u"*" || pattern == name;
}

} // namespace

QString LayoutFinding::line() const
{
    switch (kind) {
    case Kind::Touch:
        // For Touch, have holds the gap and need the width of a space, so they appear in that
        // order.
        return QStringLiteral("%1: %2 texts %3 px apart, a space is %4: %5").arg(window, controls).arg(have).arg(need).arg(detail);
    case Kind::Overlap:
        return QStringLiteral("%1: %2 overlap by %3x%4 px: %5").arg(window, controls).arg(need).arg(have).arg(detail);
    case Kind::TextCut:
        return QStringLiteral("%1: %2 text needs %3 px, has %4: \"%5\"").arg(window, controls).arg(need).arg(have).arg(detail);
    case Kind::TitleCut:
        return QStringLiteral("%1: %2 title needs %3 px, column is %4").arg(window, controls).arg(need).arg(have);
    case Kind::Outside:
        return QStringLiteral("%1: %2 outside its parent: %3").arg(window, controls, detail);
    }
    return {};
}

// Window and kind must both match. A pair written by checkPair as "a / b" matches in either order;
// otherwise only the first name is compared, and name counts must be equal.
bool allows(const LayoutAllowance& a, const LayoutFinding& f)
{
    if (QString::fromUtf8(a.window) != f.window || a.kind != f.kind)
        return false;
    const QStringList want = QString::fromUtf8(a.controls).split(QStringLiteral(" / "));
    const QStringList got = f.controls.split(QStringLiteral(" / "));
    if (want.size() != got.size())
        return false;
    if (want.size() == 2) // either order
        return (matches(want[0], got[0]) && matches(want[1], got[1])) || (matches(want[0], got[1]) && matches(want[1], got[0]));
    return matches(want[0], got[0]);
}

// The window itself is never tested, only what it places, down to the leaves.
QList<LayoutFinding> checkLayout(QWidget* window)
{
    Checker checker(window);
    checker.walk(window);
    return checker.findings;
}

// Returns the text of each finding that no allowance covers; an empty list means every finding was
// allowed or none was made.
QStringList unexpectedFindings(const QList<LayoutFinding>& findings, const QList<LayoutAllowance>& allowed)
{
    QStringList out;
    for (const LayoutFinding& f : findings)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const LayoutAllowance& a) { return allows(a, f); }))
            out << f.line();
    return out;
}

} // namespace vem::test
