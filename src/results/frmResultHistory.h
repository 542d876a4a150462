#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QRadioButton;
class QTableView;
class QTextEdit;

// The texts one request's result has gone through, each shown read-only when chosen. The opener
// sets HospNum, PatientName, DraftVerified (the word naming the history, "Draft ") and
// Requestnum before the show. With all sections in one client, options switch the department
// for the whole program.
class frmResultHistory : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString DraftVerified MEMBER DraftVerified)
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
public:
    explicit frmResultHistory(QWidget *parent = nullptr);

    // The list's field holding the text as stored (rich text).
    static constexpr int TextField = 10;

    QString HospNum;
    QString PatientName;
    QString DraftVerified;
    QString Requestnum;

    void Form_Load();
    void ShowPrevious();
    void optDepartment_Click(int index);
    void grdList_DblClick();

    QTableView *grdList() const { return m_list; }
    QTextEdit *txtInterpretation() const { return m_text; }
    QRadioButton *optDepartment(int index) const { return m_departments.value(index - 1); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QRadioButton *> m_departments;
    QLabel *m_title = nullptr;
    QTableView *m_list = nullptr;
    QTextEdit *m_text = nullptr;
};
