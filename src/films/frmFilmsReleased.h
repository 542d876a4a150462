/*
 * Declares a dialog that is handed a request number, loaded with Form_Load and, after closing,
 * read through its public members. Those members are also Qt properties, so code that holds only a
 * QObject can set and read them by name.
 */
#pragma once

#include "Pickers.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// Films Released: records who released an examination's films and result, who received them,
// when, and whether films, the result or both were handed over.
class frmFilmsReleased : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString RadTech MEMBER RadTech)
    Q_PROPERTY(QString Code MEMBER Code)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString Remarks MEMBER Remarks)
public:
    explicit frmFilmsReleased(QWidget *parent = nullptr);

    QString Requestnum;
    // True only after a save that succeeded. A caller should check this before taking the release
    // as recorded.
    bool Valid = false;
    // Holds the text of the code box, kept in step by its textChanged signal.
    QString RadTech;
    QString Code; // kept empty
    QString Location; // kept empty
    QString Remarks; // kept empty

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();
    void txtRadCode_KeyPress();
    void done(int result) override;

    QDateEdit *dtFilmsDate() const { return m_date; }
    QTimeEdit *dtFilmsTime() const { return m_time; }

private:
    // Kept as a member because Form_Load passes it to the colour scheme after the constructor has
    // built it.
    PickList::Band m_band {};
    QLineEdit *m_radCode = nullptr;
    QLabel *m_radTech = nullptr;
    QLabel *m_lblLastName = nullptr, *m_lblFirstName = nullptr, *m_lblMiddleName = nullptr;
    QLabel *m_lblRequest = nullptr, *m_lblHospital = nullptr, *m_lblAdmission = nullptr;
    QLabel *m_lblChargeSlip = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QLineEdit *m_receivedBy = nullptr;
    QCheckBox *m_filmOnly = nullptr;
    QCheckBox *m_resultOnly = nullptr;
    QCheckBox *m_filmResult = nullptr;
    QPushButton *m_save = nullptr;
};
