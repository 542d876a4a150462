/*
 * Builds and runs a panel inside the result entry window that lists a patient's earlier exams and
 * shows one of them. An option button sets m_code and ShowPrevious fills the list; a double-click
 * on a row queries the same procedure with that row's key and fills the Result tab. List and
 * detail share one model, so opening a result replaces the listed rows, and a click on the tab bar
 * runs ShowPrevious to bring the list back. Database errors end in a message box within the
 * handlers.
 */
#include "ResultPreviousPanel.h"

#include "CodeSearchForm.h"
#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ResultEntryExtras.h"
#include "RichText.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

struct Option
{
    const char *name;
    const char *caption;
};
// The caption is both the button's label and the key sectionCode compares, so changing a label
// here also changes the code sent to the procedure unless sectionCode follows.
const Option Options[] = { { "optAll", "ALL" }, { "optXR", "XR" }, { "optUS", "US" }, { "optCT", "CT" },
    { "OptMRI", "MRI" }, { "optMammo", "MAMMO" }, { "optNU", "NUCLEAR" }, { "optWC", "WC" } };

} // namespace

// The window is the Qt parent of this object and of the frame, so both are destroyed with it. The
// frame joins no layout of the window, which is why it gets a fixed size and position, and it
// starts hidden.
ResultPreviousPanel::ResultPreviousPanel(QDialog *window, const ResultEntryControls &controls)
    : QObject(window)
    , m_controls(controls)
{
    setObjectName(QStringLiteral("previousPanel"));
    m_panel = new QFrame(window);
    m_panel->setObjectName(QStringLiteral("pctPreviousResults"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_panel);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Previous Results"), m_panel), 1);
    auto *close = new QPushButton(QStringLiteral("Close"), m_panel);
    close->setObjectName(QStringLiteral("Image9"));
    connect(close, &QPushButton::clicked, this, &ResultPreviousPanel::Image9_Click);
    title->addWidget(close);
    layout->addLayout(title);
    auto *options = new QHBoxLayout;
    // The buttons share m_panel as parent, which makes Qt keep them mutually exclusive without a
    // button group. None is checked at the start.
    for (const Option &o : Options) {
        auto *option = new QRadioButton(QLatin1String(o.caption), m_panel);
        option->setObjectName(QLatin1String(o.name));
        // The lambda keeps its own copy of the caption, as this variable ends with each turn of
        // the loop.
        const QString caption = QLatin1String(o.caption);
        connect(option, &QRadioButton::clicked, this, [this, caption] { option_Click(caption); });
        options->addWidget(option);
    }
    layout->addLayout(options);

    m_tabs = new QTabWidget(m_panel);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto *listPage = new QWidget;
    auto *lp = new QVBoxLayout(listPage);
    m_fraList = new QFrame(listPage);
    m_fraList->setObjectName(QStringLiteral("fraList"));
    auto *fl = new QVBoxLayout(m_fraList);
    m_list = RowsView::make(QStringLiteral("grdList"), m_fraList);
    fl->addWidget(m_list);
    lp->addWidget(m_fraList);
    m_oldFiles = new QFrame(listPage);
    m_oldFiles->setObjectName(QStringLiteral("frmOLDFiles"));
    m_oldFiles->hide();
    lp->addWidget(m_oldFiles);
    m_tabs->addTab(listPage, QStringLiteral("List of Exams"));
    auto *resultPage = new QWidget;
    auto *rp = new QGridLayout(resultPage);
    rp->addWidget(new QLabel(QStringLiteral("Reader :"), resultPage), 0, 0);
    m_reader = new QLabel(resultPage);
    m_reader->setObjectName(QStringLiteral("lblReader1"));
    rp->addWidget(m_reader, 0, 1);
    m_date = new QLineEdit(resultPage);
    m_date->setObjectName(QStringLiteral("txtResultDate1"));
    m_date->setReadOnly(true);
    rp->addWidget(m_date, 0, 2);
    m_text = new QTextEdit(resultPage);
    m_text->setObjectName(QStringLiteral("txtViewPrevInterpret"));
    m_text->setReadOnly(true);
    rp->addWidget(m_text, 1, 0, 1, 3);
    m_tabs->addTab(resultPage, QStringLiteral("Result"));
    layout->addWidget(m_tabs, 1);
    // tabBarClicked fires only for the user's clicks. With currentChanged, the setCurrentIndex
    // calls in option_Click and grdList_DblClick would run ShowPrevious too, and a result just
    // opened would have its rows replaced by the list.
    connect(m_tabs, &QTabWidget::tabBarClicked, this, [this] { SSTab1_Click(); });
    connect(m_list, &QTableView::doubleClicked, this, [this] { grdList_DblClick(); });
    m_panel->resize(620, 420);
    m_panel->move(100, 170);
    m_panel->hide();
}

// Turns an option's caption into the section code for the query. "MAMMO" and "MRI" depend on the
// site code, compared without regard to case or outer blanks; "ALL" gives an empty code, and
// captions without a case of their own, such as "CT", are returned unchanged.
QString ResultPreviousPanel::sectionCode(const QString &caption, const QString &siteCode)
{
    const bool zirbek = siteCode.trimmed().compare(QLatin1String("ZIRBEK"), Qt::CaseInsensitive) == 0;
    if (caption == QLatin1String("ALL"))
        return {};
    if (caption == QLatin1String("MAMMO"))
        return zirbek ? QStringLiteral("MG") : QStringLiteral("MM");
    if (caption == QLatin1String("MRI"))
        return zirbek ? QStringLiteral("MS") : QStringLiteral("MI");
    if (caption == QLatin1String("NUCLEAR"))
        return QStringLiteral("NU");
    return caption;
}

// m_code has to be set before ShowPrevious, which reads it. It stays set for later tab clicks and
// for grdList_DblClick.
void ResultPreviousPanel::option_Click(const QString &caption)
{
    m_tabs->setCurrentIndex(0);
    m_code = sectionCode(caption, G().gSiteCode);
    m_oldFiles->hide();
    ShowPrevious();
}

void ResultPreviousPanel::SSTab1_Click()
{
    ShowPrevious();
}

void ResultPreviousPanel::ShowPrevious()
{
    try {
        // An empty m_code, as "ALL" leaves it, falls back to m_revenueId.
        const QString department = m_code.isEmpty() ? m_revenueId : m_code;
        const Rows rows
            = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_ListPreviousResults"),
                { department, m_controls.hospitalNo->text() });
        RowsModel *model = RowsView::model(m_list);
        if (!rows.isEmpty()) {
            model->setRows(rows);
            m_fraList->setEnabled(true);
            // A list with rows may be looked at again.
            m_tabs->setTabEnabled(1, true);
        } else {
            model->clear();
            Ui::MsgBox(QStringLiteral("No data found!"), Ui::OKOnly);
            m_tabs->setTabEnabled(1, false);
            // The disabled frame also disables the grid inside it, so no row can be double-clicked
            // until a later query finds rows.
            m_fraList->setEnabled(false);
        }
        static const QList<QPair<int, int>> widths { { 0, 1500 }, { 1, 1500 }, { 2, 1000 }, { 3, 4000 },
            { 4, 15 }, { 5, 15 }, { 6, 15 } };
        for (const auto &[column, twips] : widths) {
            // Columns the result does not have are skipped. The minimum of 1 keeps the 15-twip
            // columns from rounding down to a width of 0.
            if (column < model->columnCount())
                m_list->setColumnWidth(column, qMax(1, Vb::TwipsToPixels(twips)));
        }
        ResultEntryExtras::showPreviousResults(m_controls.hospNo->text(), m_controls.patientName->text());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

// Opens the result of the current row. Key and reader are read before the second query, because
// its rows then replace those of the model.
void ResultPreviousPanel::grdList_DblClick()
{
    try {
        m_tabs->setTabEnabled(1, true);
        m_tabs->setCurrentIndex(1);
        RowsModel *model = RowsView::model(m_list);
        const int shown = RowsView::currentRow(m_list);
        // The view's row number is translated to the row in the model's data, since listed is
        // indexed by the latter. Without a current row, -1 leaves key and reader empty.
        const int row = shown < 0 ? -1 : model->sourceRow(shown);
        const Rows &listed = model->rows();
        const QString key
            = row >= 0 && listed.columns().size() > KeyField ? listed.text(row, KeyField) : QString();
        const QString reader
            = row >= 0 && listed.columns().size() > ReaderField ? listed.text(row, ReaderField) : QString();
        // An empty code would open the component's whole list of doctors.
        if (CodeSearch *search = G().gCodeSearch.get();
            search && !reader.trimmed().isEmpty() && search->SearchListing(reader, CodeSearchMode::Doctors)) {
            // DoctorRecord is read only after SearchListing has succeeded; the && chain also skips
            // the lookup when there is no search component.
            const DoctorRecord &d = search->DoctorRecord;
            m_reader->setText(QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.MiddleName
                + QLatin1Char(' ') + d.LastName);
        }
        const Rows rows
            = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_ListPreviousResults"),
                { m_code, m_controls.hospitalNo->text(), QString(), key });
        // With no rows for the key, the list is emptied and the Result tab closed off; a click on
        // an option or on the tab bar queries the list again.
        if (rows.isEmpty()) {
            model->clear();
            m_tabs->setTabEnabled(1, false);
            m_fraList->setEnabled(false);
            return;
        }
        model->setRows(rows);
        RichText::loadStored(*m_text->document(), rows.text(0, u"Interpretation"));
        m_date->setText(rows.text(0, u"resultdate"));
        m_fraList->setEnabled(true);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

// Hiding keeps m_code, the rows and the opened text, so the panel still holds them when shown
// again.
void ResultPreviousPanel::Image9_Click()
{
    m_panel->hide();
}
