#include "frmFilms.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "FilmCounts.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int Slots = 8; // data rows; row 8 never holds a film
constexpr int ListedFilms = 7;
constexpr int CountColumn = 2;
const QString NoFilms = QStringLiteral("You have to enter the film sizes.");
} // namespace

const QString frmFilms::StrictSite = QStringLiteral("YOLEN");

frmFilms::frmFilms(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilms"));
    setWindowTitle(QStringLiteral("Films Entry"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(Slots, 3);
    m_grid->setObjectName(QStringLiteral("grdTable"));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Film rows as high as a line of text, so that all eight show in the small dialog.
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 150);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("&OK"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_close = new QPushButton(QStringLiteral("&Cancel"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    layout->setContentsMargins(6, 6, 6, 6);
    const int gridHeight = m_grid->horizontalHeader()->sizeHint().height()
        + Slots * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth();
    setFixedSize(
        4635 / 15, qMax(2685 / 15, gridHeight + m_save->sizeHint().height() + layout->spacing() + 12));
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSave_Click(); }));
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Only the count column can be entered.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column != CountColumn)
            m_grid->setCurrentCell(row, CountColumn);
    });
}

int *frmFilms::slot(int row)
{
    int *counts[Slots] = { &Film1, &Film2, &Film3, &Film4, &Film5, &Film6, &Film7, &Film8 };
    return counts[row];
}

void frmFilms::Form_Load()
{
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    m_loadFailed = false;
    m_save->setEnabled(true);
    m_grid->clear();
    m_grid->setRowCount(Slots);
    m_grid->setColumnCount(3);
    const Rows films = FilmCounts::departmentFilms(CurrentConnection(), G().gRevenueID, ListedFilms);
    if (films.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Error loading film build file. Unable to proceed."), Ui::OKOnly);
        m_loadFailed = true;
        m_save->setEnabled(false);
        return;
    }
    m_grid->setHorizontalHeaderLabels(
        { QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Films Used") });
    for (int row = 0; row < Slots; ++row) {
        for (int col = 0; col < 3; ++col) {
            auto *item = new QTableWidgetItem;
            if (col != CountColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(row, col, item);
        }
        if (row < films.count()) {
            m_grid->item(row, 0)->setText(films.text(row, u"Code"));
            m_grid->item(row, 1)->setText(films.text(row, u"Description"));
        }
        if (row < ListedFilms)
            m_grid->item(row, CountColumn)->setText(QString::number(*slot(row)));
    }
    m_grid->setCurrentCell(0, CountColumn);
}

QStringList frmFilms::countCells() const
{
    QStringList cells;
    for (int row = 0; row < Slots; ++row) {
        const QTableWidgetItem *item = m_grid->item(row, CountColumn);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

void frmFilms::readCounts()
{
    const QStringList cells = countCells();
    for (int row = 0; row < Slots; ++row)
        *slot(row) = FilmCounts::read(cells.at(row));
}

bool frmFilms::refuseWithoutFilms()
{
    if (G().gSiteCode != StrictSite || FilmCounts::entered(countCells()) > 0)
        return false;
    Ui::MsgBox(NoFilms, Ui::Critical);
    return true;
}

void frmFilms::cmdSave_Click()
{
    const int entered = FilmCounts::entered(countCells());
    readCounts();
    if (entered > 0)
        accept();
    else
        Ui::MsgBox(NoFilms, Ui::Critical);
}

void frmFilms::cmdClose_Click()
{
    if (refuseWithoutFilms())
        return;
    reject();
}

// Every way of closing hands the grid's counts back, unless the films could not be listed.
void frmFilms::done(int result)
{
    if (!m_loadFailed) {
        if (refuseWithoutFilms())
            return;
        readCounts();
    }
    QDialog::done(result);
}

// The close box closes as Cancel does, through the same checks.
void frmFilms::closeEvent(QCloseEvent *event)
{
    event->ignore();
    reject();
}
