/*
 * Shows the sections in a list and adds or changes one through the boxes above it. A new entry
 * starts with cmdNew_Click, which fetches a type ID; Enter in the description then opens the
 * revenue pick, and a double-click there fills the revenue boxes. A double-click in the section
 * list loads that row for changing instead. Both routes end in cmdSave_Click, which checks, saves,
 * reloads the list and returns to Idle. The state decides which buttons work and whether the check
 * treats the entry as new.
 */
#include "frmRevenueSetting.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "NamedControls.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Plain text is forced because QLabel otherwise guesses from the content whether to render it as
// rich text.
QLabel *caption(const QString &text, const QString &tip = {})
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setToolTip(tip);
    return l;
}

RowsModel::Column column(const QString &field, int widthTwips)
{
    RowsModel::Column c;
    c.field = field;
    c.widthTwips = widthTwips;
    return c;
}

// Field names and widths are matched by position: index 1 pairs Description with 2000 twips. The
// loop bound is written out, so a new column needs a name, a width and a higher bound.
QList<RowsModel::Column> listColumns()
{
    const char *const fields[] = { "TypeID", "Description", "Form", "RevenueID", "DeptCode", "SectionName",
        "RequestTable", "Suffix", "Active", "Common", "LocationID" };
    const int widths[] = { 500, 2000, 800, 800, 800, 2000, 800, 800, 800, 800, 800 };
    QList<RowsModel::Column> columns;
    for (int i = 0; i < 11; ++i)
        columns.append(column(QLatin1String(fields[i]), widths[i]));
    return columns;
}

} // namespace

