#pragma once

#include <QDialog>

class QLineEdit;
class QTableWidget;
class Rows;

// The list grids of the cash windows: read-only, whole rows chosen, the rows of a procedure with
// its field names as headings, the first row current.
namespace CashGrid {
QTableWidget *make(QWidget *parent, const QString &name);
// Shows the rows (headed by their columns) and makes the first current.
void show(QTableWidget *grid, const Rows &rows);
// Adds the rows at the grid's end.
void append(QTableWidget *grid, const Rows &rows);
} // namespace CashGrid

// List of Cash Patient: the cash assessments of the current section's kind waiting to be
// charged, narrowed by the start of the patient's name. Choosing one hands its name and
// assessment number to the cash-patient window, which finds the patient.
class frmCashList : public QDialog
{
    Q_OBJECT
public:
    explicit frmCashList(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("List of Cash Patient"); }

    void Form_Load();
    void cmdSearch_Click();
    void grdResult_DblClick();
    void cmdClose_Click();

    QLineEdit *txtSearch() const { return m_search; }
    QTableWidget *grdResult() const { return m_grid; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QString &text);

    QLineEdit *m_search = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_unloaded = false;
};
