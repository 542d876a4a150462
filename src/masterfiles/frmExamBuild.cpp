/*
 * Runs the window where exams and their charges are listed, added and edited for the department in
 * G().gRevenueID. The constructor builds the widgets and Form_Load brings in the data. From the
 * list, New and Edit open the Add / Edit page, whose widgets themselves hold the entry: entry()
 * gathers them into one ExamBuild::Entry, which ExamBuild checks and writes. LoadExam also keeps
 * such a snapshot in m_loaded, and the save receives it beside the edited one. The hidden Supplies
 * page belongs to the same entry, so its grid is filled and cleared along with the visible boxes.
 */
#include "frmExamBuild.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "DepartmentOptions.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "Rows.h"
#include "RowsModel.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "Windows.h"
#include "WorkstationOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString ExitRemark = QStringLiteral("Exit Exam Build Form; ");
const QString SectionsProcedure = QStringLiteral("RADIOLOGY..spRadio_SearchReportSections");

// Plain text format keeps Qt from guessing that a caption is rich text, so it is shown character
// for character.
QLabel *label(const QString &text)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Auto-default is off so that Enter in a text box, such as the section or format code, runs that
// box's own action and does not press a button as well.
QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The order is fixed: column 0 is blank and columns 1 to 6 are the fields that setSupplies writes
// and supplies() reads back by number.
const QStringList SupplyHeadings { QString(), QStringLiteral("Department"), QStringLiteral("Code"),
    QStringLiteral("Exam"), QStringLiteral("Quantity"), QStringLiteral("Location"),
    QStringLiteral("InventoryCode") };
// Widths in twips, one for each heading, since InitSuppliesGrid indexes this array by column. A
// width of 0 hides the column, yet its cells still carry location and inventory code into the
// save.
const int SupplyWidths[] = { 200, 1000, 1000, 3000, 1000, 0, 0 };

} // namespace

frmExamBuild::frmExamBuild(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExamBuild"));
    setWindowTitle(QStringLiteral("Examination/Charge Maintenance"));
    buildUi();
}

// ---- layout ---------------------------------------------------------------------------------

QLineEdit *frmExamBuild::edit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

void frmExamBuild::buildUi()
{
    m_heading = label(QStringLiteral("Examination/Charge Maintenance"));
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 4);
    m_heading->setFont(headingFont);

    auto *departments = new QHBoxLayout;
    // The callback receives the position of the button, which departmentTag turns into the
    // department's code.
    m_departmentButtons
        = DepartmentOptions::make(departments, this, [this](int index) { optDepartment_Click(index); });

    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *o = new QHBoxLayout(options);
    m_cmdNew = button("cmdNew", QStringLiteral("&New"));
    m_cmdEdit = button("cmdEdit", QStringLiteral("&Edit"));
    auto *close = button("cmdClose", QStringLiteral("E&xit"));
    connect(m_cmdNew, &QPushButton::clicked, this, &frmExamBuild::cmdNew_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmExamBuild::cmdEdit_Click);
    connect(close, &QPushButton::clicked, this, &frmExamBuild::cmdClose_Click);
    o->addWidget(m_cmdNew);
    o->addWidget(m_cmdEdit);
    o->addWidget(close);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabBuild"));
    m_tabs->addTab(buildListingsTab(), QStringLiteral("Listings      "));
    m_tabs->addTab(buildEntryTab(), QStringLiteral("Add / Edit      "));
    m_tabs->addTab(buildSuppliesTab(), QStringLiteral("Supplies      "));
    // Connected after the pages are added, because adding the first page already changes the
    // current index and would call the handler during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmExamBuild::tabBuild_Click);

    auto *top = new QHBoxLayout;
    top->addLayout(departments, 1);
    top->addWidget(options);
    m_lblEditingOff = new QLabel(QStringLiteral(
        "New and Edit are off on this workstation. To add or edit exams here, tick \"Enable Editting of "
        "Procedure Price\" on the \"This Workstation\" page of Radiology Setup (F12 in the main window)."));
    m_lblEditingOff->setObjectName(QStringLiteral("lblEditingOff"));
    m_lblEditingOff->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(top);
    layout->addWidget(m_lblEditingOff);
    layout->addWidget(m_tabs, 1);
    resize(900, 620);
}

