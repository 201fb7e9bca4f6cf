// The four valued inventory lists: by product (TForm160 on screen, TForm161 to print) and by
// warehouse (TForm163 on screen, TForm164 to print), on one base.
#pragma once

#include "reports/valued_inventory_dialog.h"

namespace vem::reports {

class TForm160 : public ValuedInventoryDialog {
    Q_OBJECT
public:
    explicit TForm160(QWidget* parent = nullptr);
};

class TForm161 : public ValuedInventoryDialog {
    Q_OBJECT
public:
    explicit TForm161(QWidget* parent = nullptr);
};

class TForm163 : public ValuedInventoryDialog {
    Q_OBJECT
public:
    explicit TForm163(QWidget* parent = nullptr);
};

class TForm164 : public ValuedInventoryDialog {
    Q_OBJECT
public:
    explicit TForm164(QWidget* parent = nullptr);
};

} // namespace vem::reports
