#pragma once

#include "SectionExamSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The turn-around-time targets of the current department's exams: pick an exam, see and change
// its targets for an uncomplicated and a complicated examination.
class frmBuildTAT : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuildTAT(QWidget *parent = nullptr);

    void Form_Load();
    // "..." and Enter in the exam code.
    void PickExam();
    void cmdSave_Click();

private:
    QLineEdit *timeBox(const char *name, int maxLength);
    void showTargets();

    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_uncomplicated = nullptr;
    QLineEdit *m_examId = nullptr;
    QLineEdit *m_exam = nullptr;
    QLineEdit *m_outHours = nullptr;
    QLineEdit *m_outMinutes = nullptr;
    QLineEdit *m_inHours = nullptr;
    QLineEdit *m_inMinutes = nullptr;
    QCheckBox *m_active = nullptr;
    PickedExam m_picked; // the exam last picked through the search
};