QWidget *frmExamBuild::buildListingsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *bar = new QHBoxLayout;
    m_txtSearch = edit("txtSearch");
    // The filter lets the Down key go from the search box into the list; the one on the list below
    // handles Up and Enter.
    m_txtSearch->installEventFilter(this);
    connect(m_txtSearch, &QLineEdit::textEdited, this, &frmExamBuild::txtSearch_Edited);
    m_chkInActive = new QCheckBox(QStringLiteral("Show Inactive Exams"));
    m_chkInActive->setObjectName(QStringLiteral("chkInActive"));
    bar->addWidget(label(QStringLiteral("Search :")));
    bar->addWidget(m_txtSearch, 1);
    bar->addWidget(m_chkInActive);
    layout->addLayout(bar);

    m_grdTable = RowsView::make(QStringLiteral("grdTable"));
    Ui::keepColumnsInSight(m_grdTable);
    m_grdTable->installEventFilter(this);
    connect(m_grdTable, &QTableView::doubleClicked, this, &frmExamBuild::grdTable_DblClick);
    RowsModel *model = RowsView::model(m_grdTable);
    // The blank first column supplies its own function returning empty text. The others leave the
    // function empty and name the field of the row they show.
    QList<RowsModel::Column> columns { { QString(), QStringLiteral(" "),
                                           [](const Rows &, int) { return QString(); }, 200 },
        { QStringLiteral("ItemID"), QStringLiteral("Code"), {}, 1000 },
        { QStringLiteral("Description"), QStringLiteral("Exam"), {}, 5500 } };
    for (const char *rate : { "RateA", "RateB", "RateC", "RateD", "RateE" })
        columns.append(
            { QLatin1String(rate), QLatin1String(rate), {}, 1000, false, Qt::AlignRight | Qt::AlignVCenter });
    columns.append({ QStringLiteral("Status"), QStringLiteral("Status"), {}, 1000 });
    model->setColumns(columns);
    layout->addWidget(m_grdTable, 1);
    return tab;
}

