#pragma once

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QRadioButton;

// Walk-In Patient Entry: a patient without a hospital record is registered under the next
// walk-in number. Opened from the patient list of the assessment window (FromAssessment), a
// save hands the new number back as WalkInNumber, for that window to find the patient at once.
class frmWalkIn : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool NewEntry MEMBER NewEntry)
    Q_PROPERTY(bool FromAssessment MEMBER FromAssessment)
    Q_PROPERTY(QString WalkInNumber MEMBER WalkInNumber)
public:
    explicit frmWalkIn(QWidget *parent = nullptr);

    bool NewEntry = false;
    bool FromAssessment = false;
    QString WalkInNumber;

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();
    // Enter in the birth-date box: the age from the date typed.
    void txtBirth_Enter();
    // "...": the town and province picked from the address list, by their zip code.
    void cmdAddress_Click();
    QString pickedZipCode() const { return m_zipCode; }

    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    void setSex(bool female);
    void setCivilStatus(int index);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QString, QLineEdit *> m_boxes;
    QList<QLineEdit *> m_order;
    QLabel *m_title = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QList<QRadioButton *> m_civil;
    QString m_zipCode; // of the address picked in this opening
};
