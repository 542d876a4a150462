/*
 * Shows a rendered report one page at a time. A document arrives through setDocument, either
 * directly or from ViewReport, which renders the source first. Page buttons, page box and group
 * tree all go through ShowNthPage, and showPage redraws the page and brings the controls in line
 * with it. m_page counts from 0, with -1 for nothing to show, while the public page numbers count
 * from 1.
 */
#include "ReportViewer.h"

#include "Departments.h"
#include "Report.h"
#include "ReportPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("crvReport"));
    m_first = toolButton(this, "cmdFirstPage", QStyle::SP_MediaSkipBackward, tr("First page"));
    m_previous = toolButton(this, "cmdPreviousPage", QStyle::SP_MediaSeekBackward, tr("Previous page"));
    m_next = toolButton(this, "cmdNextPage", QStyle::SP_MediaSeekForward, tr("Next page"));
    m_last = toolButton(this, "cmdLastPage", QStyle::SP_MediaSkipForward, tr("Last page"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("txtPageNumber"));
    // Without tracking, valueChanged waits for Enter or loss of focus, so typing 12 does not jump
    // to page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int percent : { 25, 50, 75, 100, 125, 150, 200, 400 })
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoomBox->addItem(tr("Page Width"), PageWidth);
    m_zoomBox->addItem(tr("Whole Page"), WholePage);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_first, m_previous, m_pageBox, m_pageCount, m_next, m_last })
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addStretch();

    m_groupTree = new QTreeWidget(this);
    m_groupTree->setObjectName(QStringLiteral("lstGroupTree"));
    m_groupTree->setHeaderHidden(true);
    m_groupTree->setVisible(false);
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("pctPage"));
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    // The scroll area takes ownership of the label, which is why the label is made without a
    // parent.
    m_scroll->setWidget(m_pageView);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_groupTree);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 180, 800 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportViewer::ShowFirstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportViewer::ShowPreviousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportViewer::ShowNextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportViewer::ShowLastPage);
    connect(m_pageBox, &QSpinBox::valueChanged, this, &ReportViewer::ShowNthPage);
    // activated fires for the user's choice only, so the setCurrentIndex inside Zoom does not call
    // Zoom again.
    connect(m_zoomBox, &QComboBox::activated, this,
        [this](int index) { Zoom(m_zoomBox->itemData(index).toInt()); });
    connect(m_groupTree, &QTreeWidget::itemClicked, this, &ReportViewer::groupClicked);
    auto *print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &ReportViewer::printRequested);
    showPage();
}

void ReportViewer::setDisplayGroupTree(bool on)
{
    // The wish is kept even when the document has no groups; setDocument applies it again to the
    // next one.
    m_groupTreeOn = on;
    m_groupTree->setVisible(on && !m_document.groups.isEmpty());
}

void ReportViewer::ViewReport()
{
    // If render throws, setDocument is not reached and the earlier document stays on show.
    if (m_source)
        setDocument(m_source->render(CurrentConnection()));
}

void ReportViewer::setDocument(ReportDocument document)
{
    m_document = std::move(document);
    m_page = m_document.pageCount() > 0 ? 0 : -1;
    fillGroupTree();
    setDisplayGroupTree(m_groupTreeOn);
    showPage();
}

void ReportViewer::ShowFirstPage()
{
    ShowNthPage(1);
}

void ReportViewer::ShowPreviousPage()
{
    // On page 1 this asks for page 0, which ShowNthPage brings back to 1, so the step needs no
    // check here.
    ShowNthPage(currentPage() - 1);
}

void ReportViewer::ShowNextPage()
{
    ShowNthPage(currentPage() + 1);
}

void ReportViewer::ShowLastPage()
{
    ShowNthPage(pageCount());
}

