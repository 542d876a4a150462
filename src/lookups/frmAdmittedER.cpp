/*
 * Queries the admitted emergency patients for a name text and a date range and shows the rows in a
 * read-only tree. One table, Columns, drives the headings, widths, source fields and cell formats,
 * so the header and the cells cannot drift apart. The constructor builds the widgets without
 * touching the database; Form_Load sets the dates and runs the first search. The SEARCH button and
 * the Enter key in an input box both end in cmdSearch_Click, which rebuilds the list from the
 * boxes.
 */
#include "frmAdmittedER.h"

#include "BusyCursor.h"
#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "ServerDate.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "UserAction.h"
#include "Vb.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One list column: its heading, its width, the result field it reads and how shownCell formats the
// value.
struct ListColumn
{
    enum Kind { Text, Date, Money };
    const char *heading;
    int twips;
    const char16_t *field;
    Kind kind = Text;
};

// The order here is the order on screen. A new column needs one more entry and nothing else, as
// the heading, width and cell loops all run over this table.
constexpr ListColumn Columns[] = {
    { "Patient", 3000, u"PatientName" },
    { "ID #", 900, u"Admission #" },
    { "ER Number", 1500, u"ERNum" },
    { "Description", 3000, u"ItemDesc" },
    { "Req. Date", 1000, u"DateRequest", ListColumn::Date },
    { "Amount", 900, u"Amount", ListColumn::Money },
    { "Req. Doctor", 2000, u"DRName" },
    { "Admission Date", 900, u"AdmDate", ListColumn::Date },
    { "Room", 750, u"RoomID" },
    { "Stat", 850, u"Stat" },
};

// A cell as the lists show it: dates in the program's one form, amounts as money.
QString shownCell(const Rows &found, int row, const ListColumn &c)
{
    const QString text = found.text(row, c.field);
    if (c.kind == ListColumn::Date)
        return Vb::ShownDateTime(text);
    // An empty amount falls through to the plain text and stays blank; converted to a number it
    // would show as zero.
    if (c.kind == ListColumn::Money && !text.isEmpty())
        return Vb::FormatMoney(found.value(row, c.field).toDouble());
    return text;
}

// The date boxes' values go to the procedure as month/day/year.
const QString DateFormat = QStringLiteral("MM/dd/yyyy");

} // namespace

// Widgets made without a parent become the dialog's children when the layout takes them in, so the
// dialog deletes them.
frmAdmittedER::frmAdmittedER(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdmittedER"));
    setWindowTitle(QStringLiteral("Admitted ER Patients"));
    const PickList::Band band = PickList::makeBand(QStringLiteral("Admitted ER Patients"));
    m_band = band.band;
    m_lblTitle = band.title;
    m_txtCriteria = new QLineEdit;
    m_txtCriteria->setObjectName(QStringLiteral("txtCriteria"));
    m_dtStart = new QDateEdit;
    m_dtStart->setObjectName(QStringLiteral("dtStart"));
    m_dtEnd = new QDateEdit;
    m_dtEnd->setObjectName(QStringLiteral("dtEnd"));
    // The filter lets Enter start the search from the date boxes as well as from the criteria box.
    for (QDateEdit *box : { m_dtStart, m_dtEnd }) {
        box->setDisplayFormat(DateFormat);
        box->setCalendarPopup(true);
        box->installEventFilter(this);
    }
    m_txtCriteria->installEventFilter(this);
    auto *cmdSearch = PickList::makeButton(QStringLiteral("SEARCH"), "cmdSearch");
    m_lvwRequest = new QTreeWidget;
    m_lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    Ui::keepColumnsInSight(m_lvwRequest);
    m_lvwRequest->setRootIsDecorated(false);
    m_lvwRequest->setUniformRowHeights(true);
    m_lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwRequest->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    auto *inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Search Criteria Format: Lastname, Firstname M.")), 0, 0);
    inputs->addWidget(new QLabel(QStringLiteral("Start Date : ")), 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("End Date : ")), 0, 2);
    inputs->addWidget(m_txtCriteria, 1, 0);
    inputs->addWidget(m_dtStart, 1, 1);
    inputs->addWidget(m_dtEnd, 1, 2);
    inputs->addWidget(cmdSearch, 1, 3);
    inputs->setColumnStretch(0, 1);
    layout->addLayout(inputs);
    layout->addWidget(m_lvwRequest, 1);
    resize(1000, 480);

    connect(cmdSearch, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSearch_Click(); }));
}

// The date comes from the server, so a wrong workstation clock does not shift the range. Both
// boxes must be set before the search, which reads them.
void frmAdmittedER::Form_Load()
{
    PickList::applyColourScheme(this, { m_band, m_lblTitle });
    const QDate today = StoredProcs::GetServerDate().date();
    m_dtStart->setDate(today);
    m_dtEnd->setDate(today);
    cmdSearch_Click();
}

void frmAdmittedER::cmdSearch_Click()
{
    // Lives until the method returns, so it spans the query and the filling of the list.
    BusyCursor busy;
    // With every section in one client the list holds all departments.
    const QString department = G().gUnifiedSections ? QString() : G().gRevenueID;
    const Rows found = CurrentConnection().callProc(QStringLiteral("Radiology..Radio_CheckAdmittedER"),
        { m_txtCriteria->text(), m_dtStart->date().toString(DateFormat), m_dtEnd->date().toString(DateFormat),
            department });
    // Cleared after the call has returned: if the query throws, the earlier rows stay on screen.
    m_lvwRequest->clear();
    QStringList headings;
    for (const ListColumn &c : Columns)
        headings << QLatin1String(c.heading);
    m_lvwRequest->setColumnCount(int(headings.size()));
    m_lvwRequest->setHeaderLabels(headings);
    // Widths are in twips, taken at 15 to the pixel: 3000 becomes 200 pixels and 750 becomes 50.
    for (int c = 0; c < int(std::size(Columns)); ++c)
        m_lvwRequest->setColumnWidth(c, Columns[c].twips / 15);
    // The lines are gathered first and added in one call, which spares the tree an update for each
    // row; the tree then owns them.
    QList<QTreeWidgetItem *> lines;
    for (int r = 0; r < found.count(); ++r) {
        QStringList values;
        for (const ListColumn &c : Columns)
            values << shownCell(found, r, c);
        lines << new QTreeWidgetItem(values);
    }
    m_lvwRequest->addTopLevelItems(lines);
}

// Watches key presses in the three input boxes and passes everything else on to the dialog.
bool frmAdmittedER::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == m_txtCriteria || watched == m_dtStart || watched == m_dtEnd)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key, Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UserAction::run([this] { cmdSearch_Click(); });
            // Answering true stops the key here; passed on, it could also make the dialog press
            // its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
