#pragma once

#include "SectionState.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The report browser: four category buttons, each enabled by the user's rights, open a panel of
// report buttons; resting on a Radiology or Financial report writes its description and opens
// its variants. A report button hands its code to the date-range window, its kind to the
// daily-reports window, prints the list of exams or opens the radiologic reports menu. One
// browser, modeless: Close hides it and the next opening shows it as it was left, in the program's
// current department. Its reports are of the department it shows, whatever another window made
// current meanwhile.
class frmReportBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit frmReportBrowser(QWidget *parent = nullptr);
    // The open browser, or null.
    static frmReportBrowser *instance();

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // Enables the category and report buttons the current user's rights allow.
    void ApplyRights();
    void ShowCategory(int index);
    void cmdRadReport_MouseMove(int index);
    void cmdRadReport_Click(int index);
    void optDepartment_Click(int index);
    void PrintListOfExams();
    void cmdClose_Click();

    int CurrentCategory = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildBand();
    void buildCategories();
    // The report area: the description and every category's (and sub-category's) panel.
    void buildArea();
    void addRadiologyReports(QFrame *radiology, QFrame *financial);
    void addCensusReports(QFrame *census, QFrame *tat);
    void addStatisticalReports(QFrame *statistical, QFrame *others, QFrame *assessment);
    QFrame *panel(const char *name, const QString &heading, int height, QWidget *parent);
    QPushButton *reportButton(QFrame *panel, const char *name, const QString &caption, int row);
    // A button that opens the date-range window with the report code and further properties.
    QPushButton *asksDateRange(
        QFrame *panel, const char *name, const QString &caption, int row, const QVariantMap &properties);
    void asksDailyReport(
        QFrame *panel, const char *name, const QString &caption, int row, const QString &kind);
    // The panels and their buttons as wide as their captions need at the font in use.
    void fitPanels();
    void HideAllPanels();
    void HideSubPanels();
    void toggleSubPanel(QFrame *subPanel);
    // Checks the option of the browser's own department.
    void showOwnSection();
    // A report window of the browser, working in the browser's department.
    void openReportWindow(const QString &name, const QVariantMap &properties);

    QWidget *m_band;
    QWidget *m_reports;
    QWidget *m_area;
    QPlainTextEdit *m_description;
    QList<QPushButton *> m_categories;
    QList<QFrame *> m_panels;
    QList<QFrame *> m_subPanels;
    QHash<int, QPushButton *> m_radReports;
    QPushButton *m_mnuCen = nullptr;
    QList<QRadioButton *> m_departments;
    SectionState m_section;
};