QWidget *frmExamBuild::buildEntryTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);

    m_txtExamID = edit("txtExamID");
    // The code is set only by New and by LoadExam. An empty box therefore means that no entry is
    // open, which is what Save and Cancel test.
    m_txtExamID->setReadOnly(true);
    m_txtExam = edit("txtExam");
    m_txtSectionID = edit("txtSectionID");
    connect(m_txtSectionID, &QLineEdit::returnPressed, this, &frmExamBuild::txtSectionID_Enter);
    m_txtSection = edit("txtSection");
    m_txtSection->setReadOnly(true);
    auto *cmdSection = button("cmdSection", QStringLiteral("..."));
    connect(cmdSection, &QPushButton::clicked, this, &frmExamBuild::cmdSection_Click);
    m_chkActive = new QCheckBox(QStringLiteral("&Active"));
    m_chkActive->setObjectName(QStringLiteral("chkActive"));

    auto *item = new QGridLayout;
    item->addWidget(label(QStringLiteral("Code:")), 0, 0);
    item->addWidget(m_txtExamID, 0, 1);
    item->addWidget(m_chkActive, 0, 2);
    item->addWidget(label(QStringLiteral("Name:")), 1, 0);
    item->addWidget(m_txtExam, 1, 1, 1, 3);
    item->addWidget(label(QStringLiteral("Section:")), 2, 0);
    auto *section = new QHBoxLayout;
    section->addWidget(m_txtSectionID);
    section->addWidget(cmdSection);
    section->addWidget(m_txtSection, 1);
    item->addLayout(section, 2, 1, 1, 3);
    grid->addLayout(item, 0, 0, 1, 2);

    auto *buildTypes = new QGroupBox(QStringLiteral("(1)Select Build Type"));
    auto *b = new QVBoxLayout(buildTypes);
    // The position of a caption is the build type that buildType() returns and the rates are
    // loaded for, so a new choice must not shift the existing ones.
    const QStringList captions { QStringLiteral("&Exam"), QStringLiteral("&ReaderFee"),
        QStringLiteral("&HMO"), QStringLiteral("H&MO ReaderFee") };
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i));
        option->setObjectName(QStringLiteral("optClass%1").arg(i));
        option->installEventFilter(this);
        // Changing the choice toggles two buttons, the one going off and the one coming on.
        // Testing the new state loads the rates once, for the button that is now checked.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                loadRates();
        });
        m_optClass.append(option);
        b->addWidget(option);
    }
    {
        // "&Exam" is the build type at opening; nothing is loaded yet.
        const QSignalBlocker quiet(m_optClass.first());
        m_optClass.first()->setChecked(true);
    }
    grid->addWidget(buildTypes, 1, 0);

    m_frame6 = new QGroupBox;
    m_frame6->setObjectName(QStringLiteral("Frame6"));
    auto *r = new QGridLayout(m_frame6);
    for (int i = 0; i < ExamRates::Boxes; ++i) {
        // Boxes run down five rows and then into the next pair of columns. Index 7, for example,
        // gives letter H, row 2, with the label in column 2 and the box in column 3.
        const QChar letter(char16_t(u'A' + i));
        // The temporary byte array lives until the end of this statement, and edit() copies the
        // name into the object, so the pointer is not used after it expires.
        QLineEdit *rate = edit(QStringLiteral("txtRate%1").arg(letter).toLatin1().constData());
        m_rates.append(rate);
        r->addWidget(label(QStringLiteral("Rate %1:").arg(letter)), i % 5, (i / 5) * 2);
        r->addWidget(rate, i % 5, (i / 5) * 2 + 1);
    }
    m_chkQuantity = new QCheckBox(QStringLiteral("Open Quantity"));
    m_chkQuantity->setObjectName(QStringLiteral("chkQuantity"));
    // A change in either direction puts the maximum back to 1. Code that wants another value must
    // therefore set the text after the check box. The handler uses m_txtMaxQty, which is created
    // just below, before anything can toggle the box.
    connect(m_chkQuantity, &QCheckBox::toggled, this, [this](bool on) {
        m_txtMaxQty->setEnabled(on);
        m_txtMaxQty->setText(QStringLiteral("1"));
    });
    auto *maxFrame = new QGroupBox(QStringLiteral("Max Quantity"));
    auto *m = new QHBoxLayout(maxFrame);
    m_txtMaxQty = edit("txtMaxQty");
    // A count takes digits only; one pasted in is still refused at Save.
    KeyInSetFilter::install(m_txtMaxQty, ModFunc::DigitChars());
    m->addWidget(m_txtMaxQty);
    r->addWidget(m_chkQuantity, 5, 0, 1, 2);
    r->addWidget(maxFrame, 5, 2, 1, 2);
    grid->addWidget(m_frame6, 1, 1);

    m_chkIsSupply = new QCheckBox(QStringLiteral("Supply"));
    m_chkIsSupply->setObjectName(QStringLiteral("chkIsSupply"));
    grid->addWidget(m_chkIsSupply, 2, 0);

    m_picFormat = new QWidget;
    m_picFormat->setObjectName(QStringLiteral("picFormat"));
    auto *f = new QHBoxLayout(m_picFormat);
    f->setContentsMargins(0, 0, 0, 0);
    m_txtFormatID = edit("txtFormatID");
    // Enter in the code box opens the same window as the button beside it; the typed code goes
    // along as the window's starting value.
    connect(m_txtFormatID, &QLineEdit::returnPressed, this, &frmExamBuild::cmdFormat_Click);
    m_txtFormat = edit("txtFormat");
    m_txtFormat->setReadOnly(true);
    auto *cmdFormat = button("cmdFormat", QStringLiteral("..."));
    connect(cmdFormat, &QPushButton::clicked, this, &frmExamBuild::cmdFormat_Click);
    f->addWidget(label(QStringLiteral("Format :")));
    f->addWidget(m_txtFormatID);
    f->addWidget(cmdFormat);
    f->addWidget(m_txtFormat, 1);
    // Stays hidden until Form_Load decides by gMultipleFormat. The two boxes are read by entry()
    // whether they are shown or not.
    m_picFormat->setVisible(false);
    grid->addWidget(m_picFormat, 2, 1);

    // The revenue code's location and inventory code, kept for the default film's call.
    auto *picture1 = new QWidget;
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto *p = new QHBoxLayout(picture1);
    m_txtLocationID = edit("txtLocationID");
    m_txtInventoryCode = edit("txtInventoryCode");
    p->addWidget(m_txtLocationID);
    p->addWidget(m_txtInventoryCode);
    picture1->setVisible(false);
    grid->addWidget(picture1, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto *save = button("cmdSave", QStringLiteral("&Save"));
    auto *cancel = button("cmdCancel", QStringLiteral("Ca&ncel Entry"));
    connect(save, &QPushButton::clicked, this, &frmExamBuild::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, &frmExamBuild::cmdCancel_Click);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget *frmExamBuild::buildSuppliesTab()
{
    // Never shown: its contents are loaded with an exam and written back by every save.
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *frame = new QGroupBox(QStringLiteral("Add Supplies"));
    auto *f = new QVBoxLayout(frame);
    auto *search = new QHBoxLayout;
    search->addWidget(label(QStringLiteral("Search Supplies : ")));
    search->addStretch();
    search->addWidget(button("cmdAddSupply", QStringLiteral("Add")));
    f->addLayout(search);
    m_grdSupplies = new QTableWidget;
    m_grdSupplies->setObjectName(QStringLiteral("grdSupplies"));
    m_grdSupplies->verticalHeader()->setVisible(false);
    f->addWidget(m_grdSupplies, 1);
    m_txtEntry = edit("txtEntry");
    m_txtEntry->setVisible(false);
    f->addWidget(m_txtEntry);
    layout->addWidget(frame, 1);

    auto *grid = new QGridLayout;
    m_txtRevenueID = edit("txtRevenueID");
    m_txtRevenue = edit("txtRevenue");
    m_txtSupplyID = edit("txtSupplyID");
    m_txtSupplyDesc = edit("txtSupplyDesc");
    grid->addWidget(label(QStringLiteral("Revenue :")), 0, 0);
    grid->addWidget(m_txtRevenueID, 0, 1);
    grid->addWidget(button("cmdRevenueID", QStringLiteral("...")), 0, 2);
    grid->addWidget(m_txtRevenue, 0, 3);
    grid->addWidget(label(QStringLiteral("Films :")), 1, 0);
    grid->addWidget(m_txtSupplyID, 1, 1);
    grid->addWidget(button("cmdSupplies", QStringLiteral("...")), 1, 2);
    grid->addWidget(m_txtSupplyDesc, 1, 3);
    layout->addLayout(grid);
    return tab;
}

// ---- opening --------------------------------------------------------------------------------

void frmExamBuild::applyColourScheme()
{
    if (!ColorScheme::enabled())
        return;
    const ColorScheme scheme = ColorScheme::stored();
    ColorScheme::paintBackground(this, scheme.back);
    ColorScheme::paintText(m_heading, scheme.other);
    // as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (QRadioButton *b : std::as_const(m_departmentButtons))
        ColorScheme::paintBackground(b, scheme.band);
}

// Position 0 also switches nothing. The comparison by code matters because a switch reloads both
// the settings and the list.
void frmExamBuild::fillDepartmentButtons()
{
    const int position = DepartmentOptions::fillAndCheckCurrent(m_departmentButtons);
    // Selecting the current department's own button switches nothing.
    if (position != 0 && departmentTag(position) != G().gRevenueID)
        optDepartment_Click(position);
}

// The department is settled first, because LoadExamList reads G().gRevenueID. A call to this
// method is needed after construction, since the constructor loads no exams and does not set the
// state of New and Edit.
void frmExamBuild::Form_Load()
{
    const Globals &g = G();
    applyColourScheme();
    if (g.gUnifiedSections)
        fillDepartmentButtons();
    LoadExamList();
    m_searchTyped = false;
    m_tabs->setCurrentIndex(0);
    m_tabs->setTabVisible(1, true);
    // Hiding the page does not remove its widgets: LoadExam fills them and entry() reads them as
    // usual.
    m_tabs->setTabVisible(2, false);
    log(ExitRemark);

    m_chkQuantity->setChecked(false);
    // Cleared after the check box, because unchecking it runs the handler that writes 1 into this
    // box.
    m_txtMaxQty->clear();
    m_picFormat->setVisible(g.gMultipleFormat);
    m_txtLocationID->clear();
    m_txtInventoryCode->clear();
    InitSuppliesGrid();

    // Prices are changed here only where the workstation allows it.
    const bool priceEditing = Settings::GetSetting(WorkstationOptions::App, QStringLiteral("UPDATEPROCPRICE"),
                                  QStringLiteral("ISENABLED"), QStringLiteral("0"))
        != QLatin1String("0");
    // The setting counts as on for anything but 0. The enabled state of Edit is more than looks:
    // Enter and double-click in the list test it before they open an exam.
    m_cmdNew->setEnabled(priceEditing);
    m_cmdEdit->setEnabled(priceEditing);
    m_lblEditingOff->setVisible(!priceEditing);
}

// When SwitchDepartment returns false, settings and list stay as they are. Otherwise the settings
// are loaded before the list, both for the code then held in G().gRevenueID. A RadError from any
// of the three steps is shown here.
void frmExamBuild::optDepartment_Click(int index)
{
    try {
        if (!StoredProcs::SwitchDepartment(departmentTag(index)))
            return;
        StoredProcs::LoadDepartmentSettings(G().gRevenueID);
        LoadExamList();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

// ---- list -----------------------------------------------------------------------------------

void frmExamBuild::LoadExamList()
{
    // Painting is held back while the rows are replaced. RadError is caught below, so the last
    // line turns painting on again after a failed read too.
    m_grdTable->setUpdatesEnabled(false);
    try {
        const Rows rows = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_ViewExams"),
            { G().gRevenueID, m_chkInActive->isChecked() ? QStringLiteral("I") : QStringLiteral("A"),
                m_txtSearch->text() });
        // Reached only when the call succeeded; after an error the list keeps its former rows.
        RowsView::model(m_grdTable)->setRows(rows);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
    m_grdTable->setUpdatesEnabled(true);
}

void frmExamBuild::txtSearch_Edited(const QString &text)
{
    // What is typed is searched and shown in capitals.
    m_searchTyped = true;
    if (text != text.toUpper()) {
        // setText moves the cursor to the end, so the position is put back. It does not emit
        // textEdited, so the capitals do not start a second search.
        const int cursor = m_txtSearch->cursorPosition();
        m_txtSearch->setText(text.toUpper());
        m_txtSearch->setCursorPosition(cursor);
    }
    if (m_searchTyped) {
        m_searchTyped = false;
        LoadExamList();
    }
}

// Handles keys of the search box and the list, and double-clicks on the build types. Returning
// true ends the event there, so the table does not also act on an Enter that opened an exam.
// Everything else goes to the base class.
bool frmExamBuild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_txtSearch && key == Qt::Key_Down) {
            // This is the topmost row in view, not necessarily row 0 of the list, and it is
            // negative when there is no row. The focus moves to the list in either case.
            const int top = m_grdTable->rowAt(0);
            m_grdTable->setUpdatesEnabled(false);
            if (top >= 0)
                RowsView::setCurrentRow(m_grdTable, top);
            m_grdTable->setUpdatesEnabled(true);
            m_grdTable->setFocus();
            return true;
        }
        if (watched == m_grdTable) {
            // Up leaves the list only from its first row, or when the current row is negative;
            // from lower rows the table moves as usual.
            if (key == Qt::Key_Up && RowsView::currentRow(m_grdTable) <= 0) {
                m_txtSearch->setFocus();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                grdTable_Enter();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast gives null for a widget that is not a radio button. The list holds no null, so
        // the index is then -1 and the double-click passes on.
        const qsizetype option = m_optClass.indexOf(qobject_cast<QRadioButton *>(watched));
        if (option >= 0) {
            optClass_DblClick(int(option));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmExamBuild::grdTable_Enter()
{
    // Enter opens the exam as Edit does, and only where Edit is allowed: the workstation's
    // price-editing switch holds for every way into an exam.
    if (m_cmdEdit->isEnabled())
        cmdEdit_Click();
}

void frmExamBuild::grdTable_DblClick()
{
    if (m_cmdEdit->isEnabled())
        cmdEdit_Click();
}

// ---- entry ----------------------------------------------------------------------------------

int frmExamBuild::buildType() const
{
    // The result is the position in the list, so the second button gives 1. NoBuildType is
    // returned when none is checked.
    for (int i = 0; i < m_optClass.size(); ++i) {
        if (m_optClass.at(i)->isChecked())
            return i;
    }
    return ExamRates::NoBuildType;
}

// Checking a button that was off fires its toggled handler, which loads the rates for that type.
// If it is checked already nothing is loaded, and an index out of range keeps the present choice.
void frmExamBuild::selectBuildType(int index)
{
    if (index >= 0 && index < m_optClass.size())
        m_optClass.at(index)->setChecked(true);
}

// Takes the texts as they stand, with no conversion or check; ExamBuild::check does that work. The
// same method makes the snapshot in m_loaded, so both entries passed to the save are put together
// alike.
ExamBuild::Entry frmExamBuild::entry() const
{
    ExamBuild::Entry e;
    e.itemId = m_txtExamID->text();
    e.name = m_txtExam->text();
    e.sectionId = m_txtSectionID->text();
    e.sectionName = m_txtSection->text();
    e.active = m_chkActive->isChecked();
    e.buildType = buildType();
    for (int i = 0; i < ExamRates::Boxes; ++i)
        e.rates[i] = m_rates.at(i)->text();
    e.openQuantity = m_chkQuantity->isChecked();
    e.maxQuantity = m_txtMaxQty->text();
    e.isSupply = m_chkIsSupply->isChecked();
    e.formatId = m_txtFormatID->text();
    e.formatName = m_txtFormat->text();
    e.filmCode = m_txtSupplyID->text();
    e.filmName = m_txtSupplyDesc->text();
    e.revenueCode = m_txtRevenueID->text();
    e.revenueName = m_txtRevenue->text();
    e.locationId = m_txtLocationID->text();
    e.inventoryCode = m_txtInventoryCode->text();
    e.supplies = supplies();
    return e;
}

void frmExamBuild::ClearEntry()
{
    for (QLineEdit *e :
        { m_txtExamID, m_txtExam, m_txtSectionID, m_txtSection, m_txtFormat, m_txtFormatID, m_txtSupplyID,
            m_txtSupplyDesc, m_txtRevenueID, m_txtRevenue, m_txtLocationID, m_txtInventoryCode })
        e->clear();
    for (QLineEdit *rate : std::as_const(m_rates))
        rate->clear();
    m_chkActive->setChecked(true);
    m_grdSupplies->clearContents();
    // clearContents removes the cells but keeps the number of rows, so the grid is cut back to its
    // single blank row here.
    m_grdSupplies->setRowCount(1);
    // Without this reset, a new exam would be saved with the values of the exam opened before it
    // as its loaded state.
    m_loaded = {};
}

// Sets up the columns without touching cell contents, so LoadSupplies can call it after the rows
// are in. One row is kept at the least.
void frmExamBuild::InitSuppliesGrid()
{
    m_grdSupplies->setColumnCount(int(SupplyHeadings.size()));
    m_grdSupplies->setHorizontalHeaderLabels(SupplyHeadings);
    for (int column = 0; column < m_grdSupplies->columnCount(); ++column) {
        m_grdSupplies->setColumnHidden(column, SupplyWidths[column] == 0);
        if (SupplyWidths[column])
            m_grdSupplies->setColumnWidth(column, Vb::TwipsToPixels(SupplyWidths[column]));
    }
    if (m_grdSupplies->rowCount() < 1)
        m_grdSupplies->setRowCount(1);
}

// Replaces the whole grid; an empty list leaves one blank row.
void frmExamBuild::setSupplies(const QList<SupplyBuild::Supply> &supplies)
{
    m_grdSupplies->clearContents();
    m_grdSupplies->setRowCount(supplies.isEmpty() ? 1 : int(supplies.size()));
    for (int row = 0; row < supplies.size(); ++row) {
        const SupplyBuild::Supply &s = supplies.at(row);
        const QStringList cells { s.revenueId, s.code, s.description, s.quantity, s.location,
            s.inventoryCode };
        // Column 0 stays blank, hence the shift by one: quantity is the fourth cell, index 3, and
        // lands in column 4. The table takes ownership of the items and deletes them.
        for (int column = 0; column < cells.size(); ++column)
            m_grdSupplies->setItem(row, column + 1, new QTableWidgetItem(cells.at(column)));
    }
}

// The reverse of setSupplies. A cell without an item reads as empty text, and a row whose six
// fields are all empty is left out, so the blank row of an empty grid does not become a supply.
// One filled field is enough to keep a row.
QList<SupplyBuild::Supply> frmExamBuild::supplies() const
{
    QList<SupplyBuild::Supply> rows;
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = m_grdSupplies->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < m_grdSupplies->rowCount(); ++row) {
        const SupplyBuild::Supply s { cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5),
            cell(row, 6) };
        if (s != SupplyBuild::Supply {})
            rows.append(s);
    }
    return rows;
}

// Reads the exam code from its box, so the box must be set before this is called.
void frmExamBuild::LoadSupplies()
{
    setSupplies(SupplyBuild::load(CurrentConnection(), G().gRevenueID, m_txtExamID->text()));
    InitSuppliesGrid();
}

// Loads the rates for the exam code in the box and the checked build type. The frame is shown
// again only on success, so after a failure the rates are out of sight. A thrown RadError is
// turned into the same failed result as one returned by ExamRates::load, so both end in one
// message.
bool frmExamBuild::loadRates()
{
    m_frame6->setVisible(false);
    for (QLineEdit *rate : std::as_const(m_rates))
        rate->setText(QStringLiteral("0"));
    ExamRates::Loaded loaded;
    try {
        loaded = ExamRates::load(CurrentConnection(), G().gRevenueID, m_txtExamID->text(), buildType());
    } catch (const RadError &e) {
        loaded.ok = false;
        loaded.error = ExamRates::message(ExamRates::List, e.description());
    }
    // Boxes beyond the returned list keep the 0 set above: with three values returned, Rate D and
    // those after it would show 0.
    for (int i = 0; i < ExamRates::Boxes && i < loaded.boxes.size(); ++i)
        m_rates.at(i)->setText(loaded.boxes.at(i));
    if (!loaded.ok) {
        Ui::MsgBox(loaded.error, Ui::Critical);
        return false;
    }
    m_frame6->setVisible(true);
    return true;
}

void frmExamBuild::LoadExam(const QString &itemId)
{
    try {
        clsLoadExam exam;
        exam.RevenueID = G().gRevenueID;
        exam.LoadExam(itemId);
        // The exam was not found under the code from the list, so the list is read again and the
        // Add / Edit page is not opened.
        if (!exam.Found) {
            Ui::MsgBox(QStringLiteral("Sorry, the exam you entered cannot be found."), Ui::Exclamation);
            LoadExamList();
            return;
        }
        // The code goes in first because loadRates and LoadSupplies take it from this box.
        m_txtExamID->setText(exam.ExamID);
        m_txtExam->setText(exam.Exam);
        m_txtSectionID->setText(exam.SectionID);
        m_txtSection->setText(exam.Section);
        // This first load uses the build type checked at the moment. If it fails, the user has
        // already seen the message and the page is not opened.
        if (!loadRates())
            return;
        // Active as the list reads it: only "I" is inactive, an empty status is in use.
        m_chkActive->setChecked(exam.Status != QLatin1String("I"));
        // If the exam has another build type than the one checked, this loads the rates a second
        // time, now for the right type.
        selectBuildType(ExamRates::fromClassification(exam.Classification));
        LoadSupplies();

        const Globals &g = G();
        ExamBuild::Entry sub;
        // Only the code is filled in; loadSubRecord is given this entry for the quantity, supply,
        // format and film fields used below.
        sub.itemId = exam.ExamID;
        ExamBuild::loadSubRecord(CurrentConnection(), department(), g.gFilmEnabled, g.gFilmStockCard, sub);
        // The box is unchecked, 1 is written, and the stored state is set. Since the handler runs
        // only on a change, enabling is repeated by hand. With an open quantity of 5, checking the
        // box writes 1 again, so the 5 has to come last.
        m_chkQuantity->setChecked(false);
        m_txtMaxQty->setText(QStringLiteral("1"));
        m_chkQuantity->setChecked(sub.openQuantity);
        m_txtMaxQty->setEnabled(sub.openQuantity);
        if (sub.openQuantity)
            m_txtMaxQty->setText(sub.maxQuantity);
        m_chkIsSupply->setChecked(sub.isSupply);
        m_txtFormatID->setText(sub.formatId);
        m_txtFormat->setText(sub.formatName);
        if (g.gFilmEnabled) {
            m_txtSupplyID->setText(sub.filmCode);
            if (!g.gFilmStockCard)
                m_txtSupplyDesc->setText(sub.filmName);
        }
        m_tabs->setTabVisible(1, true);
        m_tabs->setCurrentIndex(1);
        m_txtExam->setFocus();
        // Taken last, when all boxes are filled. Taken earlier, it would differ from the exam on
        // screen before the user had typed anything.
        m_loaded = entry();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

// The page is cleared before NEW is written, as clearing empties the code box too. Because the
// code is then not empty, Save goes on to the full check and Cancel asks before it drops the
// entry.
void frmExamBuild::cmdNew_Click()
{
    ClearEntry();
    log(QStringLiteral("Click Add; "));
    m_tabs->setCurrentIndex(1);
    m_txtExamID->setText(QStringLiteral("NEW"));
    m_txtExam->setFocus();
}

void frmExamBuild::cmdEdit_Click()
{
    log(QStringLiteral("Click Edit; "));
    RowsModel *model = RowsView::model(m_grdTable);
    if (model->rowCount() < 1)
        return;
    // With no current row the first one is opened; the test above makes sure that it exists.
    const int row = qMax(0, RowsView::currentRow(m_grdTable));
    const QString itemId = model->text(row, u"ItemID");
    // Cleared before loading so that nothing of an earlier entry remains in the boxes if the exam
    // cannot be found or read.
    ClearEntry();
    LoadExam(itemId);
}

// The entry is collected once, so what is checked is exactly what is saved. The page is cleared
// and the list reloaded only after ExamBuild::save has returned.
void frmExamBuild::cmdSave_Click()
{
    const ExamBuild::Entry e = entry();
    // Tested ahead of the authorisation, so that nobody has to authorise a save when no entry is
    // open.
    if (e.itemId.isEmpty()) {
        const ExamBuild::Message m = ExamBuild::check(e);
        Ui::MsgBox(m.text, m.style);
        return;
    }
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    if (const ExamBuild::Message m = ExamBuild::check(e); !m.isEmpty()) {
        // The message also says where to put the cursor: a negative rate means the maximum
        // quantity, otherwise it is the index of the rate box, so 2 is Rate C.
        Ui::MsgBox(m.text, m.style);
        (m.rate < 0 ? m_txtMaxQty : m_rates.at(m.rate))->setFocus();
        return;
    }
    try {
        ExamBuild::save(CurrentConnection(), department(), e, ActivityLog::ActingEmployee(), m_loaded);
    } catch (const RadError &error) {
        // Nothing was written: the entry stays for the user to correct or cancel.
        Ui::MsgBox(error.description(), Ui::Critical);
        return;
    }
    log(QStringLiteral("Click Save; "));
    Ui::MsgBox(QStringLiteral("The entry has been saved."), Ui::Information);
    ClearEntry();
    m_tabs->setCurrentIndex(0);
    LoadExamList();
}

void frmExamBuild::cmdCancel_Click()
{
    log(QStringLiteral("Click Cancel; "));
    // The question is asked only when an entry is open; with an empty code the page is just
    // cleared and the list shown.
    if (!m_txtExamID->text().isEmpty()
        && Ui::MsgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"),
               Ui::YesNo | Ui::Question)
            != Ui::Yes)
        return;
    ClearEntry();
    m_tabs->setCurrentIndex(0);
    LoadExamList();
}

void frmExamBuild::cmdClose_Click()
{
    log(ExitRemark);
    reject();
}

// QDialog::reject ends here as well, so leaving with Escape or the window's close button is logged
// too.
void frmExamBuild::done(int result)
{
    log(ExitRemark);
    QDialog::done(result);
}

// Changes the caption on this window's button and stores it nowhere here. Rates and saving go by
// the button's position, so a renamed choice still means the same build type.
void frmExamBuild::optClass_DblClick(int index)
{
    QInputDialog ask(this);
    ask.setLabelText(QStringLiteral("Caption"));
    ask.setTextValue(m_optClass.at(index)->text());
    if (Ui::ShowModal(&ask) == QDialog::Accepted)
        m_optClass.at(index)->setText(ask.textValue());
}

void frmExamBuild::tabBuild_Click(int index)
{
    if (index != 0)
        m_txtEntry->setVisible(false);
    m_tabs->setTabEnabled(2, index != 0);
}

// ---- pickers --------------------------------------------------------------------------------

bool frmExamBuild::pickSection(const QString &criteria)
{
    const SqlConnection &c = CurrentConnection();
    Rows found;
    // A blank criterion skips this call, leaving found empty, and so leads straight to the search
    // window.
    if (!criteria.trimmed().isEmpty())
        found = c.callProc(SectionsProcedure, { QStringLiteral("1"), criteria });
    // One match is taken without asking. None or several open the window, with the typed text
    // passed along as its criteria.
    if (found.count() != 1) {
        const Windows::Outcome picked = Windows::showModal(QStringLiteral("frmSearch"),
            { { QStringLiteral("SearchCaption"), QStringLiteral("Sections") },
                { QStringLiteral("Criteria"), criteria },
                { QStringLiteral("Query"),
                    QStringList { SectionsProcedure, QStringLiteral("0"), QStringLiteral("##") } } },
            this);
        if (!picked.Valid)
            return false;
        // The code picked in the window goes through the same lookup as a typed one, so both ways
        // fill the boxes from the same fields. False leaves the two boxes unchanged.
        found = c.callProc(SectionsProcedure,
            { QStringLiteral("1"), picked.value(QStringLiteral("ResultCode")).toString() });
        if (found.isEmpty())
            return false;
    }
    m_txtSectionID->setText(found.text(0, u"SectionID"));
    m_txtSection->setText(found.text(0, u"SectionName"));
    return true;
}

void frmExamBuild::cmdSection_Click()
{
    try {
        // The empty criterion makes the button open the window whatever the section box holds.
        pickSection(QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmExamBuild::txtSectionID_Enter()
{
    try {
        // pickSection does not catch RadError itself, so each of its two callers shows the
        // message; the boxes are set only after its database calls are done.
        pickSection(m_txtSectionID->text());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmExamBuild::pickFormat()
{
    const Windows::Outcome picked = Windows::showModal(QStringLiteral("frmSearchFormFormats"),
        { { QStringLiteral("Criteria"), QStringLiteral("FORMATS") },
            { QStringLiteral("FormatID"), m_txtFormatID->text() },
            { QStringLiteral("FormatName"), m_txtFormat->text() } },
        this);
    // The test is on shown, not on Valid as in pickSection: once the window has been shown, both
    // boxes take the values it returns, and otherwise they keep theirs.
    if (!picked.shown)
        return;
    m_txtFormatID->setText(picked.value(QStringLiteral("FormatID")).toString());
    m_txtFormat->setText(picked.value(QStringLiteral("FormatName")).toString());
}

void frmExamBuild::cmdFormat_Click()
{
    pickFormat();
}

// ---- helpers --------------------------------------------------------------------------------

void frmExamBuild::log(const QString &remark) const
{
    clsFunction::Update_LogFile(G().gLogUserCode, remark);
}

// Built from the globals at each call, so a load or save after a department switch uses the new
// department.
ExamBuild::Department frmExamBuild::department() const
{
    return { G().gRevenueID, G().gSectionForm };
}
