/*
 * Runs a dialog with two jobs: linking an exam to a result format, and maintaining the list of
 * formats in a panel laid over the same window. The exam search fills m_exam and the boxes from
 * it, a format is picked in a separate search window, and cmdSave_Click stores the pair. In the
 * panel, Add or a click on a row prepares the entry fields, cmdSave2_Click or cmdUpdate_Click
 * writes them, and both end in finishSave, which reloads the list and locks the entry again.
 * Form_Load has to run after construction, since it places the panel and fills the list.
 */
#include "frmBuildFormFormats.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "FormFormats.h"
#include "Globals.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "Windows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Result Form Formats");

void remark(const QString &text)
{
    clsFunction::Update_LogFile(G().gLogUserCode, text);
}

// A failure of the database is shown; the window carries on.
template <class Work> bool guarded(Work work)
{
    // True means only that no RadError was thrown. A return inside the work leaves just the lambda
    // and still counts as true, so callers that can stop early keep a flag of their own. Other
    // exception types pass through.
    try {
        work();
        return true;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return false;
    }
}
} // namespace

frmBuildFormFormats::frmBuildFormFormats(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuildFormFormats"));
    setWindowTitle(Title);

    m_heading = new QLabel(QStringLiteral("Exam Form Formats"));
    m_heading->setObjectName(QStringLiteral("lblTitle"));

    auto *examFrame = new QGroupBox(QStringLiteral("Search Exam"));
    auto *e = new QHBoxLayout(examFrame);
    m_examId = edit("txtExamID");
    auto *search = button("cmdSearch", QStringLiteral("..."));
    m_examName = edit("txtExamName");
    m_examName->setReadOnly(true);
    e->addWidget(m_examId);
    e->addWidget(search);
    e->addWidget(m_examName, 1);

    auto *formatFrame = new QGroupBox(QStringLiteral("Format Exam Result"));
    auto *f = new QGridLayout(formatFrame);
    m_formatId = edit("txtFormatID");
    auto *pick = button("cmdFormat", QStringLiteral("..."));
    m_formatName = edit("txtFormatName");
    f->addWidget(m_formatId, 0, 0);
    f->addWidget(pick, 0, 1);
    f->addWidget(m_formatName, 0, 2);
    auto *view = button("cmdView", QStringLiteral("&New Format"));
    auto *save = button("cmdSave", QStringLiteral("&Save"));
    auto *close = button("cmdClose", QStringLiteral("&Close"));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(view);
    b->addWidget(save);
    b->addWidget(close);
    f->addLayout(b, 1, 0, 1, 3);

    // The format panel lies over the two frames while it is shown.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("fraFormat"));
    m_panel->setFrameShape(QFrame::Box);
    // Without a filled background the frames beneath would show through the panel.
    m_panel->setAutoFillBackground(true);
    auto *p = new QVBoxLayout(m_panel);
    p->addWidget(new QLabel(QStringLiteral("Format Exam Result")));
    m_list = RowsView::make(QStringLiteral("grdExam"), m_panel);
    p->addWidget(m_list, 1);
    m_entry = new QGroupBox;
    m_entry->setObjectName(QStringLiteral("fraEntry"));
    auto *entry = new QFormLayout(m_entry);
    m_code = edit("txtCode");
    m_description = edit("txtDescription");
    m_active = new QCheckBox(QStringLiteral("&Active"));
    m_active->setObjectName(QStringLiteral("chkActive"));
    entry->addRow(QStringLiteral(" Code    :"), m_code);
    entry->addRow(QStringLiteral(" Format :"), m_description);
    entry->addRow(m_active);
    p->addWidget(m_entry);
    m_add = button("cmdAdd", QStringLiteral("&Add"));
    m_save2 = button("cmdSave2", QStringLiteral("S&ave"));
    m_update = button("cmdUpdate", QStringLiteral("&Update"));
    // Update appears only once a row of the list has been clicked.
    m_update->hide();
    auto *cancel = button("cmdCancel", QStringLiteral("Canc&el"));
    auto *pb = new QHBoxLayout;
    pb->addWidget(m_add);
    pb->addWidget(m_save2);
    pb->addWidget(m_update);
    pb->addWidget(cancel);
    p->addLayout(pb);
    m_panel->hide();

    // The panel is in no layout, so Form_Load has to give it its place and size.
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_heading);
    main->addWidget(examFrame);
    main->addWidget(formatFrame);
    main->addStretch();
    // A twip is 1/1440 inch, so 7500 by 6000 is about 5.2 by 4.2 inches, or 500 by 400 pixels at
    // 96 dots per inch.
    resize(Vb::TwipsToPixels(7500), Vb::TwipsToPixels(6000));

    connect(search, &QPushButton::clicked, this,
        UserAction::guarded(this, &frmBuildFormFormats::cmdSearch_Click));
    connect(m_examId, &QLineEdit::returnPressed, this,
        UserAction::guarded(this, &frmBuildFormFormats::txtExamID_Enter));
    connect(
        pick, &QPushButton::clicked, this, UserAction::guarded(this, &frmBuildFormFormats::cmdFormat_Click));
    connect(m_formatId, &QLineEdit::returnPressed, this,
        UserAction::guarded(this, &frmBuildFormFormats::cmdFormat_Click));
    // QLineEdit has no signal for F10, so eventFilter has to pick the key out.
    m_formatId->installEventFilter(this);
    connect(
        save, &QPushButton::clicked, this, UserAction::guarded(this, &frmBuildFormFormats::cmdSave_Click));
    connect(
        view, &QPushButton::clicked, this, UserAction::guarded(this, &frmBuildFormFormats::cmdView_Click));
    connect(close, &QPushButton::clicked, this, &frmBuildFormFormats::cmdClose_Click);
    connect(m_add, &QPushButton::clicked, this, &frmBuildFormFormats::cmdAdd_Click);
    connect(m_save2, &QPushButton::clicked, this,
        UserAction::guarded(this, &frmBuildFormFormats::cmdSave2_Click));
    connect(m_update, &QPushButton::clicked, this,
        UserAction::guarded(this, &frmBuildFormFormats::cmdUpdate_Click));
    connect(cancel, &QPushButton::clicked, this, &frmBuildFormFormats::cmdCancel_Click);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &i) { grdExam_Click(i.row()); });
}

