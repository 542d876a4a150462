#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QRadioButton;
class QTableView;
class QTextEdit;

// A patient's earlier results in the current department: the list on the left, the chosen
// result on the right. With all sections in one client, options switch the department for
// the whole program. The opener sets HospNum and PatientName before the show.
class frmPrevious : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
public:
    explicit frmPrevious(QWidget *parent = nullptr);

    // Grid columns as the list shows them: column 0 is the first field of the rows.
    static constexpr int ResultTextField = 13;

    QString HospNum;
    QString PatientName;

    void Form_Load();
    void ShowPrevious();
    void optDepartment_Click(int index);
    void grdList_DblClick();

    QTableView *grdList() const { return m_list; }
    QTextEdit *txtInterpretation() const { return m_result; }
    QLabel *lblNumRows() const { return m_rows; }
    QRadioButton *optDepartment(int index) const { return m_departments.value(index - 1); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QRadioButton *> m_departments;
    QLabel *m_title = nullptr; // lblViewResult
    QTableView *m_list = nullptr;
    QTextEdit *m_result = nullptr;
    QLabel *m_rows = nullptr;
};
