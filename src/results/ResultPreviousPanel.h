#pragma once

#include "ResultEntryControls.h"

#include <QObject>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTextEdit;

// The patient's earlier results beside the result being written: section options, the list of
// the chosen section's results (tab "List of Exams") and one of them in full (tab "Result").
class ResultPreviousPanel : public QObject
{
    Q_OBJECT
public:
    // The grid fields result entry reads of a listed result: its request and its reader.
    static constexpr int KeyField = 17;
    static constexpr int ReaderField = 19;

    // The patient is the one the window's boxes name.
    ResultPreviousPanel(QDialog *window, const ResultEntryControls &controls);

    // The window's department: the list's department until a section option is chosen.
    void setDepartment(const QString &revenueId) { m_revenueId = revenueId; }

    QFrame *pctPreviousResults() const { return m_panel; }
    QTabWidget *SSTab1() const { return m_tabs; }
    QTableView *grdList() const { return m_list; }
    QFrame *fraList() const { return m_fraList; }
    QTextEdit *txtViewPrevInterpret() const { return m_text; }
    QLineEdit *txtResultDate1() const { return m_date; }
    QLabel *lblReader1() const { return m_reader; }

    // The chosen section code: empty for ALL.
    QString PreviousRevenueID() const { return m_code; }
    // The section code of an option caption ("ALL", "XR", "US", "CT", "MRI", "MAMMO", "NUCLEAR",
    // "WC") at the site.
    static QString sectionCode(const QString &caption, const QString &siteCode);

    void option_Click(const QString &caption); // optAll, optXR, optUS, optCT, OptMRI, optMammo, optNU, optWC
    void ShowPrevious();
    void SSTab1_Click();
    void grdList_DblClick();
    void Image9_Click();

private:
    ResultEntryControls m_controls;
    QString m_revenueId;
    QString m_code;
    QFrame *m_panel = nullptr;
    QTabWidget *m_tabs = nullptr;
    QFrame *m_fraList = nullptr;
    QFrame *m_oldFiles = nullptr;
    QTableView *m_list = nullptr;
    QTextEdit *m_text = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_reader = nullptr;
};
