#pragma once

#include <QDialog>

class QPushButton;
class ReportViewer;

// The report window: shows one report before it goes to paper. A new window per report. The
// opener sets TypeReport first and calls Form_Load, then the caption, the viewer's report
// and the remaining properties, and shows it modally.
//
// "VIEWRESULTONLY" disables printing; Print of a "PRINTRESULT" window prints outside every unit of
// work and marks a verified result released, with its audit row, once its printer has the page
// whole, if the result still holds what the page carries (PrintedRelease). A draft prints without a
// release.
class frmReport : public QDialog
{
    Q_OBJECT
public:
    explicit frmReport(QWidget *parent = nullptr);

    QString TypeReport;
    QString HospNum;
    QString Requestnum;
    QString REsultTable;
    QString UserID;
    QString Form;
    QString IdNum;

    ReportViewer *crvReport() const { return m_viewer; }

    void Form_Load();
    void Form_Resize();
    void cmdPrint_Click();
    void cmdClose_Click();
    void crvReport_PrintButtonClicked();
    void Form_Unload();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Prints a "PRINTRESULT" window's page and releases a verified result with it.
    void printReleasing();

    QPushButton *m_close;
    QPushButton *m_print;
    ReportViewer *m_viewer;
    bool m_loaded = false;
    bool m_unloaded = false;
};
