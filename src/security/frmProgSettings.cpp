/*
 * Lists program access entries from a stored procedure, copies a clicked row into an editing panel
 * and writes the panel back through a second procedure. Form_Load fills the list and locks the
 * panel and Save; Add or Edit unlocks them, and a successful save lists the entries again and
 * brings Add and Edit back. The code box carries the state between these steps, since a numeric
 * code means an existing entry and other text a new one. Opening, editing, saving and closing are
 * written to the activity log.
 */
#include "frmProgSettings.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "ColumnLengths.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "RadError.h"
#include "RowsModel.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString ProgramAccessSearch = QStringLiteral("RADIOLOGY..spRadio_SearchProgramAccess");
const QString ProgramSettingsSave = QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings");

// Describes the grid's columns. The field names are also the keys by which grdAccess_Click reads a
// row, so a renamed field must be changed in both places.
QList<RowsModel::Column> entryColumns()
{
    const auto column = [](const char *field, const char *heading, int widthTwips) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        c.widthTwips = widthTwips;
        return c;
    };
    // The procedure's leading mark column is always empty: it stays hidden.
    RowsModel::Column mark = column("Mark", "", 200);
    mark.hidden = true;
    return { mark, column("AccessCode", "Code", 1000), column("Description", "Description", 2800),
        column("Status", "Status", 1000) };
}

// Makes a button that Enter does not press. Push buttons in a QDialog are auto-default unless told
// otherwise, so Enter in the search box could otherwise set one off.
QPushButton *settingsButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmProgSettings::frmProgSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgSettings"));
    setWindowTitle(QStringLiteral("Program Settings"));

    m_band = new QLabel(this);
    m_band->setObjectName(QStringLiteral("Shape2"));
    // Without this the label would not fill itself with the band colour that Form_Load puts in its
    // palette.
    m_band->setAutoFillBackground(true);
    auto *bandLayout = new QHBoxLayout(m_band);
    m_heading = new QLabel(QStringLiteral("Add/ Edit Program Settings"), m_band);
    m_heading->setObjectName(QStringLiteral("Label6"));
    m_heading->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    bandLayout->addWidget(m_heading);
    // A QLabel takes its size from its own text, not from a layout placed inside it. The band has
    // no text, so without this minimum it could shrink until the heading is cut off.
    m_band->setMinimumSize(bandLayout->sizeHint());

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearchText"));
    auto *search = settingsButton(this, "cmdSearch", QStringLiteral("..."));
    connect(
        search, &QPushButton::clicked, this, UserAction::guarded(this, &frmProgSettings::cmdSearch_Click));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral(" Search Text : "), this));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(search);

    m_grid = RowsView::make(QStringLiteral("grdAccess"), this);
    m_entries = RowsView::model(m_grid);
    m_entries->setColumns(entryColumns());
    m_entries->applyLayout(m_grid);
    // Only the row of the clicked cell matters, so a click in any column loads the whole entry.
    connect(m_grid, &QTableView::clicked, this,
        UserAction::guarded([this](const QModelIndex &i) { grdAccess_Click(i.row()); }));

    m_properties = new QGroupBox(this);
    m_properties->setObjectName(QStringLiteral("fmeProperties"));
    m_code = new QLineEdit(m_properties);
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_description = new QLineEdit(m_properties);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    ColumnLengths::limit(
        m_description, QStringLiteral("RADIOLOGY.tbRadioProgramAccess"), QStringLiteral("Description"));
    m_status = new QCheckBox(QStringLiteral("Ac&tive"), m_properties);
    m_status->setObjectName(QStringLiteral("chkStatus"));
    auto *form = new QFormLayout(m_properties);
    form->addRow(QStringLiteral(" Code : "), m_code);
    form->addRow(QStringLiteral(" Description :"), m_description);
    form->addRow(QStringLiteral(" Status : "), m_status);

    m_add = settingsButton(this, "cmdAdd", QStringLiteral("&Add"));
    m_edit = settingsButton(this, "cmdEdit", QStringLiteral("&Edit"));
    m_save = settingsButton(this, "cmdSave", QStringLiteral("&Save"));
    auto *close = settingsButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(m_add, &QPushButton::clicked, this, &frmProgSettings::cmdAdd_Click);
    connect(m_edit, &QPushButton::clicked, this, &frmProgSettings::cmdEdit_Click);
    connect(m_save, &QPushButton::clicked, this, UserAction::guarded(this, &frmProgSettings::cmdSave_Click));
    connect(close, &QPushButton::clicked, this, &frmProgSettings::cmdClose_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : { m_add, m_edit, m_save, close })
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_properties);
    layout->addLayout(buttons);
}

// Writes one line to the activity log under the code of the logged-in user.
void frmProgSettings::log(const QString &remark) const
{
    clsFunction::Update_LogFile(G().gLogUserCode, remark);
}