QLineEdit *frmBuildFormFormats::edit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *frmBuildFormFormats::button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // In a QDialog, Enter in a line edit also presses an auto-default button. With this off, Enter
    // in the exam or format code runs its own search and clicks nothing else.
    b->setAutoDefault(false);
    return b;
}

bool frmBuildFormFormats::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for key events. Returning true
    // consumes F10; everything else goes on to the base class.
    if (watched == m_formatId && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10) {
        txtFormatID_F10();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// False when the list could not be read; the error has then been shown already.
bool frmBuildFormFormats::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintText(m_heading, scheme.other);
    }
    // Worked out from the window's size at this moment, so a resize must come before it. In twips,
    // 30 stay free on each side, 480 above and 60 below: a window of 7500 by 6000 gives a panel of
    // 7440 by 5460.
    m_panel->move(Vb::TwipsToPixels(30), Vb::TwipsToPixels(480));
    m_panel->resize(width() - Vb::TwipsToPixels(60), height() - Vb::TwipsToPixels(540));
    remark(QStringLiteral("Open BUILD FILE: Result Form Formats; "));
    return guarded([this] { LoadList(); });
}

// Accepting, rejecting and closing a visible dialog all end here, so the exit is logged whichever
// way it is left.
void frmBuildFormFormats::done(int result)
{
    remark(QStringLiteral("Exit BUILD FILE: Result Form Formats; "));
    QDialog::done(result);
}

