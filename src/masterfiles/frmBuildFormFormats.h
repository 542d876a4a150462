#pragma once

#include "SectionExamSearch.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The result form formats: gives an exam of the current department its format, and keeps the
// department's list of formats (add, change) in a panel over the window.
class frmBuildFormFormats : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuildFormFormats(QWidget *parent = nullptr);

    bool Form_Load();
    void LoadList();
    void EnableEntry();
    void DisableEntry();

    // The exam search: "..." keeps the format boxes when the exam has no format, Enter empties them.
    void cmdSearch_Click();
    void txtExamID_Enter();
    void cmdFormat_Click();
    void cmdSave_Click();
    void cmdView_Click();
    void txtFormatID_F10();
    void cmdAdd_Click();
    void grdExam_Click(int row);
    void cmdSave2_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdClose_Click();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SearchExam(bool emptyFormatWithout);
    void finishSave();
    QLineEdit *edit(const char *name);
    QPushButton *button(const char *name, const QString &caption);

    PickedExam m_exam; // the exam last found
    QLineEdit *m_examId = nullptr;
    QLineEdit *m_examName = nullptr;
    QLineEdit *m_formatId = nullptr;
    QLineEdit *m_formatName = nullptr;
    QLabel *m_heading = nullptr;
    QFrame *m_panel = nullptr;
    QTableView *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_save2 = nullptr;
    QPushButton *m_update = nullptr;
    QGroupBox *m_entry = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_active = nullptr;
};
