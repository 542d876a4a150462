#pragma once

#include <QDialog>

class QTableWidget;

// CDF Viewing: the patient's fund (PDAF) allocations per department, what each granted and what
// is left. The caller sets HospNum and IdNum and the caption, then shows it modally.
class frmPDAF : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
public:
    explicit frmPDAF(QWidget *parent = nullptr);

    QString HospNum;
    QString IdNum;

    void Form_Load();
    QTableWidget *grdFund() const { return m_grid; }

private:
    QTableWidget *m_grid = nullptr;
};