void frmBuildFormFormats::LoadList()
{
    // The text of the code box goes into the query, so finishSave clears that box before it
    // reloads.
    const Rows rows = FormFormats::list(CurrentConnection(), G().gRevenueID, m_code->text(), true);
    // Without rows the method stops before setRows, and the list keeps what it showed.
    if (rows.isEmpty())
        return;
    RowsModel *model = RowsView::model(m_list);
    model->setRows(rows);
    const int widths[] = { 0, 800, 2500, 0, 0, 0 };
    // A width of 0 hides the column. Code (1) and description (2) stay visible, while hidden
    // columns can still be read from the model, as grdExam_Click does with column 4.
    for (int i = 0; i < model->columnCount() && i < 6; ++i) {
        m_list->setColumnHidden(i, widths[i] == 0);
        if (widths[i] > 0)
            m_list->setColumnWidth(i, Vb::TwipsToPixels(widths[i]));
    }
}

// Add and Save are switched against each other. Update is not part of the pair; callers show or
// hide it themselves.
void frmBuildFormFormats::EnableEntry()
{
    m_entry->setEnabled(true);
    m_save2->setEnabled(true);
    m_add->setEnabled(false);
}

void frmBuildFormFormats::DisableEntry()
{
    m_entry->setEnabled(false);
    m_save2->setEnabled(false);
    m_add->setEnabled(true);
}

void frmBuildFormFormats::SearchExam(bool emptyFormatWithout)
{
    const Globals &g = G();
    guarded([&] {
        // A search that returns nothing leaves m_exam alone, so the boxes go back to the exam last
        // found and a code typed in vain is replaced.
        if (const auto found
            = SectionExamSearch::pick(g.gCodeSearch.get(), g.gSectionForm, g.gRevenueID, m_examId->text()))
            m_exam = *found;
        m_examId->setText(m_exam.code);
        m_examName->setText(m_exam.name);
        // Looked up by the code in m_exam, so the format belongs to the exam now shown and not to
        // the text typed before the search.
        if (const auto format = FormFormats::ofExam(CurrentConnection(), m_exam.code, g.gRevenueID)) {
            m_formatId->setText(format->code);
            m_formatName->setText(format->description);
        } else if (emptyFormatWithout) {
            m_formatId->clear();
            m_formatName->clear();
        }
    });
}

void frmBuildFormFormats::cmdSearch_Click()
{
    SearchExam(false);
}

void frmBuildFormFormats::txtExamID_Enter()
{
    SearchExam(true);
}

void frmBuildFormFormats::cmdFormat_Click()
{
    const Windows::Outcome picked = Windows::showModal(QStringLiteral("frmSearchFormFormats"),
        { { QStringLiteral("Criteria"), QStringLiteral("FORMATS") },
            { QStringLiteral("FormatID"), m_formatId->text() },
            { QStringLiteral("FormatName"), m_formatName->text() } },
        this);
    // When the search window was not shown, both boxes keep their text; otherwise they take what
    // it hands back.
    if (!picked.shown)
        return;
    m_formatId->setText(picked.value(QStringLiteral("FormatID")).toString());
    m_formatName->setText(picked.value(QStringLiteral("FormatName")).toString());
}

void frmBuildFormFormats::cmdSave_Click()
{
    const Globals &g = G();
    // Tells a completed call that stored nothing from one that failed: guarded reports only the
    // failure, and has already shown it.
    bool given = false;
    const QString user = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    if (!guarded([&] {
            given = FormFormats::giveExam(CurrentConnection(), g.gRevenueID, m_examId->text(),
                m_formatId->text(), user, g.gSectionForm);
        }))
        return;
    if (!given) {
        // Nothing was written: an exam the section does not have cannot carry a format.
        Ui::MsgBox(QStringLiteral("The exam ") + m_examId->text().trimmed()
                + QStringLiteral(" is not among the exams of this section. Nothing was saved."),
            Ui::Exclamation, QStringLiteral("Message"));
        return;
    }
    Ui::MsgBox(QStringLiteral("Record Saved."), Ui::Information, QStringLiteral("Message"));
}

void frmBuildFormFormats::cmdView_Click()
{
    m_panel->show();
    // The two frames joined the window after the panel, so they lie above it until it is raised.
    m_panel->raise();
    m_save2->setEnabled(false);
    m_update->hide();
    DisableEntry();
}

