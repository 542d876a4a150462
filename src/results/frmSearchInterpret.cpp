/*
 * Searches the department's interpretation templates, previews the highlighted one and publishes
 * the chosen text to the rest of the program. Activating the window runs LoadList, which sends the
 * search text, exam, radiologist and gender to a stored procedure; typing, Enter and the check box
 * can run it again. Moving through the rows copies the description into the search box and
 * refreshes the preview. Flags keep these two directions apart: m_filling silences row changes
 * during a load, and m_typed tells typed edits from other ones. The chosen text leaves through the
 * ProgramEvents hub, not through a getter.
 */
#include "frmSearchInterpret.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "TemplateLists.h"
#include "Ui.h"
#include "clsRadiologist.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The comparison with the indicator is exact, case included.
const QString RetrieveIndicator = QStringLiteral("frmRetrieve");

// The label is created without a parent; the layout it is added to gives it one.
QLabel *label(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton *searchInterpretButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // A push button in a QDialog is auto-default unless told otherwise, so Enter in a line edit
    // could press it. Enter is handled in eventFilter instead.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmSearchInterpret::frmSearchInterpret(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchInterpret"));
    setWindowTitle(QStringLiteral("Search List"));
    auto *layout = new QVBoxLayout(this);
    m_hospital = label(QString(), "lblHospital");
    m_subTitle = label(QString(), "lblSTitle");
    m_title = label(QString(), "lblTitle");
    QFont bold = m_subTitle->font();
    bold.setBold(true);
    m_hospital->setFont(bold);
    m_subTitle->setFont(bold);
    layout->addWidget(m_hospital);
    layout->addWidget(m_subTitle);
    layout->addWidget(m_title);

    // What the templates must fit, handed over by the caller.
    m_examId = label(QString(), "lblExamID");
    m_gender = label(QString(), "lblGender");
    m_indicator = label(QString(), "lblIndicator");
    // This label only carries a value from the caller to cmdSelect_Click. Having been hidden
    // explicitly, it stays hidden when the layout is shown.
    m_indicator->hide();
    m_radioId = new QLineEdit;
    m_radioId->setObjectName(QStringLiteral("txtRadioID"));
    m_radio = new QLineEdit;
    m_radio->setObjectName(QStringLiteral("txtRadio"));
    m_radio->setReadOnly(true);
    auto *cmdRadio = searchInterpretButton(QStringLiteral("..."), "cmdRadio");
    auto *fits = new QGridLayout;
    fits->addWidget(new QLabel(QStringLiteral("Exam :")), 0, 0);
    fits->addWidget(m_examId, 0, 1);
    fits->addWidget(new QLabel(QStringLiteral("Gender :")), 0, 2);
    fits->addWidget(m_gender, 0, 3);
    fits->addWidget(new QLabel(QStringLiteral("Radiologist :")), 1, 0);
    fits->addWidget(m_radioId, 1, 1);
    fits->addWidget(cmdRadio, 1, 2);
    fits->addWidget(m_radio, 1, 3, 1, 2);
    fits->addWidget(m_indicator, 0, 4);
    layout->addLayout(fits);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("txtSearchStr"));
    layout->addWidget(m_search);

    auto *records = new QGroupBox(QStringLiteral("Records List"));
    auto *recordsLayout = new QVBoxLayout(records);
    m_list = RowsView::make(QStringLiteral("grdDispWindow"));
    // The window grows for the templates' rows at a larger font rather than show fewer.
    Ui::showsRows(m_list);
    recordsLayout->addWidget(m_list);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Records:")));
    m_total = label(QStringLiteral("0"), "lblTotal");
    totals->addWidget(m_total);
    totals->addStretch();
    m_viewAll = new QCheckBox(QStringLiteral("View All"));
    m_viewAll->setObjectName(QStringLiteral("chkViewAll"));
    m_autoSearch = new QCheckBox(QStringLiteral("AutoSearch"));
    m_autoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    m_autoSearch->setChecked(true);
    totals->addWidget(m_viewAll);
    totals->addWidget(m_autoSearch);
    recordsLayout->addLayout(totals);
    layout->addWidget(records, 1);

    layout->addWidget(new QLabel(QStringLiteral("Interpretation Preview")));
    m_preview = label(QString(), "lblPrevInter");
    m_preview->setWordWrap(true);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setMinimumHeight(90);
    m_preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_preview);

    auto *buttons = new QHBoxLayout;
    m_select = searchInterpretButton(QStringLiteral("&Select"), "cmdSelect");
    auto *cmdCancel = searchInterpretButton(QStringLiteral("&Cancel"), "cmdCancel");
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(m_select, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdRadio, &QPushButton::clicked, this, [this] { cmdRadio_Click(); });
    connect(m_viewAll, &QCheckBox::clicked, this, [this] { chkViewAll_Click(); });
    connect(m_autoSearch, &QCheckBox::toggled, this, [this](bool on) { m_autoSearching = on; });
    // textEdited is used and not textChanged, since both txtSearchStr_Change and the row handler
    // call setText on this box and must not start a search by doing so.
    connect(
        m_search, &QLineEdit::textEdited, this, [this](const QString &text) { txtSearchStr_Change(text); });
    connect(m_list, &QTableView::doubleClicked, this, [this] {
        if (m_select->isEnabled())
            cmdSelect_Click();
    });
    // Without the m_filling test, replacing the rows during a load could overwrite what the user
    // is typing with a row's description.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_filling)
            return;
        // The highlighted description goes into the search box without searching again.
        m_search->setText(currentDescription());
        ShowPreview();
    });
    // Both widgets are watched because eventFilter moves the focus from the box to the list and
    // gives Enter a meaning in each.
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    resize(620, 560);
}

