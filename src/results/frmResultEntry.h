#pragma once

#include "FileNumberFrame.h"
#include "ResultEntryControls.h"

#include "ResultLoad.h"
#include "ResultPrint.h"
#include "SectionState.h"

#include <QDialog>
#include <QHash>
#include <optional>

class DoctorsPanel;
class clsRadiologist;

// A staff box of the result entry window (see frmResultEntry.cpp).
struct StaffCodeBox
{
    const char *code; // the box holding the code
    const char *label; // the label that names it
    const char *shown; // the box the user mends it in
    int picker; // a doctor's picker (cmdRadio_Click: 0, 2, 3, 4); -1 for the technologist, an employee
};
class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;
class ResultEditor;
class ResultEntryExtras;
class TemplatePanel;

// The result entry window: one request's result, from its opening to its closing. The caller
// hands over the request (Requestnum, RevenueID, HospNum, RequestStatus, ProcedureDate) and
// shows it; the window loads the request and its result, lets the user write, save drafts,
// verify with the proof the department asks for, preview and print, and closes itself after
// every successful save. The rules live in ResultStateMachine, ResultLoad, ResultSave and
// ResultPrint; the window gathers the boxes' values, asks them and shows their answers.
class frmResultEntry : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(QString RevenueID MEMBER RevenueID)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString RequestStatus MEMBER RequestStatus)
    Q_PROPERTY(QString ProcedureDate MEMBER ProcedureDate)
    Q_PROPERTY(bool ReleaseResult MEMBER ReleaseResult)
    Q_PROPERTY(QString ResultForm MEMBER ResultForm)
    Q_PROPERTY(bool Unsaved READ unsaved)
