// The warehouse row in data-aware controls.
#include "masterdata/warehouse_record_dialog.h"

#include "data/module/data_module.h"
#include "masterdata/navigator_hints.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_text.h"
#include "platform/forms/focus_next.h"

#include <QLabel>
#include <QPushButton>

namespace vem::masterdata {

using vem::forms::DbNavigator;

namespace {
// The edit is created unbound; bindControls later gives it its data source and field.
forms::DbEdit* dbEdit(QWidget* parent, const char* name, const QRect& geometry, bool readOnly)
{
    auto* edit = new forms::DbEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(readOnly);
    return edit;
}
} // namespace

WarehouseRecordDialog::WarehouseRecordDialog(const WarehouseRecordParams& params, QWidget* parent)
    : WarehouseDialog(params.dialog, parent), m_readOnly(params.readOnly)
{
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons(params.buttons);
    setNavigatorHints(*DBNavigator1);
    // The width is 25 pixels per visible button: the delete dialog's five buttons give 125, and
    // the modify dialog's seven give 175, starting at x 240.
    DBNavigator1->setGeometry(240, 6, 25 * int(params.buttons.size()), 25);

    Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Vemsor név"), QRect(8, 44, 244, 17));
    // The name edit is read-only in both dialogs, whatever params.readOnly says; the modify dialog
    // changes the name through its own rename button.
    DBEdit1 = dbEdit(this, "DBEdit1", QRect(256, 42, 150, 21), true);
    // The name edit's base colour is set to the tooltip background, unlike the other edits.
    QPalette tinted = DBEdit1->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    DBEdit1->setPalette(tinted);
    Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Vemsor típus"), QRect(8, 72, 244, 17));
    DBLookupComboBox1 = addTypeList(QRect(256, 70, 150, 21));
    Label6 = addLabel(QStringLiteral("Label6"), params.receiptPrefixCaption, QRect(8, 100, 244, 17));
    // The prefix edits, the three other edits, the memo and the type list all follow m_readOnly,
    // so the delete dialog shows them read-only.
    DBEdit3 = dbEdit(this, "DBEdit3", QRect(256, 98, 50, 21), m_readOnly);
    Label7 = addLabel(QStringLiteral("Label7"), QStringLiteral("Kiadási bizonylat előtag"), QRect(8, 128, 244, 17));
    DBEdit4 = dbEdit(this, "DBEdit4", QRect(256, 126, 50, 21), m_readOnly);
    Label8 = addLabel(QStringLiteral("Label8"), QStringLiteral("Vemsor közi átvezetési bizonylat előtag"), QRect(8, 156, 244, 17));
    DBEdit5 = dbEdit(this, "DBEdit5", QRect(256, 154, 50, 21), m_readOnly);
    Label9 = addLabel(QStringLiteral("Label9"), QStringLiteral("Egyéb - A"), QRect(8, 184, 244, 17));
    DBEdit6 = dbEdit(this, "DBEdit6", QRect(256, 182, 180, 21), m_readOnly);
    Label10 = addLabel(QStringLiteral("Label10"), QStringLiteral("Egyéb - B"), QRect(8, 212, 244, 17));
    DBEdit7 = dbEdit(this, "DBEdit7", QRect(256, 210, 180, 21), m_readOnly);
    Label11 = addLabel(QStringLiteral("Label11"), QStringLiteral("Egyéb - C"), QRect(8, 240, 244, 17));
    DBEdit8 = dbEdit(this, "DBEdit8", QRect(256, 238, 180, 21), m_readOnly);
    Label18 = addLabel(QStringLiteral("Label18"), QStringLiteral("Vemsor leírás"), QRect(8, 268, 244, 17));
    DBMemo1 = new forms::DbMemo(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setGeometry(256, 266, 296, 80);
    // Tab leaves the memo instead of typing a tab character, so the memo keeps its place in the
    // chain set below.
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setReadOnly(m_readOnly);
    DBMemo1->setTabChangesFocus(true);
    Label12 = addLabel(QStringLiteral("Label12"), QStringLiteral("Létrehozás dátuma:"), QRect(440, 44, 118, 17));
    // DBText1 and DBText2 only display LRDAT and VEMZKOD; nothing here edits the creation date or
    // the internal code.
    DBText1 = new forms::DbText(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setGeometry(440, 64, 118, 17);
    Label13 = addLabel(QStringLiteral("Label13"), QStringLiteral("Belső kód:"), QRect(440, 88, 118, 17));
    DBText2 = new forms::DbText(this);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setGeometry(440, 108, 118, 17);

    // The chain runs from the name to the memo and on to the finish button. The delete dialog
    // inserts its own button after this constructor has run.
    setTabOrder(DBEdit1, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
    setTabOrder(DBEdit5, DBEdit6);
    setTabOrder(DBEdit6, DBEdit7);
    setTabOrder(DBEdit7, DBEdit8);
    setTabOrder(DBEdit8, DBMemo1);
    setTabOrder(DBMemo1, BitBtn1);
    // Enter moves focus onward from the edits and the type list; the memo is not in this list.
    vem::forms::focusNextOnEnter({DBEdit1, DBLookupComboBox1, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8});
    vem::forms::noAutoDefaultButtons(this);
}

void WarehouseRecordDialog::bindControls(vem::data::TDataModule2& module)
{
    // Every control is bound to the same dsr_Vemsor source, so all of them show the navigator's
    // current row.
    vem::db::DataSource* source = module.dataSource(QStringLiteral("dsr_Vemsor"));
    DBNavigator1->setDataSource(source);
    // Each edit is paired with its Vemsor column, and the loop below sets the source and field for
    // all seven.
    const std::pair<forms::DbEdit*, const char*> edits[] = {{DBEdit1, "RNEV"},     {DBEdit3, "BBIZETAG"},
                                                            {DBEdit4, "KBIZETAG"}, {DBEdit5, "RKBIZETAG"},
                                                            {DBEdit6, "EA"},       {DBEdit7, "EB"},
                                                            {DBEdit8, "EC"}};
    for (const auto& [edit, field] : edits) {
        edit->setDataSource(source);
        edit->setFieldName(QString::fromLatin1(field));
    }
    // The list draws its choices from dsr_T_Rtip and writes the chosen RTIP into the warehouse
    // row's RTIP.
    bindTypeList(DBLookupComboBox1, module);
    DBLookupComboBox1->setDataSource(source);
    DBLookupComboBox1->setFieldName(QStringLiteral("RTIP"));
    DBLookupComboBox1->setReadOnly(m_readOnly);
    DBMemo1->setDataSource(source);
    DBMemo1->setFieldName(QStringLiteral("RLEIR"));
    DBText1->setDataSource(source);
    DBText1->setFieldName(QStringLiteral("LRDAT"));
    DBText2->setDataSource(source);
    // VEMZKOD is the code that the delete dialog upper-cases into a slot letter.
    DBText2->setFieldName(QStringLiteral("VEMZKOD"));
}

} // namespace vem::masterdata
