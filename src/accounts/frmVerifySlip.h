#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Shows what the database holds for one charge-slip number, every department's lines; besides
// the look-up, the department options switch the current department.
class frmVerifySlip : public QDialog
{
    Q_OBJECT
public:
    explicit frmVerifySlip(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdClose_Click();
    void optDepartment_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearGrid();

    QLineEdit *m_txtRefNum = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    QTableWidget *m_grdSlip = nullptr;
    QList<QRadioButton *> m_departments;
};
