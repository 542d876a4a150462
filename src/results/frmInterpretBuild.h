#pragma once

#include <QDialog>
#include <QList>
#include <QVariantList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class ResultEditor;

// Interpretation maintenance: the current department's templates, listed, created, edited,
// saved and deleted, with the result table of a template.
class frmInterpretBuild : public QDialog
{
    Q_OBJECT
public:
    explicit frmInterpretBuild(QWidget *parent = nullptr);

    static constexpr int TableHeadings = 13;
    static constexpr int TableCells = 28;

    QString EntryMode; // "", "NEW" or "EDIT"
    bool SearchTyped = false;

    void Form_Load();
    void LoadTemplateList();
    void txtSearch_Typed(const QString &text); // typing in the search box (upper case)
    void cmdRefresh_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void LoadTemplate(const QString &code);
    void txtCode_LostFocus();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void optDepartment_Click(int index);
    void tabBuild_Click();
    void ClearTemplateFields();
    // Pickers of the section, the exam and the radiologist: the "..." buttons and Enter.
    void cmdSection_Click();
    void txtSectionID_Enter();
    void cmdExam_Click();
    void txtExamID_Enter();
    void cmdRadio_Click();
    void txtRadioID_Enter();
    // The exam list of a section word: X-ray, CT and ultrasound exams, else other revenues.
    static int examSearchMode(const QString &sectionForm);
    // The list of the department's templates (the loaded one alone when a code is shown).
    void cmdPrint_Click();
    void OpenMainReport1(const QString &templatePath, const QVariantList &parameters);
    void Command1_Click(); // the second result-table window
    // Exam links of the template (the buttons are hidden).
    void cmdSaveExam_Click();
    void cmdExamDel_Click();
    // Result tables.
    void cmdResultTable_Click();
    void lblUpdate_Click();
    void lblCancelNoResult_Click();
    void ClearResultTable();

    QTableView *grdTable() const { return m_list; }
    ResultEditor *editor() const { return m_editor; }
    QFrame *fraResultTable() const { return m_tableFrame; }
    QLineEdit *tableBox(int index) const { return m_tableBoxes.value(index); } // 0..12 headings, then cells

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildFields();
    QFrame *buildResultTable();
    QRadioButton *selectedGender() const;
    void searchSection(const QString &criteria);
    void searchExam(const QString &criteria, int mode);

    QList<QRadioButton *> m_departments;
    QLabel *m_title = nullptr; // Label6
    QPushButton *m_saveExam = nullptr; // cmdSaveExam
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
    QWidget *m_fields = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_sectionId = nullptr;
    QLineEdit *m_section = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_equipment = nullptr;
    QLineEdit *m_examId = nullptr;
    QLineEdit *m_examName = nullptr;
    QLineEdit *m_radioId = nullptr;
    QLineEdit *m_radio = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QRadioButton *m_noData = nullptr;
    QRadioButton *m_normal = nullptr;
    QRadioButton *m_complicated = nullptr;
    ResultEditor *m_editor = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_resultTable = nullptr;
    QFrame *m_tableFrame = nullptr;
    QList<QLineEdit *> m_tableBoxes;
};
