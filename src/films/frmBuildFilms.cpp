/*
 * Keeps the list of films of the current section: shows it, adds new films and changes existing
 * ones. Form_Load fills the grid and puts the buttons at rest. From there cmdAdd_Click opens an
 * empty entry for cmdSave_Click, while a click on a grid row opens that film for cmdUpdate_Click
 * with its code locked. The enabled state of Save doubles as the sign that a new film is being
 * entered, which done relies on. Reads and writes go through FilmList, with the section taken from
 * the globals at each call.
 */
#include "frmBuildFilms.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "FilmList.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString BuildFilmsExit = QStringLiteral("Exit Build Films; ");

QPushButton *buildFilmsButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Enter in the entry boxes moves to the next field; an auto-default button would be pressed by
    // the same key.
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmBuildFilms::frmBuildFilms(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuildFilms"));
    setWindowTitle(QStringLiteral("Films Build File"));
    m_band = PickList::makeBand(QStringLiteral("Films Build File"));
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);
    auto *frame5 = new QGroupBox;
    frame5->setObjectName(QStringLiteral("Frame5"));
    auto *departments = new QHBoxLayout(frame5);
    m_departments = DepartmentOptions::make(departments, this, [this](int i) { optDepartment_Click(i); });
    body->addWidget(frame5);

    auto *list = new QGroupBox(QStringLiteral("List of Films"));
    list->setObjectName(QStringLiteral("fraList"));
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("grdFilms"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalHeaderLabels(
        { QString(), QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Active") });
    // In twips, 1440 to the inch: 2500 is about 167 pixels at 96 dpi.
    const int widths[] = { 100, 800, 2500, 800 };
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
    (new QVBoxLayout(list))->addWidget(m_grid);
    body->addWidget(list, 1);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { grdFilms_Click(row); });

    m_entry = new QGroupBox(QStringLiteral("Data Entry"));
    m_entry->setObjectName(QStringLiteral("fraDataEntry"));
    // Nothing can be typed until Add or a click on a film opens the entry.
    m_entry->setEnabled(false);
    auto *entry = new QGridLayout(m_entry);
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_active = new QCheckBox(QStringLiteral("&Active"));
    m_active->setObjectName(QStringLiteral("chkActive"));
    entry->addWidget(new QLabel(QStringLiteral("Code")), 0, 0);
    entry->addWidget(m_code, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Description")), 1, 0);
    entry->addWidget(m_description, 1, 1);
    entry->addWidget(m_active, 2, 1);
    body->addWidget(m_entry);
    for (QLineEdit *box : { m_code, m_description }) {
        PickList::upperCaseTyping(box);
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    // editingFinished comes on Enter and on leaving the box, even if nothing was typed. isModified
    // is true only after typing, as setText resets it, so a proposed code or one taken from the
    // grid isn't looked up. Resetting it afterwards keeps an unchanged code from being checked
    // again.
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (m_code->isModified())
            txtCode_Validate();
        m_code->setModified(false);
    });

    auto *buttons = new QHBoxLayout;
    m_add = buildFilmsButton(QStringLiteral("Add"), "cmdAdd");
    m_save = buildFilmsButton(QStringLiteral("Save"), "cmdSave");
    m_update = buildFilmsButton(QStringLiteral("Update"), "cmdUpdate");
    // Shown only while a film from the grid is open for change.
    m_update->hide();
    auto *close = buildFilmsButton(QStringLiteral("Close"), "cmdClose");
    for (QPushButton *b : { m_add, m_save, m_update, close })
        buttons->addWidget(b);
    body->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_update, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Also called by cmdUpdate_Click after a change, to read the films again and put the buttons at
// rest, so it must bear being run more than once.
void frmBuildFilms::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(nullptr, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Build Films; "));
    m_save->setEnabled(false);
    try {
        if (g.gUnifiedSections) {
            DepartmentOptions::fill(m_departments);
            // The list counts from 0, so this hides the buttons beyond the first
            // DepartmentButtons.
            for (int i = DepartmentButtons; i < m_departments.size(); ++i)
                m_departments.at(i)->hide();
            const int position = DepartmentOptions::currentPosition(m_departments);
            // Positions count from 1: position 3 checks the button at index 2. A position outside
            // the range leaves the choice of department alone.
            if (position >= 1 && position <= DepartmentButtons) {
                m_departments.at(position - 1)->setChecked(true);
                optDepartment_Click(position);
            }
        }
        // Needed when sections aren't unified, as no department is then chosen to fill the grid.
        FillFilmGrid();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
    // Outside the try block, so a new film can be started even if the list could not be read.
    m_add->setEnabled(true);
    m_save->setEnabled(false);
}

// Takes the button's position counted from 1; other values are ignored.
void frmBuildFilms::optDepartment_Click(int index)
{
    if (index < 1 || index > m_departments.size())
        return;
    // Comes before the fill, because FillFilmGrid reads the section from the globals when it runs.
    DepartmentOptions::switchTo(m_departments.at(index - 1));
    try {
        FillFilmGrid();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

// A RadError passes to the caller. The films are read before the grid is touched, so a failed read
// leaves the rows shown as they were.
void frmBuildFilms::FillFilmGrid()
{
    const Rows films = FilmList::films(CurrentConnection(), G().gSectionGType);
    // Going through 0 deletes the old items, which the grid owns. grdFilms_Click reads columns 1
    // to 3 back by number, so their order is fixed by both methods.
    m_grid->setRowCount(0);
    m_grid->setRowCount(films.count());
    for (int row = 0; row < films.count(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem);
        m_grid->setItem(row, 1, new QTableWidgetItem(films.text(row, u"Code")));
        m_grid->setItem(row, 2, new QTableWidgetItem(films.text(row, u"Description")));
        m_grid->setItem(row, 3, new QTableWidgetItem(films.text(row, u"Active")));
    }
}

void frmBuildFilms::cmdAdd_Click()
{
    m_entry->setEnabled(true);
    m_add->setEnabled(false);
    // From here until a successful save, or until a grid row is opened, done counts the entry as a
    // new film.
    m_save->setEnabled(true);
    m_code->clear();
    m_description->clear();
    m_active->setChecked(false);
    m_update->hide();
    // Undoes the lock that grdFilms_Click puts on the code.
    m_code->setEnabled(true);
    try {
        // Only a suggestion that can be typed over. If it can't be read, the box stays empty for
        // the user to fill.
        m_code->setText(FilmList::proposeCode(CurrentConnection(), G().gSectionGType));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmBuildFilms::cmdSave_Click()
{
    const Globals &g = G();
    const FilmList::Film film { g.gSectionGType, g.gRevenueID, m_code->text(), m_description->text(),
        m_active->isChecked() };
    try {
        // An empty text means the film may be added. Checked before the authorisation, so nobody
        // is asked to authorise a film that would be refused. After a refusal, a denied
        // authorisation or an error the entry stays as typed, with Save still enabled.
        if (const QString refused = FilmList::refusal(CurrentConnection(), film); !refused.isEmpty()) {
            Ui::MsgBox(refused, Ui::Information, QStringLiteral("MESSAGE"));
            return;
        }
        if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
            return;
        FilmList::add(CurrentConnection(), film);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Data Successfully Added."), Ui::Information, QStringLiteral("Message"));
    m_add->setEnabled(true);
    // Also tells done that the film is stored, so closing no longer asks about abandoning it.
    m_save->setEnabled(false);
}

void frmBuildFilms::grdFilms_Click(int row)
{
    const QTableWidgetItem *description = m_grid->item(row, 2);
    // A row without a description can't be opened for change.
    if (!description || description->text().trimmed().isEmpty())
        return;
    m_update->show();
    m_code->setText(m_grid->item(row, 1)->text());
    m_description->setText(description->text());
    // The grid shows the stored value, and only the text "1" counts as active.
    m_active->setChecked(m_grid->item(row, 3)->text() == QLatin1String("1"));
    m_entry->setEnabled(true);
    // Locked so that cmdUpdate_Click sends the code of the clicked film unchanged.
    m_code->setEnabled(false);
    m_save->setEnabled(false);
    m_add->setEnabled(true);
}

void frmBuildFilms::cmdUpdate_Click()
{
    const Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    try {
        FilmList::update(CurrentConnection(),
            { g.gSectionGType, g.gRevenueID, m_code->text(), m_description->text(), m_active->isChecked() },
            ActivityLog::ActingEmployee(), g.gSectionForm);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // Reached only once the update went through; on an error the typed changes stay in the boxes
    // for another try.
    Form_Load();
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    Ui::MsgBox(QStringLiteral("Data successfully saved."), Ui::Information, QStringLiteral("Save"));
    m_update->hide();
}

// Tells the user of a taken code while the entry is still being typed and empties the box. If the
// lookup fails, the code stays, and cmdSave_Click still asks FilmList::refusal before adding.
void frmBuildFilms::txtCode_Validate()
{
    try {
        if (!FilmList::exists(CurrentConnection(), G().gSectionGType, m_code->text()))
            return;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Code already exist."), Ui::Information, QStringLiteral("Message"));
    m_code->clear();
}

void frmBuildFilms::cmdClose_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, BuildFilmsExit);
    // Leads to done, which may still keep the window open.
    reject();
}

void frmBuildFilms::done(int result)
{
    // A new film being typed and not yet added.
    const bool typed = m_save->isEnabled() && !m_description->text().trimmed().isEmpty();
    // Only the description is tested, because the code is filled in by cmdAdd_Click and doesn't
    // show that anything was typed. Answering No returns without reaching QDialog::done, so the
    // window and the entry stay.
    if (result == QDialog::Rejected && typed
        && Ui::MsgBox(QStringLiteral("Abandon current entry?"), Ui::YesNo | Ui::Question) == Ui::No)
        return;
    clsFunction::Update_LogFile(G().gLogUserCode, BuildFilmsExit);
    QDialog::done(result);
}
