#pragma once

#include <QDialog>

// A pick list's Select, Close and cancel, written once: the opener shows the list modally and
// reads Valid, true only after a pick, then what the list declares it hands back. Select (its
// button, a double-click or Enter in the list) ends the list through choose(); Close, Escape and
// the close box end it without a pick.
class PickDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Valid MEMBER Valid)
public:
    bool Valid = false;

    void cmdClose_Click() { reject(); }
    void reject() override
    {
        Valid = false;
        QDialog::reject();
    }

protected:
    using QDialog::QDialog;
    // Ends the list with the pick the opener reads.
    void choose()
    {
        Valid = true;
        accept();
    }
};
