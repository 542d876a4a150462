#pragma once

#include "ResultEntryControls.h"

#include <QObject>
#include <QString>

class QDialog;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

// The verified versions of the result in the result entry window: the list above the button
// bar ("Verified Results") and the panel that shows one version read-only with the reason it
// was edited for. While a version is open the result cannot be edited; closing the list gives
// the entry area and the button bar back.
class ResultVersionsPanel : public QObject
{
    Q_OBJECT
public:
    // The panel drives the window's reason panel, its entry area and its button bar.
    ResultVersionsPanel(QDialog *window, const ResultEntryControls &controls);

    // The request and its section word (the history table), for the window's whole life.
    void setRequest(const QString &requestNum, const QString &sectionForm);

    QPushButton *cmdView() const { return m_view; }
    QFrame *pctPrevious() const { return m_list; }
    QFrame *pctResultVersion() const { return m_version; }
    QTableView *grdVersions() const { return m_grid; }
    QTextEdit *txtPrevResult() const { return m_text; }

    // The version opened, empty when none (what the version print prints).
    QString VersionNumber() const { return m_versionNumber; }
    // The opened version's rich text as shown.
    QString versionRtf() const;

    void LoadVersionList(); // throws RadError
    void FormatVersionsGrid();
    void cmdView_Click();
    void grdVersions_Click();
    void grdVersions_DblClick();
    void cmdCloseVersion_Click();
    void imgClosePrevious_Click();

signals:
    // "Print Result" of the version panel: the window prints the version with its own values.
    void cmdPrintVersionClicked();
    // A version was opened (its number), or the list was closed (empty).
    void versionNumberChanged(const QString &number);

private:
    void showReason(const QString &reason, const QString &category);
    void clearReason();
    void setReasonEditing(bool editing);
    void setEntryEnabled(bool enabled);
    // The version and the reason it was edited for side by side, or the reason under the version
    // in a window too narrow for both: the reason covers neither the version's text nor its buttons.
    void placeVersionAndReason();

    QDialog *m_window;
    ResultEntryControls m_controls;
    QString m_requestNum;
    QString m_sectionForm;
    QString m_versionNumber;
    QPushButton *m_view = nullptr;
    QFrame *m_list = nullptr;
    QFrame *m_version = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_verifier = nullptr;
    QLineEdit *m_verifyDate = nullptr;
    QTextEdit *m_text = nullptr;
};
