#pragma once

#include "MonitoringPreferences.h"
#include "MonitoringQuery.h"

#include <QDialog>
#include <QPointer>

class MonitoringFill;
class MonitoringModel;
class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

// The department's live list of requests and results in every state, narrowed by dates, state,
// patient, staff, section and priority. A search builds one query from the filters and fills
// the list in batches with its progress and a Stop; a new search replaces the one running. From
// the list a request opens in result entry. One window at a time: the main window's Results
// launcher raises it when it is open, and result entry refreshes it by name.
class frmStatusPatientList : public QDialog
{
    Q_OBJECT
public:
    explicit frmStatusPatientList(QWidget *parent = nullptr);
    ~frmStatusPatientList() override;

    // The open list, if any.
    static frmStatusPatientList *instance();

    void Form_Load();
    bool isLoaded() const { return m_loaded; }

    // Rebuilds the list from the filters; a search that runs is replaced.
    void Search();
    bool isSearching() const;
    // The query the filters make now.
    MonitoringQuery query() const;
    MonitoringModel *model() const { return m_model; }

    void regSettings();
    void cmdSelectPatient_Click();
    void cmdESend_Click();
    void cmdSettings_Click();
    void cmdOKSettings_Click();
    void cmdStop_Click();
    void cmdCancel_Click();
    void CmdToday_Click();
    void cmdYesterday_Click();
    void chkAllDates_Click();
    void chkAllExams_Click();
    void cmdSearchDoctor_Click();
    void cmdSearchDoctor2_Click();
    void FindRadiologist();
    void mnuPrintGrid_Click();
    void optOrderByFieldName_DblClick(int index);
    void grdRequest_HeaderClick(int column);
    void lblColor_Click(QLabel *swatch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildLabels();
    QFrame *buildDates();
    // The exam states searched.
    QFrame *buildStates();
    QGridLayout *buildSearchFields();
    // The department's sections searched.
    void buildSections();
    // The action panel beside the list.
    void buildActions();
    // The list, and the panel over it while a search fills it.
    void buildList();
    void buildSettingsPanel();
    void LoadSections();
    void InitGridColumns();
    void applySearchFields();
    void searchFinished(bool stopped);
    void setBusy(bool busy);
    void setDates(const QDate &date);
    MonitoringPreferences panelPreferences() const;

    MonitoringModel *m_model = nullptr;
    MonitoringFill *m_fill = nullptr;
    MonitoringPreferences m_prefs;
    bool m_loaded = false;
    bool m_closing = false;
    // The result entry windows opened from the list, asked for unsaved text when it closes.
    QList<QPointer<QWidget>> m_results;
    QList<QDialog *> resultsWithTypedText() const;

    QDateEdit *dtSearchStartDate = nullptr;
    QDateEdit *dtSearchEndDate = nullptr;
    QPushButton *CmdToday = nullptr;
    QPushButton *cmdYesterday = nullptr;
    QCheckBox *chkAllDates = nullptr;
    QCheckBox *chkAllExams = nullptr;
    QGroupBox *fraExams = nullptr;
    QRadioButton *optPending = nullptr;
    QRadioButton *optDrafts = nullptr;
    QRadioButton *optVerified = nullptr;
    QRadioButton *optCancelled = nullptr;
    QRadioButton *optReleased = nullptr;
    QLineEdit *txtSearch = nullptr;
    QLineEdit *txtHospNum = nullptr;
    QLineEdit *txtAccession = nullptr;
    QLineEdit *txtSearchRadID = nullptr;
    QLineEdit *txtSearchRadiologistName = nullptr;
    QPushButton *cmdSearchDoctor = nullptr;
    QLineEdit *txtResidentID = nullptr;
    QLineEdit *txtResident = nullptr;
    QPushButton *cmdSearchDoctor2 = nullptr;
    QLineEdit *txtExams = nullptr;
    QPushButton *cmdSearchExams = nullptr;
    QList<QLabel *> Label4; // items 0 to 6
    QFrame *picDept = nullptr;
    QList<QCheckBox *> chkRevenues; // items 1 to 9 at 0 to 8
    QCheckBox *chkStatExams = nullptr;
    QCheckBox *chkRoutine = nullptr;
    QCheckBox *chkPEME = nullptr;
    QCheckBox *chkForEmail = nullptr;
    QFrame *Frame2 = nullptr;
    QPushButton *cmdSearchPatients = nullptr;
    QPushButton *cmdSelectPatient = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdESend = nullptr;
    QPushButton *cmdSettings = nullptr;
    QFrame *fraLoading = nullptr;
    QPushButton *cmdStop = nullptr;
    QProgressBar *prgLoading = nullptr;
    QTableView *grdRequest = nullptr;
    QAction *mnuPrintGrid = nullptr;

    // The preferences panel.
    QGroupBox *fraMonitoringSettings = nullptr;
    QCheckBox *chkAutoLoad = nullptr;
    QCheckBox *chkEmail = nullptr;
    QCheckBox *chkImageAvail = nullptr;
    QLabel *lblEmailColor = nullptr;
    QLabel *lblImageAvailColor = nullptr;
    QList<QCheckBox *> columnBoxes; // in the order of MonitoringModel::Optional
    QRadioButton *mnuSelectAll = nullptr;
    QRadioButton *mnuTop100 = nullptr;
    QRadioButton *mnuTop200 = nullptr;
    QList<QRadioButton *> optOrderByFieldName;
    QList<QRadioButton *> optOrderBy;
    QCheckBox *mnuHospNum = nullptr;
    QCheckBox *mnuResidentDoctor = nullptr;
    QCheckBox *mnuAccession = nullptr;
    QPushButton *cmdOKSettings = nullptr;
};