void frmSearchInterpret::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(m_subTitle, scheme.band);
    }
    m_hospital->setText(G().gCompanyName);
    setWindowTitle(QStringLiteral("Coded Interpretation"));
    m_subTitle->setText(QStringLiteral("Coded Interpretation"));
    // The caption may have been set before the load, so it is taken from the stored copy.
    m_title->setText(m_searchCaption);
    TemplateLists::format(m_list);
    m_autoSearching = m_autoSearch->isChecked();
}

bool frmSearchInterpret::event(QEvent *event)
{
    // This happens at each activation, not just the first, so coming back from another window
    // queries the database again. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmSearchInterpret::Form_Activate()
{
    LoadList();
    m_search->setFocus();
    // With the old text selected, the next character typed replaces it.
    m_search->selectAll();
}

// Refills the list from the current contents of the boxes, so callers need only change a box and
// call this. The arguments are positional and trimmed. If the call to the procedure fails, the
// previous rows and total remain.
void frmSearchInterpret::LoadList()
{
    // "View All" asks the same procedure: the department's templates that fit.
    const Globals &g = G();
    m_filling = true;
    try {
        const Rows rows
            = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRAdio"),
                { g.gRevenueID, m_search->text().trimmed(), m_examId->text().trimmed(),
                    m_radioId->text().trimmed(), m_gender->text().trimmed() });
        RowsView::model(m_list)->setRows(rows);
        TemplateLists::format(m_list);
        m_total->setText(QString::number(rows.count()));
    } catch (const RadError &e) {
        // The flag has to be lowered on this path as well; left raised, later row changes would
        // update neither the search box nor the preview.
        m_filling = false;
        Ui::MsgBox(e.description());
        return;
    }
    m_filling = false;
}

// Reads column 0 of the current view row, or gives an empty string when no row is current. The
// Enter handling compares it with the search box.
QString frmSearchInterpret::currentDescription() const
{
    const int row = RowsView::currentRow(m_list);
    return row < 0 ? QString() : m_list->model()->index(row, 0).data().toString();
}

// The code sits in column 1; the column count is checked because a model without that column has
// no code to give.
QString frmSearchInterpret::currentCode() const
{
    const int row = RowsView::currentRow(m_list);
    return row < 0 || m_list->model()->columnCount() < 2 ? QString()
                                                         : m_list->model()->index(row, 1).data().toString();
}

