// TForm158: the master-data selector.
#include "masterdata/master_data_selector.h"

#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/typing_limit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace vem::masterdata {

namespace {
// One entry of the selector's list: the name shown and typed, and the dialog it opens.
struct Procedure {
    const char* name;
    const char* form; //!< the object name of the dialog it opens
};

// In list order.
const Procedure procedures[] = {
    {"Ár típus", "Form3"},
    {"Termék típus", "Form4"},
    {"Termék csoport", "Form5"},
    {"Vemsor típus", "Form6"},
    {"Település", "Form7"},
    {"Ország", "Form8"},
    {"Gyártó - felvétel", "Form9"},
    {"Gyártó - módosítás", "Form11"},
    {"Gyártó - törlés", "Form10"},
    {"Szállító - felvétel", "Form13"},
    {"Szállító - módosítás", "Form15"},
    {"Szállító - törlés", "Form14"},
    {"Termék - felvétel", "Form24"},
    {"Termék - módosítás", "Form25"},
    {"Termék - törlés", "Form27"},
    {"Vemsor - felvétel", "Form19"},
    {"Vemsor - módosítás", "Form20"},
    {"Vemsor - törlés", "Form23"},
};

// "Szállító - módosítás" has 20 characters, so with 16 allowed it can only be chosen from the
// list, never typed whole.
constexpr int typedLength = 16;
const QSize clientSize(256, 108);
} // namespace

TForm158::TForm158(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form158"));
    buildUi();
}

void TForm158::buildUi()
{
    setWindowTitle(QStringLiteral("Törszadatok karbantartása:"));
    setFixedSize(clientSize);
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Eljárás"), QRect(16, 14, 100, 17));
    ComboBox1 = vem::forms::place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(16, 32, 224, 22));
    ComboBox1->setEditable(true);
    // A typed text is never added to the list, so the list always holds the procedures alone.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // No completion: it would turn a typed "ár típus" into the item "Ár típus", where only the
    // exact name opens a dialog.
    ComboBox1->setCompleter(nullptr);
    for (const Procedure& p : procedures)
        ComboBox1->addItem(QString::fromUtf8(p.name));
    // The list holds longer names than may be typed; choosing one keeps it whole.
    vem::forms::limitTyping(ComboBox1->lineEdit(), typedLength);
    // The first procedure, "Ár típus", is shown on first opening; later openings keep the last
    // choice.
    ComboBox1->setCurrentIndex(0);
    vem::forms::setHint(ComboBox1, QStringLiteral("Végrehajtandó karbantartási eljárás !"));
    Label1->setBuddy(ComboBox1);

    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Végrehajt"), QRect(16, 68, 104, 28),
                                    QStringLiteral("Kiválasztott karbantartási eljárás végrehajtása !"));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(136, 68, 104, 28),
                                    QStringLiteral("Befejezés !"));
    setTabOrder(ComboBox1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
}

// Compares the text with each name in list order, exactly and case-sensitively. "Ár típus" opens
// Form3; "ár típus" matches none and gets the error box.
void TForm158::BitBtn2Click()
{
    const QString chosen = ComboBox1->currentText();
    for (const Procedure& p : procedures) {
        if (chosen != QString::fromUtf8(p.name))
            continue;
        const QString name = QString::fromLatin1(p.form);
        // qobject_cast gives null both when no form has that name and when the form is not a
        // QDialog, and either case throws.
        auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(name));
        if (!dialog)
            throw std::logic_error("the master-data selector finds no dialog " + name.toStdString());
        // A dialog already on screen is left as it is; the method returns without opening a second
        // one.
        if (!dialog->isVisible())
            vem::ui::showModal(dialog);
        return;
    }
    // Reached only when no name matched.
    vem::ui::ShowErrorBox(QStringLiteral("Hibás (nem létező) eljárás !!!"));
}

void TForm158::BitBtn1Click()
{
    close();
}

} // namespace vem::masterdata