// Opens the panel without resetting it: unlike after cmdView_Click, the entry and the buttons stay
// as they were left.
void frmBuildFormFormats::txtFormatID_F10()
{
    m_panel->show();
    m_panel->raise();
}

void frmBuildFormFormats::cmdAdd_Click()
{
    EnableEntry();
    m_code->clear();
    m_description->clear();
    m_update->hide();
    // A row click disables the code box itself, and enabling the group around it does not undo
    // that.
    m_code->setEnabled(true);
    m_active->setChecked(true);
}

void frmBuildFormFormats::grdExam_Click(int row)
{
    const RowsModel *model = RowsView::model(m_list);
    // The clicked row is a position in the view; sourceRow gives the matching index in the data.
    // Columns up to 4 are read below, so at least five must be there.
    const int source = model->sourceRow(row);
    if (source < 0 || model->rows().columns().size() < 5)
        return;
    const Rows &rows = model->rows();
    const QString code = rows.text(source, 1).trimmed();
    if (code.isEmpty())
        return;
    m_update->show();
    m_code->setText(code);
    m_description->setText(Vb::FromBackQuote(rows.text(source, 2)));
    // Ticked for exactly 1; an empty text, 0 or 2 leaves it clear.
    m_active->setChecked(Vb::Val(rows.text(source, 4)) == 1.0);
    // The code tells update which format is meant, so it stays fixed while the description and the
    // active mark can change.
    m_code->setEnabled(false);
    m_entry->setEnabled(true);
}

// The shared end of adding and updating, called once the record is written. A failure to reload
// the list is shown but does not undo the save.
void frmBuildFormFormats::finishSave()
{
    Ui::MsgBox(QStringLiteral("Saving Completed."), Ui::Information, QStringLiteral("Notification"));
    m_code->clear();
    m_description->clear();
    m_active->setChecked(false);
    guarded([this] { LoadList(); });
    cmdView_Click();
}

void frmBuildFormFormats::cmdSave2_Click()
{
    Globals &g = G();
    const FormFormats::Format format { m_code->text(), m_description->text() };
    bool saved = false;
    // The flag is set only after create returns: a duplicate, a refused authorisation or an error
    // leaves it false, and the entry keeps its text. The duplicate check comes first, so nobody is
    // asked to authorise a code that is already taken.
    guarded([&] {
        if (FormFormats::exists(CurrentConnection(), format.code)) {
            Ui::MsgBox(QStringLiteral("Format Already Exist."), Ui::Information, QStringLiteral("MESSAGE"));
            return;
        }
        if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
            return;
        FormFormats::create(CurrentConnection(), format, m_active->isChecked(), g.gRevenueID,
            ActivityLog::ActingEmployee(), g.gSectionForm);
        saved = true;
    });
    if (!saved)
        return;
    remark(QStringLiteral("Click Save new format: ") + format.description.trimmed() + QStringLiteral("; "));
    finishSave();
}

void frmBuildFormFormats::cmdUpdate_Click()
{
    Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const FormFormats::Format format { m_code->text(), m_description->text() };
    // A failed update ends here with the entry untouched, so it can be tried again. The log entry
    // and the success message follow a written record only.
    if (!guarded([&] {
            FormFormats::update(CurrentConnection(), format, m_active->isChecked(), g.gRevenueID,
                ActivityLog::ActingEmployee(), g.gSectionForm);
        }))
        return;
    remark(QStringLiteral("Click Update format: ") + format.description.trimmed() + QStringLiteral("; "));
    finishSave();
}

void frmBuildFormFormats::cmdCancel_Click()
{
    remark(QStringLiteral("Cancel BUILD FILE: Result Form Formats; "));
    // Hides the panel only: the dialog stays open, and what was typed is neither written nor
    // cleared.
    m_panel->hide();
}

void frmBuildFormFormats::cmdClose_Click()
{
    // Leads to done, which logs the exit.
    reject();
}
