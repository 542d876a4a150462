#pragma once

#include "ReportDocument.h"
#include "ReportPrinter.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Report;

// The viewer of the report window: shows a report's pages one at a time with page navigation
// and zoom, and, when its option is on, a tree of the report's groups beside them. It has no
// print button; Ctrl+P asks the window to print.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    // Zoom values that follow the window instead of a percentage.
    static constexpr int PageWidth = -1;
    static constexpr int WholePage = -2;

    explicit ReportViewer(QWidget *parent = nullptr);

    // The viewer option: the group tree.
    void setDisplayGroupTree(bool on);
    bool displayGroupTree() const { return m_groupTreeOn; }

    void setReportSource(Report *report) { m_source = report; }
    // Runs the report source on the current connection and shows its first page. Throws
    // RadError when the report fails.
    void ViewReport();
    void setDocument(ReportDocument document);
    const ReportDocument &document() const { return m_document; }

    int currentPage() const { return m_page + 1; } // 1-based; 0 when there is nothing to show
    int pageCount() const { return m_document.pageCount(); }
    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    void ShowNthPage(int page);

    // A percentage, PageWidth or WholePage.
    void Zoom(int level);

    // Prints one copy without a dialog (ReportPrinter), telling the user what became of it; the
    // opener's follow names the pages and does its step once they printed.
    void PrintReport() const;
    void setFollow(const ReportPrinter::Follow &follow) { m_follow = follow; }
    const ReportPrinter::Follow &follow() const { return m_follow; }

signals:
    void printRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The scale the page is drawn at (1.0 is 96 dots per inch).
    double scale() const;
    void showPage();
    void fillGroupTree();
    void groupClicked(QTreeWidgetItem *item);

    Report *m_source = nullptr;
    ReportDocument m_document;
    ReportPrinter::Follow m_follow;
    int m_page = -1;
    int m_zoom = 100;
    bool m_groupTreeOn = false;

    QToolButton *m_first;
    QToolButton *m_previous;
    QSpinBox *m_pageBox;
    QLabel *m_pageCount;
    QToolButton *m_next;
    QToolButton *m_last;
    QComboBox *m_zoomBox;
    QTreeWidget *m_groupTree;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
};
