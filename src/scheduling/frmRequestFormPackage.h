#pragma once

#include <QDialog>

class Rows;

class QLabel;
class QRadioButton;
class QTableWidget;
class QWidget;

// Pending Requests Form (Industrial/Package): the department's prepaid requests; Recognized
// records the selected one as recognised and previews its request form, Print Request Form
// previews the form alone.
class frmRequestFormPackage : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestFormPackage(QWidget *parent = nullptr);

    // Records the request of that charge slip recognised; a failure is told and gives false.
    bool Update_PrintStatus(const QString &reference);

    void Form_Load();
    void optDepartment_Click(int index);
    void LoadPrepaidRequests();
    void cmdAccept_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void done(int result) override;

    QTableWidget *grdRequest() const { return m_grid; }

private:
    // Adds a batch of prepaid requests at the grid's end.
    void appendRequests(const Rows &rows);
    QString currentCell(int column) const;
    void PrintRequestForm();

    QList<QRadioButton *> m_departments;
    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_closed = false;
};