void frmSearchInterpret::ShowPreview()
{
    if (RowsView::currentRow(m_list) < 0)
        return;
    try {
        QString text;
        // When storedText returns false, the preview keeps its present text.
        if (TemplateLists::storedText(currentCode(), G().gRevenueID, text))
            m_preview->setText(text);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Publishes before closing, so listeners receive the text while the dialog is still open. An error
// while reading the template leaves the dialog open for another try, whereas a template that is
// not found still closes it.
void frmSearchInterpret::cmdSelect_Click()
{
    if (RowsView::currentRow(m_list) < 0) {
        Ui::MsgBox(QStringLiteral("No selected data"));
        return;
    }
    try {
        QString text;
        // A code the department no longer holds leaves the result as it was.
        if (TemplateLists::storedText(TemplateLists::choiceCode(currentCode()), G().gRevenueID, text)
            && m_indicator->text() == RetrieveIndicator) {
            emit ProgramEvents::hub().interpretationChosen(text);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    // With the indicator emptied, a later Select on the same dialog publishes nothing until the
    // caller sets it again.
    m_indicator->clear();
    accept();
}

void frmSearchInterpret::cmdCancel_Click()
{
    m_valid = false;
    reject();
}

void frmSearchInterpret::cmdRadio_Click()
{
    // LoadList reads the radiologist's box, so a new choice takes effect with the next load.
    clsRadiologist::fillBoxes(m_radioId, m_radio);
}

void frmSearchInterpret::chkViewAll_Click()
{
    if (m_viewAll->checkState() == Qt::PartiallyChecked)
        return;
    LoadList();
}

// Turns the text to upper case and searches if a key press led to the edit. setText moves the
// caret to the end, so its position is saved and put back: typing x between A and B gives AxB with
// the caret at 2, then AXB with the caret at 2 again.
void frmSearchInterpret::txtSearchStr_Change(const QString &text)
{
    const int caret = m_search->cursorPosition();
    m_search->setText(text.toUpper());
    m_search->setCursorPosition(caret);
    // eventFilter raises m_typed on a key press in the box. An edit that arrives with the flag
    // down, such as a paste from the mouse menu, is put in upper case but starts no search.
    if (!m_typed)
        return;
    m_criteria = m_search->text();
    if (m_autoSearching)
        LoadList();
    // The flag is used up here, so the next search needs a new key press.
    m_typed = false;
}

bool frmSearchInterpret::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The cast is valid because anything but a key press has already been passed on.
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_search) {
        if (key->key() == Qt::Key_Down) {
            // The topmost row in sight is taken, which is not row 0 if the list has been scrolled.
            // Making it current also copies its description into the search box through the row
            // handler.
            const QModelIndex top = m_list->indexAt(QPoint(0, 0));
            if (top.isValid())
                RowsView::setCurrentRow(m_list, top.row());
            m_list->setFocus();
            return true;
        }
        if (enter) {
            // A text that differs from the highlighted description is a new search term, so Enter
            // loads the list. After moving through the rows the two are equal, and Enter no longer
            // searches.
            if (m_search->text() != currentDescription())
                LoadList();
            else if (RowsView::currentRow(m_list) >= 1)
                cmdSelect_Click();
            return true;
        }
        // This runs before the box handles the key, so the flag is already up when textEdited
        // arrives.
        m_typed = true;
    } else if (watched == m_list && enter) {
        if (m_select->isEnabled())
            cmdSelect_Click();
        // The key is consumed so that neither the table nor the dialog acts on Enter as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The caption is both stored and shown, so it holds whether it is set before or after Form_Load.
void frmSearchInterpret::setSearchCaption(const QString &caption)
{
    m_searchCaption = caption;
    m_title->setText(caption);
}

QString frmSearchInterpret::examId() const
{
    return m_examId->text();
}
// The label itself is the storage that LoadList reads. Setting it does not reload the list; the
// value counts from the next load.
void frmSearchInterpret::setExamId(const QString &examId)
{
    m_examId->setText(examId);
}
QString frmSearchInterpret::gender() const
{
    return m_gender->text();
}
void frmSearchInterpret::setGender(const QString &gender)
{
    m_gender->setText(gender);
}
QString frmSearchInterpret::radioId() const
{
    return m_radioId->text();
}
// Only the ID box changes here; the name beside it has its own setter and is not looked up.
void frmSearchInterpret::setRadioId(const QString &radioId)
{
    m_radioId->setText(radioId);
}
QString frmSearchInterpret::radio() const
{
    return m_radio->text();
}
// The box is read-only to the user but can be set from code. It is for display: LoadList sends the
// ID and not this text.
void frmSearchInterpret::setRadio(const QString &radio)
{
    m_radio->setText(radio);
}
QString frmSearchInterpret::indicator() const
{
    return m_indicator->text();
}
void frmSearchInterpret::setIndicator(const QString &indicator)
{
    m_indicator->setText(indicator);
}
