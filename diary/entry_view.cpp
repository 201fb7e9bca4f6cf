// TForm112: the diary's entries one at a time.
#include "diary/entry_view.h"

#include "data/module/data_module.h"
#include "diary/diary_controls.h"
#include "diary/entry_report.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vem::diary {

namespace {

// The view's fixed size. The text edit and the memo span 520 - 24 = 496 pixels, and Befejezés sits
// at (404, 316).
constexpr QSize viewSize(520, 360);

// The description's lines as the page prints them: no empty line after the last one.
QString descriptionLines(const QString& stored)
{
    // For example, "a\nb\n" becomes "a\nb". Only one trailing line break is removed, so "a\n\n"
    // keeps one.
    QString text = descriptionText(stored);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

TForm112::TForm112(QWidget* parent) : FormDialog(parent)
{
    buildUi();
}

void TForm112::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    using vem::forms::place;
    using Action = vem::forms::DbNavigator::Action;
    setObjectName(QStringLiteral("Form112"));
    setWindowTitle(QStringLiteral("Határidő napló bejegyzések áttekintése:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(viewSize);

    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Naplóbejegyzések száma"), QRect(12, 14, 150, 17));
    // A placeholder until FormShow writes the count.
    Label7 = addLabel(this, QStringLiteral("Label7"), QStringLiteral("0"), QRect(166, 14, 70, 17));
    DBNavigator1 = place<vem::forms::DbNavigator>(this, QStringLiteral("DBNavigator1"), QRect(250, 8, 150, 28));
    // Only moving and refreshing: the navigator offers no insert, delete or edit.
    DBNavigator1->setVisibleButtons({Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh});
    SpeedButton1 = place<QToolButton>(this, QStringLiteral("SpeedButton1"), QRect(412, 8, 96, 28));
    SpeedButton1->setText(QStringLiteral("Nyomtatás"));
    // Without focus, the print button stays out of the tab chain set below.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    vem::forms::setHint(SpeedButton1, QStringLiteral("Nyomtatás|Adatok nyomtatása !"));

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Dátum"), QRect(12, 44, 90, 17));
    DBEdit1 = place<vem::forms::DbEdit>(this, QStringLiteral("DBEdit1"), QRect(12, 62, 90, 22));
    DBEdit1->setFieldName(QStringLiteral("DAT"));
    // The date gets the same sky-blue tint as the entry dialogs' date edit.
    tintBase(DBEdit1, vem::forms::skyBlue());
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Időpont"), QRect(116, 44, 70, 17));
    DBEdit2 = place<vem::forms::DbEdit>(this, QStringLiteral("DBEdit2"), QRect(116, 62, 56, 22));
    DBEdit2->setFieldName(QStringLiteral("TIME"));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Szöveg"), QRect(12, 92, 90, 17));
    DBEdit3 = place<vem::forms::DbEdit>(this, QStringLiteral("DBEdit3"), QRect(12, 110, viewSize.width() - 24, 22));
    DBEdit3->setFieldName(QStringLiteral("SZOV"));
    for (vem::forms::DbEdit* e : {DBEdit2, DBEdit3})
        tintBase(e, vem::forms::tooltipBackground());
    // All three edits only display the current row.
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->setReadOnly(true);
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Leírás"), QRect(12, 140, 90, 17));
    DBMemo1 = place<vem::forms::DbMemo>(this, QStringLiteral("DBMemo1"), QRect(12, 158, viewSize.width() - 24, 148));
    DBMemo1->setFieldName(QStringLiteral("LEIR"));
    DBMemo1->setReadOnly(true);
    setBothScrollBars(DBMemo1);
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                        QRect(viewSize.width() - 116, viewSize.height() - 44, 104, 30), QStringLiteral("Befejezés !"));

    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBMemo1);
    setTabOrder(DBMemo1, BitBtn1);
    vem::forms::focusNextOnEnter({DBEdit1, DBEdit2, DBEdit3});
    vem::forms::noAutoDefaultButtons(this);

    connect(SpeedButton1, &QToolButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm112::bind()
{
    // One data source feeds the navigator and all four data-aware controls, so moving with the
    // navigator changes what they show.
    vem::data::TDataModule2& module = diaryModule(QStringLiteral("Form112"));
    m_diary = module.tbl_HInaplo;
    auto* source = module.dataSource(QStringLiteral("dsr_HInaplo"));
    DBNavigator1->setDataSource(source);
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->setDataSource(source);
    DBMemo1->setDataSource(source);
}

void TForm112::FormShow()
{
    // Showing the view before bind() throws here instead of counting rows of a null table.
    if (!m_diary)
        throw vem::db::UsageError(QStringLiteral("Form112: the data module is not bound"));
    vem::forms::showRowCount(*Label7, m_diary);
}

void TForm112::SpeedButton1Click()
{
    // The report comes from the form registry. A missing report or an unbound view throws before
    // anything is filled.
    auto* report = vem::ui::form<TQuickReport113>();
    if (!report || !m_diary)
        throw vem::db::UsageError(QStringLiteral("Form112 prints on QuickReport113"));
    const vem::db::Table& t = *m_diary;
    // The braces follow EntryPrint's member order, so OK comes before SZOV. The OK field's text
    // goes in as the table gives it.
    report->fill({t.asString(u"DAT"), t.asString(u"TIME"), t.asString(u"OK"), t.asString(u"SZOV"),
                  descriptionLines(t.asString(u"LEIR"))});
    report->previewReport(this);
}

} // namespace vem::diary