// Prepares the window and is to be called before it is shown. The constructor neither reads the
// database nor locks the panel.
void frmProgSettings::Form_Load()
{
    // Without a colour scheme switched on, the window keeps its standard palette.
    if (G().gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(m_band, scheme.band);
        ColorScheme::paintText(m_heading, scheme.other);
    }
    // Emptied before the listing, because ListEntries takes its search text from this box; the
    // first list is thus asked for with an empty text.
    m_search->clear();
    ListEntries();
    // Nothing can be saved until cmdAdd_Click or cmdEdit_Click opens the panel.
    m_save->setEnabled(false);
    m_properties->setEnabled(false);
    log(QStringLiteral("Open Access Settings Form; "));
}

// A search that finds nothing leaves the list as it was.
void frmProgSettings::ListEntries()
{
    // The text is trimmed, so " report " and "report" run the same search. A RadError raised here
    // is not caught in this method and goes on to the caller.
    const Rows rows
        = G().gCurrentUser->SQLConnection().callProc(ProgramAccessSearch, { m_search->text().trimmed() });
    if (rows.isEmpty())
        return;
    m_entries->setRows(rows);
}

void frmProgSettings::cmdSearch_Click()
{
    ListEntries();
}

// Copies the clicked entry into the panel's boxes, whether or not the panel is open for editing.
// This is how an entry is chosen before Edit.
void frmProgSettings::grdAccess_Click(int row)
{
    // A row outside the model is ignored and the boxes keep what they hold.
    if (row < 0 || row >= m_entries->rowCount())
        return;
    m_code->setText(m_entries->text(row, u"AccessCode").trimmed());
    m_description->setText(m_entries->text(row, u"Description"));
    // Only "A" counts as active. "I", an empty status or any other value leaves the box unticked,
    // and the next save would then write "I".
    m_status->setChecked(m_entries->text(row, u"Status").trimmed() == QLatin1String("A"));
}

// Opens an empty panel for a new entry, ticked as active. Add and Edit stay disabled until a save
// succeeds, so one entry is handled at a time.
void frmProgSettings::cmdAdd_Click()
{
    m_description->clear();
    m_status->setChecked(true);
    m_properties->setEnabled(true);
    m_edit->setEnabled(false);
    m_add->setEnabled(false);
    m_save->setEnabled(true);
    // The text is a marker as well as a caption: it is not numeric, and by that cmdSave_Click
    // recognises a new entry.
    m_code->setText(QStringLiteral("(NEW)"));
}

// Opens the panel on what the boxes already hold, normally the row clicked last. Unlike
// cmdAdd_Click it clears nothing, so the code stays and the save goes to that entry.
void frmProgSettings::cmdEdit_Click()
{
    log(QStringLiteral("Click Edit; "));
    m_properties->setEnabled(true);
    m_save->setEnabled(true);
    m_edit->setEnabled(false);
    m_add->setEnabled(false);
}

// Writes the panel to the database, as a new entry or over an existing one.
void frmProgSettings::cmdSave_Click()
{
    // The administrator is asked only when gLoginIDRequired is set. A refusal ends the save before
    // anything is written and leaves the panel open.
    if (G().gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // The code box decides the kind of save. "12" is numeric and goes out as mode "B" with code
    // "12"; "(NEW)" is not, and goes out as mode "A" with code "0".
    const bool existing = Vb::IsNumeric(m_code->text().trimmed());
    const QString mode = existing ? QStringLiteral("B") : QStringLiteral("A");
    const QString code = existing ? m_code->text() : QStringLiteral("0");
    try {
        G().gCurrentUser->SQLConnection().callProc(ProgramSettingsSave,
            { mode, code, m_description->text(),
                m_status->isChecked() ? QStringLiteral("A") : QStringLiteral("I") });
    } catch (const RadError &e) {
        // After a failure the panel and Save stay enabled and the typed values remain, so the user
        // can correct them and save again.
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Record Successfully Added"), Ui::Information);
    log(QStringLiteral("Click Save; "));
    // Lists again with the search text still in the box, so a saved entry that does not fit that
    // search will not appear in the list.
    ListEntries();
    // The buttons return to their resting state only on this path, after the database has taken
    // the entry.
    m_save->setEnabled(false);
    m_edit->setEnabled(true);
    m_add->setEnabled(true);
}

// Logs the use of the button and then closes. reject leads to done, which adds its own line, so
// leaving by this button gives two log entries and closing by the title bar gives one.
void frmProgSettings::cmdClose_Click()
{
    log(QStringLiteral("Exit RADIOLOGY: Access Settings Form; "));
    reject();
}

void frmProgSettings::done(int result)
{
    // Every way of closing the dialog ends in done. The flag limits the exit line to one for each
    // window object, even if done is called again.
    if (!m_closed) {
        m_closed = true;
        log(QStringLiteral("Exit Access Settings Form; "));
    }
    QDialog::done(result);
}