void ReportViewer::ShowNthPage(int page)
{
    if (pageCount() == 0)
        return;
    // Out-of-range pages go to the nearest end: of 5 pages, a request for 9 gives index 4 and one
    // for 0 gives index 0. The check for an empty document must come first, as qBound needs an
    // upper bound of at least 1.
    const int index = qBound(1, page, pageCount()) - 1;
    // Asking for the page already shown keeps its scroll position, which showPage would reset.
    if (index == m_page)
        return;
    m_page = index;
    showPage();
}

void ReportViewer::Zoom(int level)
{
    // The two window-following levels are negative and must skip the clamp, which would turn them
    // into 10 percent.
    if (level != PageWidth && level != WholePage)
        level = qBound(10, level, 800);
    m_zoom = level;
    // A level that is not in the list, such as 110, still takes effect but leaves the box on its
    // former entry.
    const int index = m_zoomBox->findData(level);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    showPage();
}

// A percentage is simply divided, 150 giving 1.5. Otherwise the viewport less 8 pixels is measured
// against the page at 96 dots per inch: a page 8.5 inches wide takes 816 pixels, so a viewport of
// 824 gives 1.0 by width. Whole Page takes the smaller of the two ratios. The floor of 0.1 keeps a
// tiny viewport from giving a zero or negative scale.
double ReportViewer::scale() const
{
    if (m_zoom > 0 || pageCount() == 0)
        return m_zoom > 0 ? m_zoom / 100.0 : 1.0;
    const QSizeF inches = m_document.pageSizeDots() / ReportDocument::DotsPerInch;
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    const double byWidth = room.width() / (inches.width() * 96.0);
    const double byHeight = room.height() / (inches.height() * 96.0);
    return qMax(0.1, m_zoom == PageWidth ? byWidth : qMin(byWidth, byHeight));
}

void ReportViewer::PrintReport() const
{
    ReportPrinter::Tell(ReportPrinter::HandOver(m_document, 1, m_follow));
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Percentages do not depend on the viewport, so only the window-following levels need a
    // redraw.
    if (m_zoom <= 0)
        showPage();
}

void ReportViewer::showPage()
{
    const int count = pageCount();
    // Signals stay blocked because setRange can alter the value by itself, and valueChanged would
    // then send ShowNthPage to another page in the middle of the refresh.
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(count > 0 ? 1 : 0, count);
    m_pageBox->setValue(currentPage());
    m_pageBox->blockSignals(false);
    m_pageCount->setText(tr("of %1").arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page >= 0 && m_page + 1 < count);
    m_last->setEnabled(m_page >= 0 && m_page + 1 < count);
    if (m_page < 0) {
        m_pageView->clear();
        m_pageView->resize(0, 0);
        return;
    }
    // The scroll area does not resize its widget here, so the label must take the pixmap's size
    // itself for the scroll bars to fit.
    m_pageView->setPixmap(QPixmap::fromImage(m_document.pageImage(m_page, scale())));
    m_pageView->adjustSize();
    m_scroll->verticalScrollBar()->setValue(0);
}

// parents holds the chain of items above the next entry, cut to the entry's level each time. For
// levels 0, 1, 1, 0 the second 1 cuts the chain to one item and becomes a sibling of the first,
// and the last 0 empties it and starts a new top item. qMin keeps a skipped level from growing the
// list with null pointers; such an entry hangs under the last item.
void ReportViewer::fillGroupTree()
{
    m_groupTree->clear();
    QList<QTreeWidgetItem *> parents;
    for (const ReportGroupEntry &g : m_document.groups) {
        parents.resize(qMin<qsizetype>(parents.size(), g.level));
        auto *item
            = parents.isEmpty() ? new QTreeWidgetItem(m_groupTree) : new QTreeWidgetItem(parents.last());
        item->setText(0, g.text);
        // Stored counting from 1, as ShowNthPage expects it in groupClicked.
        item->setData(0, Qt::UserRole, g.page + 1);
        parents.append(item);
    }
    m_groupTree->expandAll();
}

void ReportViewer::groupClicked(QTreeWidgetItem *item)
{
    ShowNthPage(item->data(0, Qt::UserRole).toInt());
}