public:
    explicit frmResultEntry(QWidget *parent = nullptr);
    ~frmResultEntry() override;

    // Hand-over.
    QString Requestnum;
    QString RevenueID;
    QString HospNum;
    QString RequestStatus;
    QString ProcedureDate;
    bool ReleaseResult = false;
    QString ResultForm; // the name of the exam's result form, when the result has one

    // The window's state, for the save, verification and print.
    QString VerifierID;
    QString BaselineText; // plain text as loaded or last saved
    QString RequestRefNum;
    QString ExamEquipment;
    QString PatientBirthDate;
    QString TranscribedByID;
    QString VersionNumber;
    QString VersionText;
    bool SaveAsVerified = false;
    bool VerifyRequested = false;
    bool PrintRequested = false;
    std::optional<int> ResultEditCount;

    // False: the request could not be opened (the user has been told why when there is a why).
    bool Form_Load();

    void cmdSave_Click(); // Save Draft
    void cmdPrint_Click(); // Save&Print Draft
    void cmdSaveVerify_Click();
    void cmdPrintVerify_Click();
    void cmdPrint1_Click(); // Preview
    void cmdClose_Click();
    void cmdNormalTemp_Click(); // the department's normal templates that fit the result
    void cmdCodedTemp_Click(); // the coded templates of the exam
    // The radiologist (0, cmdRadiologist), resident (2) and co-radiologist (3, 4) pickers: the
    // role is emptied and chosen again from the list of radiologists (residents).
    void cmdRadio_Click(int index);
    // Enter in the radiologist's code box: the code typed names the radiologist as a pick does.
    void txtRadioID_Enter();
    // The radiologists named like the radiologist's box, in the staff panel placed under `at`;
    // the row taken becomes the radiologist. Nothing in the window asks for it.
    void ShowRadiologistList(QLineEdit *at);
    void cmdRadCode_Click(); // the radiologic technologists' list
    void cmdDirectPrintVerify_Click();
    void imgNoteFromPacs_Click(); // takes the procedure date as the exam date
    void imgSaveReasonEdit_Click();
    void imgCloseReasonEdit_Click();
    void chkOthers_Click();

    void ValidateResult();
    bool VerifyThumbPrint();
    void ContinueVerifyPrint(bool &verify, bool &print);
    void PrintResultReport();
    void PrintFormattedResult();
    QString BuildReasonCategory() const;
    void LoadNewLayout();
    void LoadHistory();
    // Replaces the window's request by another one's result (the request number the patient's
    // results list gave); an empty number changes nothing but the verifier.
    void LoadPickedResult(const QString &requestNum);
    void cmdPrintVersion_Click();
    FileNumberFrame::Patient fileNumberPatient() const;

    ResultEntry::ResultState state() const { return m_state; }
    // The editor holds text that differs from the result as loaded or last saved.
    bool unsaved() const;
    ResultEditor *editor() const { return m_editor; }
    QTextEdit *txtInterpretation() const;
    QString revenueId() const { return m_loaded.revenueId; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QLineEdit *addBox(const char *name, bool readOnly = false);
    QLabel *addText(const char *name);
    void buildHolder(QVBoxLayout *layout);
    void buildHeader(QVBoxLayout *layout);
    void buildEntry(QVBoxLayout *layout);
    void buildStaff(QGridLayout *e);
    void buildReasonPanel();
    void centreReasonPanel();
    bool resultDoctorProved();
    void buildButtons(QVBoxLayout *layout);
    ResultEntryControls panelControls() const;
    void fill();
    void applyOpeningControls();
    ResultEntry::ResultValues values() const;
    ResultEntry::ResultFacts facts() const;
    ResultEntry::PrintSheet printSheet(const QString &rtf) const;
    QString editorRtf() const;
    QString editorPlain() const;
    // Writes the result; false after the failure has been shown (nothing written then).
    bool save(bool verifying, const QStringList &auditTexts, const QStringList &remarks = {});
    // Stages the result for the plain form and writes the print's audit row. Throws RadError.
    void stagePlainForm(const QString &auditText, const QString &auditEmployee);
    // Opens a result form with its parameters and shows it as this workstation prints results.
    void showResultForm(
        const QString &templateName, const QString &missingAdvice, const QVariantList &parameters);
    QVariantList formattedParameters() const; // the formatted form's, from the boxes
    void doctorTaken(const QString &first, const QString &second);
    void showProcedureDateNote();
    void print();
    // At a save's press: the section's rules read as they stand in the database; false (told)
    // when they cannot be read.
    bool rulesReadNow();
    // Before a save's checks and proofs: true when the result is stored as this window loaded
    // it (or accepted it, or saved it last), or when the user chose to save over a draft saved
    // at another workstation since; a verification saved since is refused at once in words.
    // The edit count becomes the stored one.
    bool storedResultAsLoaded(bool verifying);
    // A result saved at another workstation since: a verification is refused in words; over a
    // draft the user is asked, and Yes makes it what the save expects to find.
    bool acceptedSavedElsewhere(const ResultEntry::StoredResult &stored, bool verifying);
    void showVerifiedDate();
    // The steps both draft buttons take before they save; false when the save does not go on.
    bool readyForDraft(const ResultEntry::ResultSettings &settings, ResultEntry::DraftButton button);
    void closeAfterSave(bool verified);
    // The window's work is over (saved or let go): it unloads once, and its close asks nothing.
    void unload();
    void Form_Unload();
    void showRefusal(const ResultEntry::Verdict &verdict);
    const StaffCodeBox *unnamedStaff() const;
    // A doctor's code typed without its look-up (his name box is empty) is looked up at a save
    // as Enter looks it up: the box takes the doctor the code names, as he is stored, and his name.
    void lookUpTypedStaff();
    void takeStaff(int index, const clsRadiologist &doctor);
    void setEntryEnabled(bool enabled);
    // The keys and focus of the staff boxes; true when the event was used.
    bool staffKey(QLineEdit *box, QEvent *event);
    // Empties a role and looks up `criteria` (a code, part of a name, or nothing for the whole
    // list); true when a person was taken.
    bool chooseStaff(int index, const QString &criteria);
    // A printed result is signed by its radiologist: false, with the message, when none is named.
    bool radiologistNamed();
    // The template searches fit the result's radiologist, the patient's sex and the exam.
    void prepareTemplates();
    // The rules of the result's own section, whatever section another window made current since.
    ResultEntry::ResultSettings settings() const;

    ResultEntry::LoadedResult m_loaded;
    // The result's section, read when the window opens it: what the window acts by.
    SectionState m_section;
    ResultEntry::ResultState m_state = ResultEntry::ResultState::NoResult;
    bool m_loadedOk = false;
    bool m_unloaded = false;
    QString m_openingText; // plain text as the window opened with it: nothing typed yet
    QString m_provedDoctor; // the doctor who proved who he is for the draft being printed

    ResultEditor *m_editor = nullptr;
    QLabel *m_resultForm = nullptr; // lblResultForm
    QFrame *m_header = nullptr; // Picture2
    QFrame *m_entry = nullptr; // pctEntry
    QFrame *m_buttons = nullptr; // pctButtons
    QFrame *m_reason = nullptr; // pctReasonEdit
    QPushButton *m_saveReason = nullptr; // imgSaveReasonEdit
    QPushButton *m_closeReason = nullptr; // Image12
    QHash<QString, QLineEdit *> m_boxes;
    QHash<QString, QLabel *> m_texts; // the header's free texts, shown whole
    QHash<QString, QLabel *> m_labels; // the staff rows' labels
    QDateTimeEdit *m_resultDate = nullptr;
    QDateTimeEdit *m_examDate = nullptr;
    QCheckBox *m_hasExamDate = nullptr;
    QList<QRadioButton *> m_sex;
    QList<QRadioButton *> m_civil;
    QList<QCheckBox *> m_classification;
    QCheckBox *m_others = nullptr;
    QHash<QString, QPushButton *> m_cmd;
    DoctorsPanel *m_doctors = nullptr; // pctDoctors
    bool m_additionalRad = false; // co-radiologists are being entered (frmAdditionalRad)
    QPushButton *m_cmdRadCode = nullptr;
    QPushButton *m_note = nullptr; // imgNoteFromPacs
    FileNumberFrame *m_fileFrame = nullptr; // fraFilenum
    ResultEntryExtras *m_extras = nullptr; // versions, history, previous results, images, films, supplies
    TemplatePanel *m_templates = nullptr; // pctInterpretations
};
