#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

// Paid Assessment: the department's assessment items paid at the cashier, found by the patient,
// and the items of one official receipt handed to the assessment window.
class frmCashCommunication : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString OrNumber READ orNumber)
public:
    explicit frmCashCommunication(QWidget *parent = nullptr);

    QString orNumber() const { return m_orNumber; }

    void Form_Load();
    void SearchPaid(const QString &text);
    void cmdProcess_Click();
    void cmdClose_Click();

    QLineEdit *searchBox() const { return m_search; }
    QTableView *grid() const { return m_grid; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_search = nullptr;
    QTableView *m_grid = nullptr;
    QString m_orNumber;
};