frmRevenueSetting::frmRevenueSetting(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRevenueSetting"));
    setWindowTitle(QStringLiteral(" DAV Modality Setting Form"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *entry = new QGridLayout;
    m_description = edit("txtDescription");
    m_description->setToolTip(QStringLiteral("Startup Display"));
    // Read-only boxes are filled by code alone: the type ID by New, the revenue and location IDs
    // by the pick, and all three by a double-click on a listed section.
    m_typeId = edit("txtTypeID", true);
    m_deptCode = edit("txtSysDeptID");
    m_deptCode->setToolTip(QStringLiteral("Password Department Code"));
    // The department code is a number in the user database.
    KeyInSetFilter::install(m_deptCode, ModFunc::DigitChars());
    m_revenueId = edit("txtRevenueID", true);
    m_suffix = edit("txtSuffix");
    m_suffix->setToolTip(QStringLiteral("Suffix for Reference Number Generation."));
    // The limit also applies to setText, so a listed suffix of "AB" would show, and be saved, as
    // "A".
    m_suffix->setMaxLength(1);
    m_form = edit("txtForm");
    m_locationId = edit("txtLocationID", true);
    m_sectionName = edit("txtSectionName");
    m_sectionName->setToolTip(QStringLiteral("For Title/Header Use."));
    m_active = new QCheckBox(QStringLiteral("Active"));
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    m_common = new QCheckBox(QStringLiteral("Common"));
    m_common->setObjectName(QStringLiteral("chkCommon"));
    m_common->setToolTip(QStringLiteral("Item/s to be displayed upon system start-up."));

    entry->addWidget(caption(QStringLiteral("Description : "), m_description->toolTip()), 0, 0);
    entry->addWidget(m_description, 0, 1, 1, 3);
    entry->addWidget(caption(QStringLiteral("Type ID : ")), 1, 0);
    entry->addWidget(m_typeId, 1, 1);
    entry->addWidget(caption(QStringLiteral("Dept. ID : "), m_deptCode->toolTip()), 1, 2);
    entry->addWidget(m_deptCode, 1, 3);
    entry->addWidget(caption(QStringLiteral("RevenueID : ")), 2, 0);
    entry->addWidget(m_revenueId, 2, 1);
    entry->addWidget(caption(QStringLiteral("Suffix : "), m_suffix->toolTip()), 2, 2);
    entry->addWidget(m_suffix, 2, 3);
    entry->addWidget(caption(QStringLiteral("Form : ")), 3, 0);
    entry->addWidget(m_form, 3, 1);
    entry->addWidget(caption(QStringLiteral("Loc. ID :")), 3, 2);
    entry->addWidget(m_locationId, 3, 3);
    entry->addWidget(caption(QStringLiteral("Section Name : "), m_sectionName->toolTip()), 4, 0);
    entry->addWidget(m_sectionName, 4, 1, 1, 3);
    entry->addWidget(m_active, 5, 1);
    entry->addWidget(m_common, 5, 2);

    m_new = new QPushButton(QStringLiteral("New"));
    m_new->setObjectName(QStringLiteral("cmdNew"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_save = new QPushButton(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    // Enter has its own meaning in the boxes (next field, or open the pick), so no button may
    // react to it as the dialog's default.
    m_new->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_save->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    m_heading = caption(QStringLiteral("List of Revenue Codes"));
    m_heading->setObjectName(QStringLiteral("lblDescription"));
    m_list = RowsView::make(QStringLiteral("grdRevenues"), this);
    Ui::keepColumnsInSight(m_list);
    RowsView::model(m_list)->setColumns(listColumns());
    RowsView::model(m_list)->applyLayout(m_list);

    // The revenue pick lies over the list of sections while it is shown.
    auto *listArea = new QWidget;
    auto *listGrid = new QGridLayout(listArea);
    listGrid->setContentsMargins(0, 0, 0, 0);
    listGrid->addWidget(m_list, 0, 0);
    m_pick = new QFrame;
    m_pick->setObjectName(QStringLiteral("pctAddRevenueList"));
    m_pick->setFrameShape(QFrame::Box);
    // A child widget paints no background of its own by default; without this the section list
    // underneath would show through the pick.
    m_pick->setAutoFillBackground(true);
    auto *pick = new QVBoxLayout(m_pick);
    pick->addWidget(caption(QStringLiteral("Revenues")));
    m_search = edit("txtRevenueSearch");
    pick->addWidget(m_search);
    m_pickList = RowsView::make(QStringLiteral("grdAddRevenue"), m_pick);
    RowsView::model(m_pickList)
        ->setColumns({ column(QStringLiteral("RevenueID"), 1000), column(QStringLiteral("ItemName"), 3000),
            column(QStringLiteral("LocationID"), 1000) });
    RowsView::model(m_pickList)->applyLayout(m_pickList);
    pick->addWidget(m_pickList);
    // The same grid cell as m_list, so the two overlap and the pick takes no extra room in the
    // window when it is shown.
    listGrid->addWidget(m_pick, 0, 0);
    m_pick->hide();

    auto *main = new QVBoxLayout(this);
    main->addLayout(entry);
    main->addLayout(buttons);
    main->addWidget(m_heading);
    main->addWidget(listArea, 1);
    resize(Vb::TwipsToPixels(11000), Vb::TwipsToPixels(8000));

    connect(m_new, &QPushButton::clicked, this, &frmRevenueSetting::cmdNew_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmRevenueSetting::cmdCancel_Click);
    connect(m_save, &QPushButton::clicked, this, &frmRevenueSetting::cmdSave_Click);
    connect(m_description, &QLineEdit::returnPressed, this, &frmRevenueSetting::txtDescription_Enter);
    // Enter moves on like Tab in these boxes. The description and section name are left out
    // because Enter opens the pick in the first and returns to the description from the second.
    for (QLineEdit *e : { m_typeId, m_revenueId, m_form, m_suffix, m_deptCode })
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_sectionName, &QLineEdit::returnPressed, m_description, [this] { m_description->setFocus(); });
    for (QLineEdit *e : { m_form, m_revenueId, m_suffix })
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(e->text().toUpper()); });
    // textEdited fires for typing only, not for setText, which is why SearchRevenueCodes has to
    // start its first search itself.
    connect(m_search, &QLineEdit::textEdited, this, &frmRevenueSetting::txtRevenueSearch_Change);
    connect(m_search, &QLineEdit::returnPressed, this, &frmRevenueSetting::txtRevenueSearch_Change);
    m_search->installEventFilter(this);
    connect(m_pickList, &QTableView::doubleClicked, this,
        [this](const QModelIndex &index) { grdAddRevenue_DblClick(index.row()); });
    connect(m_list, &QTableView::doubleClicked, this,
        [this](const QModelIndex &index) { grdRevenues_DblClick(index.row()); });
    // Has to come after the buttons are created, since it enables and disables them.
    setState(State::Idle);
}

QLineEdit *frmRevenueSetting::edit(const char *name, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Down in the search box moves the focus to the found revenues, so one can be reached without the
// mouse. Returning true keeps the key from the box; other events go on to QDialog.
bool frmRevenueSetting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        m_pickList->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmRevenueSetting::Form_Load()
{
    return UserAction::run([this] {
        LoadRevenues();
        setState(State::Idle);
    });
}

// New is available only in Idle, Save and Cancel only outside it, so an entry under way must be
// saved or cancelled before New can be pressed. A double-click on a listed section is not held
// back and switches even a New entry to Listed.
void frmRevenueSetting::setState(State state)
{
    m_state = state;
    m_new->setEnabled(state == State::Idle);
    m_save->setEnabled(state != State::Idle);
    m_cancel->setEnabled(state != State::Idle);
}

void frmRevenueSetting::LoadRevenues()
{
    m_heading->setText(QStringLiteral("Add a Revenue Code"));
    RowsModel *model = RowsView::model(m_list);
    // Emptied before the query, so if the query throws, the list is blank instead of showing rows
    // from an earlier load.
    model->clear();
    const Rows rows = SectionList::list(CurrentConnection());
    if (!rows.isEmpty())
        model->setRows(rows);
}

// Takes the texts as they stand, without trimming. This and showEntry cover the same ten fields;
// one added to SectionEntry has to go into both, or it is lost between loading and saving.
SectionEntry frmRevenueSetting::entry() const
{
    SectionEntry e;
    e.typeId = m_typeId->text();
    e.description = m_description->text();
    e.revenueId = m_revenueId->text();
    e.form = m_form->text();
    e.deptCode = m_deptCode->text();
    e.sectionName = m_sectionName->text();
    e.suffix = m_suffix->text();
    e.active = m_active->isChecked();
    e.common = m_common->isChecked();
    e.locationId = m_locationId->text();
    return e;
}

void frmRevenueSetting::showEntry(const SectionEntry &e)
{
    m_typeId->setText(e.typeId);
    m_description->setText(e.description);
    m_revenueId->setText(e.revenueId);
    m_form->setText(e.form);
    m_deptCode->setText(e.deptCode);
    m_sectionName->setText(e.sectionName);
    m_suffix->setText(e.suffix);
    m_active->setChecked(e.active);
    m_common->setChecked(e.common);
    m_locationId->setText(e.locationId);
}

// Shows a default-built SectionEntry, so the two check boxes take that type's defaults and are not
// necessarily unticked.
void frmRevenueSetting::ClearFields()
{
    showEntry(SectionEntry {});
}

void frmRevenueSetting::cmdNew_Click()
{
    UserAction::run([this] {
        // Fetched first: if it throws, the steps below are skipped and the window stays in its
        // present state. The other boxes are not cleared here; Save and Cancel do that when an
        // entry ends.
        m_typeId->setText(SectionList::nextTypeId(CurrentConnection()));
        m_listedRevenueId.clear();
        setState(State::New);
        m_description->setFocus();
    });
}

void frmRevenueSetting::txtDescription_Enter()
{
    UserAction::run([this] { SearchRevenueCodes(); });
}

// Opens the pick with the description as its first search text, so what was already typed narrows
// the list.
void frmRevenueSetting::SearchRevenueCodes()
{
    m_pick->show();
    m_pick->raise();
    m_search->setText(m_description->text());
    txtRevenueSearch_Change();
}

void frmRevenueSetting::txtRevenueSearch_Change()
{
    UserAction::run([this] {
        RowsView::model(m_pickList)
            ->setRows(SectionList::searchRevenueCodes(CurrentConnection(), m_search->text()));
    });
}

void frmRevenueSetting::grdAddRevenue_DblClick(int row)
{
    const RowsModel *model = RowsView::model(m_pickList);
    if (row < 0 || row >= model->rowCount())
        return;
    // The item's name replaces what was typed as the description, so all three values come from
    // the same revenue item. The section's own fields, such as form and suffix, are left alone.
    m_description->setText(model->text(row, u"ItemName"));
    m_revenueId->setText(model->text(row, u"RevenueID"));
    m_locationId->setText(model->text(row, u"LocationID"));
    m_pick->hide();
}

void frmRevenueSetting::grdRevenues_DblClick(int row)
{
    const RowsModel *model = RowsView::model(m_list);
    // The row shown and its place in rows() need not be the same, so it is translated before
    // fromRow uses it. A negative result means there is no such row.
    const int source = model->sourceRow(row);
    if (source < 0)
        return;
    const SectionEntry e = SectionList::fromRow(model->rows(), source);
    showEntry(e);
    // Kept apart from the box because a later pick can overwrite the box; the check receives both
    // the code as loaded and the code as entered.
    m_listedRevenueId = e.revenueId;
    setState(State::Listed);
}

void frmRevenueSetting::cmdSave_Click()
{
    // Leaving a box upper-cases it; a click on Save may come before the box is left.
    for (QLineEdit *e : { m_form, m_revenueId, m_suffix })
        e->setText(e->text().toUpper());
    const SectionEntry e = entry();
    const Rows &listed = RowsView::model(m_list)->rows();
    // The check sees the entry, whether it is new, the code it was loaded with and the rows now
    // listed. A refusal leaves boxes and state as they are, so the user can correct the entry and
    // press Save again.
    if (const auto refusal = SectionList::check(e, m_state == State::New, m_listedRevenueId, listed)) {
        Ui::MsgBox(refusal->message, Ui::Information);
        if (!refusal->field.isEmpty()) {
            // The refusal names its field as text; the focus moves only if one of these boxes
            // matches that name.
            if (QLineEdit *box = controlNamed({ m_typeId, m_description, m_revenueId, m_form, m_deptCode,
                                                  m_sectionName, m_suffix, m_locationId },
                    refusal->field))
                box->setFocus();
        }
        return;
    }
    UserAction::run([&] {
        // The window asks for no administrator: the audit row names the user.
        const QString actor = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
        // Saving comes before any clearing: if it throws, the entry stays in the boxes and the
        // state is kept, so Save can be tried again. The list is reloaded to show the stored
        // values.
        SectionList::save(CurrentConnection(), e, actor, G().gSectionForm);
        ClearFields();
        m_listedRevenueId.clear();
        LoadRevenues();
        setState(State::Idle);
    });
}

// Drops the entry without touching the database; the list keeps its rows because nothing was
// written.
void frmRevenueSetting::cmdCancel_Click()
{
    ClearFields();
    m_listedRevenueId.clear();
    setState(State::Idle);
}
