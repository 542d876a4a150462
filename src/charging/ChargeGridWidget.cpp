#include "ChargeGridWidget.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "EditorLeave.h"
#include "ReadableValues.h"
#include "UserAction.h"
#include "Vb.h"
#include "Windows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int WidgetKeyEnter = 13;
constexpr int WidgetKeyEscape = 27;
// The lines the grid asks room for; it takes whatever height its window has to spare beyond them.
constexpr int HintLines = 4;

// The key code the editor's rules read: Enter 13, Escape 27, else the typed character; 0 for a
// key that types nothing (arrows, function keys).
int keyCode(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return WidgetKeyEnter;
    case Qt::Key_Escape:
        return WidgetKeyEscape;
    default:
        break;
    }
    const QString text = event->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}
} // namespace

ChargeGridWidget::ChargeGridWidget(ChargeGridEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_grid(new QTableView(this))
    , m_entry(new QLineEdit(this))
    , m_film(new QPushButton(this))
    , m_stat(new QComboBox(this))
{
    m_grid->setObjectName(QStringLiteral("grdTable"));
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_film->setObjectName(QStringLiteral("cmdFilm"));
    m_stat->setObjectName(QStringLiteral("cmbType"));
    m_entry->setText(QStringLiteral("Entry"));
    m_film->setText(QStringLiteral("..."));
    m_stat->addItems({ QStringLiteral("Stat"), QStringLiteral("Routine") });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->setModel(&m_editor.model());
    // The grid is never typed into: its companions are.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->verticalHeader()->setVisible(false);
    // The keyboard belongs to the companions; the grid takes clicks only.
    m_grid->setFocusPolicy(Qt::NoFocus);
    // However little height its window has, the grid keeps its heading and one whole line.
    m_grid->setMinimumHeight(linesHeight(1));
    applyColumns();
    // The window widens for the charge's columns before the grid scrolls sideways.
    Ui::keepColumnsInSight(m_grid);
    for (QWidget *companion : std::initializer_list<QWidget *> { m_entry, m_film, m_stat })
        companion->hide();

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { currentCellChanged(current); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) { cellClicked(index); });
    // A column the user sized by hand keeps that width.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_widening)
            m_widenedFrom.remove(column);
    });
    connect(&m_editor.model(), &QAbstractItemModel::modelReset, this, [this] { applyColumns(); });
    // A code or a Routine/Stat choice longer than its column's design width still shows whole.
    connect(&m_editor.model(), &QAbstractItemModel::dataChanged, this,
        [this](
            const QModelIndex &from, const QModelIndex &to) { widenToContents(from.column(), to.column()); });
    connect(m_entry, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_syncing)
            m_editor.editorChanged(text);
    });
    connect(m_stat, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!m_syncing)
            m_editor.statChoiceChanged(text);
    });
    connect(m_film, &QPushButton::clicked, this, &ChargeGridWidget::filmButtonClicked);
    m_entry->installEventFilter(this);
    m_stat->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
}

QSize ChargeGridWidget::sizeHint() const
{
    // Measured at the font in use, so that a larger desktop font grows the window by the lines'
    // height only.
    return { QWidget::sizeHint().width(), linesHeight(HintLines) };
}

int ChargeGridWidget::linesHeight(int lines) const
{
    return m_grid->horizontalHeader()->sizeHint().height()
        + lines * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth();
}

void ChargeGridWidget::applyColumns()
{
    m_widenedFrom.clear();
    const QList<ChargeGridModel::Column> &columns = m_editor.model().columns();
    for (int c = 0; c < columns.size(); ++c) {
        const int twips = columns.at(c).widthTwips;
        m_grid->setColumnHidden(c, twips == 0);
        if (twips > 0)
            m_grid->setColumnWidth(c, Vb::TwipsToPixels(twips));
    }
}

void ChargeGridWidget::widenToContents(int first, int last)
{
    m_widening = true;
    for (int c = qMax(first, 1); c <= last; ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const int needed = static_cast<QAbstractItemView *>(m_grid)->sizeHintForColumn(c);
        const int width = m_grid->columnWidth(c);
        if (needed > width) {
            if (!m_widenedFrom.contains(c))
                m_widenedFrom.insert(c, width);
            m_grid->setColumnWidth(c, needed);
        } else if (const auto from = m_widenedFrom.constFind(c); from != m_widenedFrom.cend()) {
            // What widened it is gone: the column narrows, to no less than it was.
            const int fits = qMax(*from, needed);
            if (fits == *from)
                m_widenedFrom.remove(c);
            if (fits < width)
                m_grid->setColumnWidth(c, fits);
        }
    }
    m_widening = false;
}

void ChargeGridWidget::currentCellChanged(const QModelIndex &current)
{
    if (m_syncing || !current.isValid())
        return;
    // Column 0 is the grid's fixed column: it never becomes the current cell.
    if (current.column() == 0) {
        sync();
        return;
    }
    // The cell left takes what its editor holds as Enter would (a look-up that fails on the
    // database is shown); then the clicked cell is entered.
    UserAction::run([&] { m_editor.click(current.row() + 1, current.column()); });
    sync();
}

