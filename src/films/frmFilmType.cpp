/*
 * Lists films with a count beside each and turns the counts into one text for the caller.
 * Form_Load fills the grid for the XRAY section only and starts every count at "0". The cells are
 * not editable; an event filter on the grid takes digits and Enter and passes them to
 * grdFilms_KeyPress. OK builds Films from the grid rows and accepts, while Close empties Films and
 * rejects.
 */
#include "frmFilmType.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "FilmList.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QPushButton *filmTypeButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, which would let Enter press one of them; here
    // Enter is handled by the grid's event filter instead.
    b->setAutoDefault(false);
    return b;
}

QTableWidgetItem *filmTypeCell(
    const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}
} // namespace

frmFilmType::frmFilmType(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFilmType"));
    setWindowTitle(QStringLiteral("Films"));
    // Wide enough for the count column beside the descriptions: the grid opens on it.
    resize(Vb::TwipsToPixels(6000), Vb::TwipsToPixels(4635));
    m_frame = new QFrame;
    m_frame->setObjectName(QStringLiteral("Shape1"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    (new QVBoxLayout(this))->addWidget(m_frame);
    auto *body = new QVBoxLayout(m_frame);
    m_band = PickList::makeBand(QStringLiteral("Films"));
    body->addWidget(m_band.band);

    auto *list = new QGroupBox(QStringLiteral("List of Films"));
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("grdFilms"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalHeaderLabels(
        { QString(), QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("No. of Films") });
    m_grid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    m_grid->horizontalHeaderItem(CountColumn)->setTextAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The blank fixed column only marks the rows: narrower than a header section would allow.
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    const int widths[] = { 100, 700, 2200 };
    for (int column = 0; column < 3; ++column)
        m_grid->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
    // Columns widened to their values or drawn in a larger desktop font widen the window rather
    // than cut the count column's heading.
    keepCountHeadingWhole();
    // Only the columns before the count column matter: their widths enter the sum in
    // keepCountHeadingWhole. The count column is resized by stretching, which that sum does not
    // depend on.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column < CountColumn)
            keepCountHeadingWhole();
    });
    // The filter sees keys before the table does, whose own handling would use a typed digit to
    // search the items.
    m_grid->installEventFilter(this);
    // The films keep their rows at any font.
    Ui::showsRows(m_grid);
    (new QVBoxLayout(list))->addWidget(m_grid);
    body->addWidget(list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = filmTypeButton(QStringLiteral("&Ok"), "cmdOk");
    auto *close = filmTypeButton(QStringLiteral("&Close"), "cmdClose");
    buttons->addWidget(ok);
    buttons->addWidget(close);
    body->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmFilmType::keepCountHeadingWhole()
{
    // The stretched count column is never narrower than its first width either.
    const QHeaderView *headings = m_grid->horizontalHeader();
    // Adds the room for the count column, the vertical scroll bar, both frame edges and the other
    // three columns. For a heading of 90, a default section of 100, a scroll bar of 15, a frame of
    // 1 and columns totalling 201, the minimum is 100 + 15 + 2 + 201 = 318 pixels.
    int width = qMax(headings->sectionSizeHint(CountColumn), headings->defaultSectionSize())
        + m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    for (int column = 0; column < CountColumn; ++column)
        width += m_grid->columnWidth(column);
    m_grid->setMinimumWidth(width);
}

void frmFilmType::Form_Load()
{
    if (ColorScheme::enabled()) {
        PickList::applyColourScheme(nullptr, m_band);
        ColorScheme::paintText(m_frame, ColorScheme::stored().band);
    }
    // A result from an earlier opening must not survive into this one, nor its rows, even if the
    // section has no films to list or reading them fails.
    Films.clear();
    m_grid->setRowCount(0);
    const Globals &g = G();
    // For other sections the grid stays empty, and OK then hands back an empty text.
    if (g.gSectionForm != QLatin1String("XRAY"))
        return;
    try {
        const Rows films = FilmList::films(CurrentConnection(), g.gSectionGType);
        m_grid->setRowCount(films.count());
        for (int row = 0; row < films.count(); ++row) {
            // Each cell of a row needs an item: grdFilms_KeyPress and cmdOk_Click use the count
            // and description items without testing for null.
            m_grid->setItem(row, 0, filmTypeCell(QString()));
            m_grid->setItem(row, 1, filmTypeCell(films.text(row, u"Code"), Qt::AlignCenter));
            m_grid->setItem(row, 2, filmTypeCell(films.text(row, u"Description")));
            m_grid->setItem(row, CountColumn, filmTypeCell(QStringLiteral("0"), Qt::AlignCenter));
        }
        // Starting on the first count lets the user type a digit at once, since digits are ignored
        // in the other columns.
        if (films.count() > 0)
            m_grid->setCurrentCell(0, CountColumn);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmFilmType::grdFilms_KeyPress(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdOk_Click();
        return;
    }
    const int row = m_grid->currentRow();
    // isDigit also accepts decimal digits of other scripts. Those lie above '9' and are refused,
    // so a count is one character from "0" to "9".
    if (row < 0 || m_grid->currentColumn() != CountColumn || text.size() != 1 || !text.at(0).isDigit()
        || text.at(0).unicode() > '9')
        return;
    // The digit replaces the count instead of extending it: typing 1 and then 2 leaves "2", and
    // typing 0 takes the film out of the result.
    m_grid->item(row, CountColumn)->setText(text);
}

bool frmFilmType::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Digits are consumed in every column, even where grdFilms_KeyPress then ignores them.
        // Keys such as the arrows go on to the table and still move the current cell.
        if (enter || (!key->text().isEmpty() && key->text().at(0).isDigit())) {
            grdFilms_KeyPress(key->key(), key->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmFilmType::countedFilms(const QList<std::pair<QString, QString>> &countsAndDescriptions)
{
    QStringList counted;
    // The counts are compared as text. The pairs ("2", "A"), ("0", "B") and ("1", "C") give
    // "(2)A;(1)C"; if all are "0", the result is empty.
    for (const auto &[count, description] : countsAndDescriptions)
        if (count != QLatin1String("0"))
            counted << QLatin1Char('(') + count + QLatin1Char(')') + description;
    return counted.join(QLatin1Char(';'));
}

void frmFilmType::cmdOk_Click()
{
    QList<std::pair<QString, QString>> rows;
    // Rows with a count of "0" are passed too, as countedFilms leaves them out. OK accepts even
    // when no film is counted.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        rows.append({ m_grid->item(row, CountColumn)->text(), m_grid->item(row, 2)->text() });
    Films = countedFilms(rows);
    accept();
}

void frmFilmType::cmdClose_Click()
{
    Films.clear();
    reject();
}
