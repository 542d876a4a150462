/*
 * Lets the user enter how many of each film were used, taking the starting counts from Film1 to
 * Film8 and writing the grid back to them. Form_Load must run first, since it lays out the grid
 * and records whether the films could be listed. OK, Cancel and the close box all end in done(),
 * which may refuse to close and otherwise reads the counts. After a failed load done() skips both
 * steps, so the caller's counts stay unchanged.
 */
#include "frmFilms.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "FilmCountGrid.h"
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
constexpr int Slots = FilmCounts::Slots; // data rows; row 8 never holds a film
constexpr int ListedFilms = 7;
constexpr int CountColumn = 2;
const QString NoFilms = QStringLiteral("You have to enter the film sizes.");
} // namespace

// At this site code no close succeeds with a loaded list and no films entered. At other sites only
// OK insists on a film.
const QString frmFilms::StrictSite = QStringLiteral("YOLEN");

frmFilms::frmFilms(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilms"));
    setWindowTitle(QStringLiteral("Films Entry"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_grid = new FilmCountGrid;
    QTableWidget *grid = m_grid->grdTable();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    // Both scroll bars are off, so the height has to hold the heading and all eight rows; a lower
    // grid would cut off the last ones.
    const int gridHeight = grid->horizontalHeader()->sizeHint().height()
        + Slots * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth();
    // Wide enough for the three columns: the grid opens on the count column, which must not push
    // the codes out of sight. A grid whose films need more room widens the window.
    setFixedHeight(qMax(2685 / 15, gridHeight + m_save->sizeHint().height() + layout->spacing() + 12));
    resize(5400 / 15, height());
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSave_Click(); }));
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Only the count column can be entered.
    connect(grid, &QTableWidget::currentCellChanged, this, [grid](int row, int column) {
        // Setting the cell emits this signal again, but then with the count column, so it ends
        // after one step. A row of -1 means there is no current cell, as when the grid is emptied.
        if (row >= 0 && column != CountColumn)
            grid->setCurrentCell(row, CountColumn);
    });
}

// Maps a row counted from 0 to its member: 0 is Film1 and 7 is Film8. The row is not checked, so
// callers must stay below Slots.
int *frmFilms::slot(int row)
{
    int *counts[Slots] = { &Film1, &Film2, &Film3, &Film4, &Film5, &Film6, &Film7, &Film8 };
    return counts[row];
}

void frmFilms::Form_Load()
{
    if (ColorScheme::enabled())
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    // Undoes the state of a failed earlier load, so that the same dialog can be loaded again.
    m_loadFailed = false;
    m_save->setEnabled(true);
    m_grid->applyLayout({});
    const Rows films = FilmCounts::departmentFilms(CurrentConnection(), G().gRevenueID, ListedFilms);
    if (films.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Error loading film build file. Unable to proceed."), Ui::OKOnly);
        m_loadFailed = true;
        m_save->setEnabled(false);
        return;
    }
    // Rows past the listed films keep their counts; row 8 never holds a film.
    FilmGridLayout layout { { QStringLiteral("Code"), QStringLiteral("Description"),
                                QStringLiteral("Films Used") },
        QStringList(Slots), QStringList(Slots), FilmGridLayout::Rule::Standard };
    // codes and sizes hold Slots entries, so the list must not exceed eight films. Rows without a
    // film keep empty texts.
    for (int row = 0; row < films.count(); ++row) {
        layout.codes[row] = films.text(row, u"Code");
        layout.sizes[row] = films.text(row, u"Description");
    }
    m_grid->applyLayout(layout);
    // setCell counts rows from 1, so Film1 goes to row 1 and Film7 to row 7. Film8 is not shown.
    for (int row = 0; row < ListedFilms; ++row)
        m_grid->setCell(row + 1, CountColumn, QString::number(*slot(row)));
    m_grid->grdTable()->setColumnWidth(0, 50);
    m_grid->grdTable()->setColumnWidth(1, 150);
    // The table itself counts from 0, so this is the row filled as row 1 above.
    m_grid->grdTable()->setCurrentCell(0, CountColumn);
}

QStringList frmFilms::countCells() const
{
    return m_grid->cells(CountColumn);
}

void frmFilms::readCounts()
{
    const FilmCounts::Counts counts = m_grid->counts(CountColumn);
    // Overwrites all eight members, Film8 included, with what the grid holds.
    for (int row = 0; row < Slots; ++row)
        *slot(row) = counts.at(row);
}

bool frmFilms::refuseWithoutFilms()
{
    // A result of true tells the caller to stay open; the message has then been shown.
    if (G().gSiteCode != StrictSite || FilmCounts::entered(countCells()) > 0)
        return false;
    Ui::MsgBox(NoFilms, Ui::Critical);
    return true;
}

void frmFilms::cmdSave_Click()
{
    const int entered = FilmCounts::entered(countCells());
    // The counts are copied even when OK is then refused. On success accept() leads to done(),
    // which reads them once more.
    readCounts();
    if (entered > 0)
        accept();
    else
        Ui::MsgBox(NoFilms, Ui::Critical);
}

void frmFilms::cmdClose_Click()
{
    // Returning here keeps done() from showing the same message a second time.
    if (refuseWithoutFilms())
        return;
    reject();
}

// Every way of closing hands the grid's counts back, unless the films could not be listed.
void frmFilms::done(int result)
{
    if (!m_loadFailed) {
        // Leaving without calling QDialog::done keeps the dialog open.
        if (refuseWithoutFilms())
            return;
        readCounts();
    }
    QDialog::done(result);
}

// The close box closes as Cancel does, through the same checks.
void frmFilms::closeEvent(QCloseEvent *event)
{
    // The event is ignored so that Qt does not close the window by itself; reject() hides it
    // through done() only if the checks pass.
    event->ignore();
    reject();
}

QTableWidget *frmFilms::grdTable() const
{
    return m_grid->grdTable();
}
