#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Password verification: a person proves an employee code and password against the hospital
// database before the caller goes on. The caller reads OKProceed, VerifyID and VerifyName after
// the modal showing. Three refused tries close the window refused.
class frmDeletePassword : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool OKProceed MEMBER OKProceed)
    Q_PROPERTY(QString Remarks MEMBER Remarks)
public:
    static constexpr int MaxTries = 3;

    explicit frmDeletePassword(QWidget *parent = nullptr);

    bool OKProceed = false;
    // The prompt handed over by an opener by name, shown in place of the standard one.
    QString Remarks;
    QString VerifyID;
    static QString VerifyName; // kept from one showing to the next

    // The prompt a caller may set before the showing.
    QLabel *lblRemarks() const { return m_remarks; }
    // Only `employeeCode` may be proved: the code box holds it and cannot be changed.
    void requireEmployee(const QString &employeeCode);

    void Form_Load();
    void Form_Activate();
    void cmdEnter_Click();
    // The check itself: True when the code and password were accepted.
    bool GetPassword(const QString &strEmployeeID, const QString &strPassword);

    int failedTries() const { return m_failures; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_remarks = nullptr;
    QLabel *m_band = nullptr;
    int m_failures = 0;
};
