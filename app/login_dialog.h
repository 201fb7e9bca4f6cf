// TForm125: the login. It remembers the server settings (never the password) in the local
// store, connects, and brings the server up to the schema: it offers to create the database,
// each missing table and the reference data, and closes only when all of it succeeded.
#pragma once

#include "platform/ui/form_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vem::data {
class TDataModule2;
}

namespace vem::app {

class TForm125 : public vem::ui::FormDialog {
    Q_OBJECT
public:
    explicit TForm125(QWidget* parent = nullptr);
    void bind(vem::data::TDataModule2* dataModule);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    //! True once the dialog was left other than by a completed login ("Befejezés", the window
    //! closed): the application is ending.
    bool ended() const { return m_ended; }

    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();

    void done(int result) override;

    //! The settings keys remembered in the local store, with their edits.
    static const QStringList& settingKeys();

private:
    void buildUi();
    QList<QLineEdit*> settingEdits() const;
    int portNumber() const;
    void connectTo(const QString& database);
    bool ensureDatabase();
    bool ensureTables();
    void importReferenceData();

    vem::data::TDataModule2* m_data = nullptr;
    bool m_ended = false;
};

} // namespace vem::app
