#pragma once

#include "OrderGrid.h"

#include <QDialog>
#include <memory>

class ChargeGridModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// A medicine or supply order for one patient, confined or out-patient: the patient picked by
// name, the order lines typed into the order grid, and Save posting every line to the nursing
// stations' log book in one transaction, or refusing them all while a line begun is incomplete.
// frmPHEntry orders from the pharmacy, frmCSEntry from the central supply room.
class frmOrderEntry : public QDialog
{
    Q_OBJECT
public:
    ~frmOrderEntry() override;

    void Form_Load();
    void Form_Unload();
    // Enter in the name box: the patient choice.
    void txtPname_Enter();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void deleteLineKey(); // F3

    OrderGrid &grid() { return *m_grid; }
    // A box of the patient frame by its object name, for the tests.
    QLineEdit *box(const char *name) const;
    void setOutPatient(bool on);
    // The entry box shows what the grid says; the window forwards the box's keys.
    void typeInBox(const QString &text);
    void pressKey(int key);

    void done(int result) override;
    void reject() override;

protected:
    frmOrderEntry(bool pharmacy, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // Shows the grid and its box as OrderGrid holds them; the box takes the focus unless it has
    // just lost it to another control.
    void sync(bool focusBox = true);
    bool FindInPatient();
    bool FindOutPatient();
    bool registrationActive(const QString &idNum);
    void acceptPatient();
    QString logText(const char *what) const;
    // True when nothing typed would be lost, or the user agrees to lose it.
    bool abandonConfirmed() const;

    const bool m_pharmacy;
    std::unique_ptr<ChargeGridModel> m_model;
    std::unique_ptr<OrderGrid> m_grid;
    QTableView *m_view = nullptr;
    QLineEdit *m_txtEntry = nullptr, *m_txtPname = nullptr;
    QLineEdit *m_txtHospNum = nullptr, *m_txtIdNum = nullptr, *m_txtRoomNo = nullptr, *m_txtAgeSex = nullptr;
    QLabel *m_lblMessage = nullptr;
    QRadioButton *m_optOPD = nullptr, *m_optConfined = nullptr;
    QGroupBox *m_items = nullptr;
    QPushButton *m_save = nullptr, *m_cancel = nullptr;
    bool m_accepted = false;
    bool m_outPatientAccepted = false;
    bool m_unloaded = false;
    bool m_syncing = false;
};

class frmPHEntry : public frmOrderEntry
{
    Q_OBJECT
public:
    explicit frmPHEntry(QWidget *parent = nullptr)
        : frmOrderEntry(true, parent)
    {
    }
};

class frmCSEntry : public frmOrderEntry
{
    Q_OBJECT
public:
    explicit frmCSEntry(QWidget *parent = nullptr)
        : frmOrderEntry(false, parent)
    {
    }
};