void ChargeGridWidget::cellClicked(const QModelIndex &index)
{
    // A click on the current cell enters it again (after Escape hid its editor); a click on
    // another cell was entered when it became current.
    if (m_syncing || !index.isValid() || index.column() == 0
        || m_editor.companion() != ChargeGridEditor::Companion::None)
        return;
    UserAction::run([&] { m_editor.click(index.row() + 1, index.column()); });
    sync();
}

void ChargeGridWidget::place(QWidget *companion, int width)
{
    const QRect cell = m_grid->visualRect(m_editor.model().index(m_editor.row() - 1, m_editor.col()));
    const QPoint at = m_grid->viewport()->mapTo(this, cell.topLeft());
    companion->setGeometry(at.x(), at.y(), width < 0 ? cell.width() : width, cell.height());
    companion->raise();
    companion->show();
    companion->setFocus();
}

void ChargeGridWidget::sync()
{
    m_syncing = true;
    const QModelIndex current = m_editor.model().index(m_editor.row() - 1, m_editor.col());
    if (current.isValid()) {
        m_grid->setCurrentIndex(current);
        m_grid->scrollTo(current);
    }
    for (QWidget *companion : std::initializer_list<QWidget *> { m_entry, m_film, m_stat })
        companion->hide();
    switch (m_editor.companion()) {
    case ChargeGridEditor::Companion::Editor:
        m_entry->setText(m_editor.editorText());
        place(m_entry, -1);
        // What the cell holds (a department filled in, a code refused) is replaced by typing.
        m_entry->selectAll();
        break;
    case ChargeGridEditor::Companion::FilmButton: {
        const QRect cell = m_grid->visualRect(current);
        place(m_film, cell.height());
        break;
    }
    case ChargeGridEditor::Companion::StatChoice:
        m_stat->setCurrentText(m_editor.statChoiceText());
        // The choice shows whole over its cell, which is the column less its grid line.
        if (const int needed = m_stat->sizeHint().width() + (m_grid->showGrid() ? 1 : 0);
            m_grid->columnWidth(m_editor.col()) < needed)
            m_grid->setColumnWidth(m_editor.col(), needed);
        place(m_stat, -1);
        break;
    case ChargeGridEditor::Companion::None:
        break;
    }
    m_syncing = false;
}

bool ChargeGridWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The focus going to another control by Tab or a click leaves the cell: it takes what its
    // companion holds. A message box or list the commit itself opens, or the program moving
    // the focus, leaves nothing.
    if (event->type() == QEvent::FocusOut && (watched == m_entry || watched == m_stat) && !m_syncing) {
        if (EditorLeave::byUser(event) && m_editor.companion() != ChargeGridEditor::Companion::None) {
            bool taken = true;
            if (!UserAction::run([&] { taken = m_editor.leaveCommitting(); }) || !taken)
                EditorLeave::dropPendingClick(event);
            sync();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_grid->viewport()) {
        emit doubleClicked();
        return true;
    }
    // A double-click on an amount takes it whole, as its editor opens: the decimal point would
    // make two words of it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_entry
        && m_editor.col() == m_editor.rules().amount) {
        m_entry->selectAll();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == m_entry || watched == m_stat)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A look-up that fails on the database is shown; the grid shows where the editor stands.
        bool handled = true;
        if (!UserAction::run([&] { handled = watched == m_entry ? entryKey(key) : statKey(key); }))
            sync();
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

bool ChargeGridWidget::entryKey(QKeyEvent *event)
{
    m_editor.editorKeyDown();
    const int code = keyCode(event);
    if (code == 0)
        return false;
    const int passed = m_editor.editorKeyPress(code);
    if (code == WidgetKeyEnter || code == WidgetKeyEscape) {
        sync();
        return true;
    }
    if (passed == 0)
        return true; // refused by the column's key rule
    if (passed != code) {
        m_entry->insert(QString(QChar(passed)));
        return true;
    }
    return false;
}

bool ChargeGridWidget::statKey(QKeyEvent *event)
{
    const int code = keyCode(event);
    if (code != WidgetKeyEnter && code != WidgetKeyEscape)
        return false;
    m_editor.statChoiceKeyPress(code);
    sync();
    return true;
}

bool ChargeGridWidget::commitEditor()
{
    const bool committed = m_editor.commitEditor();
    sync();
    return committed;
}

void ChargeGridWidget::askFilms(QWidget *parent)
{
    const int row = m_editor.row();
    const int first = m_editor.rules().filmCounts;
    Windows::Properties counts;
    for (int i = 0; i < 7; ++i)
        counts.insert(QStringLiteral("Film%1").arg(i + 1),
            qint16(std::nearbyint(Vb::Val(m_editor.model().cell(row, first + i)))));
    const Windows::Outcome o = Windows::showModal(QStringLiteral("frmFilms"), counts, parent);
    QList<int> chosen;
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("Film%1").arg(i + 1);
        chosen << (o.values.contains(name) ? o.value(name) : counts.value(name)).toInt();
    }
    m_editor.filmsChosen(chosen);
    sync();
}
