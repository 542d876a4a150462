/*
 * Shows a pick list of staff that closes once a row is taken or the list is dismissed. The
 * constructor builds it hidden; list() fills it, and the choice comes back through the taken
 * signal. Clicks, double-clicks and Enter all meet in takeCurrent, the one place that emits it.
 */
#include "DoctorsPanel.h"

#include "FloatingPanel.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "RowsModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A list this short is taken with one click.
constexpr int ShortListRows = 7;
} // namespace

// list() compares its title with this text to choose the column widths, so callers should pass the
// constant itself; a different title gets the technologists' widths.
const QString DoctorsPanel::DoctorsTitle = QStringLiteral("Doctors");
const QString DoctorsPanel::RadTechsTitle = QStringLiteral("Radiologic Technologists");

DoctorsPanel::DoctorsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctDoctors"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_title = new QLabel(DoctorsTitle, this);
    m_title->setObjectName(QStringLiteral("lblDoctors"));
    auto *close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("Image7"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    top->addWidget(m_title, 1);
    top->addWidget(close);
    layout->addLayout(top);
    m_grid = RowsView::make(QStringLiteral("grdDoctors"), this);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    // With six rows one click takes the row; with seven it takes a double-click or Enter.
    connect(m_grid, &QTableView::clicked, this, [this] {
        if (RowsView::model(m_grid)->rowCount() < ShortListRows)
            takeCurrent();
    });
    connect(m_grid, &QTableView::doubleClicked, this, &DoctorsPanel::takeCurrent);
    layout->addWidget(m_grid);
    // The panel grows with its list, which keeps its rows and its columns in sight at any font.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    Ui::showsRows(m_grid);
    Ui::keepColumnsInSight(m_grid);
    FloatingPanel::keepWithinWindow(this);
    // Integer division makes this 293 by 160 pixels.
    resize(4400 / 15, 2400 / 15);
    hide();
}

void DoctorsPanel::list(const QString &title, const Rows &rows)
{
    m_title->setText(title);
    PickList::fill(m_grid, rows);
    PickList::setColumnWidths(
        m_grid, title == DoctorsTitle ? QList<int> { 3000, 1000 } : QList<int> { 1000, 3000 });
    // Its size for these columns, so that it is placed as wide as it shows.
    layout()->activate();
}

QString DoctorsPanel::title() const
{
    return m_title->text();
}

// Emits before hiding. With no current row, or fewer than two columns, there is nothing to hand
// over and the panel just closes.
void DoctorsPanel::takeCurrent()
{
    const RowsModel *model = RowsView::model(m_grid);
    const int row = RowsView::currentRow(m_grid);
    if (row >= 0 && row < model->rowCount() && model->columnCount() >= 2)
        emit taken(model->index(row, 0).data().toString(), model->index(row, 1).data().toString());
    hide();
}

bool DoctorsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            takeCurrent();
        else
            hide();
        // Keeps the key from the grid, which would otherwise move its current row on an arrow.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// A double-click on the frame around the list closes the panel without a choice.
void DoctorsPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    hide();
    QFrame::mouseDoubleClickEvent(event);
}
