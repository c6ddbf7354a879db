#pragma once
// The start-up tip: a notice shown at the main window's first activation
// unless the user turned it off, and again from Help > Tip. Its Close
// button stores the "don't show again" choice (Tip/GiaVisto "1" or "0").

#include "platform/settings/SettingsStore.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavix {

class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(const settings::SettingsStore& store, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QCheckBox* chkNoshow = nullptr;
    QPushButton* cmdClose = nullptr;

    // True when the stored choice turns the tip off at start-up.
    static bool GiaVisto(const settings::SettingsStore& store);

private:
    void cmdClose_Click();
    settings::SettingsStore store_;
};

}  // namespace tavix
