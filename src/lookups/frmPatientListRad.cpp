/*
 * Lists patients for a typed text and hands the picked row back through HospNumber and Idnumber.
 * Form_Load ticks auto searching and puts SearchString into the box; a change of text, the Find
 * button or Enter in the box then leads to PatientList, which refills the grid from gAssessInfo().
 * OK, a double click or Enter in the grid leads to cmdOK_Click, which looks the number up in the
 * patient tables unless the row is a walk-in. ListOption and SearchString have to be set before
 * Form_Load, because the first list is run there.
 */
#include "frmPatientListRad.h"

#include "BusyCursor.h"
#include "Departments.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "UserAction.h"
#include "clsAssessInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmPatientListRad::frmPatientListRad(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPatientListRad"));
    setWindowTitle(QStringLiteral("Patient List ( IN-PATIENT )"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setMaxLength(20);
    m_cmdSearch = PickList::makeButton(QStringLiteral("Find"), "cmdSearch");
    m_cmdSearch->setToolTip(QStringLiteral("Find Name"));
    m_flexMSHList = RowsView::make(QStringLiteral("flexMSHList"), this);
    PickList::emphasizeCurrentCell(m_flexMSHList);
    m_chkAuto = new QCheckBox(QStringLiteral("&Auto search"));
    m_chkAuto->setObjectName(QStringLiteral("chkAuto"));
    auto *cmdOK = PickList::makeButton(QStringLiteral("&OK"), "cmdOK");
    cmdOK->setToolTip(QStringLiteral("Ok"));
    auto *cmdCancel = PickList::makeButton(QStringLiteral("E&xit"), "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Close Window"));

    auto *layout = new QVBoxLayout(this);
    auto *searchFrame = new QGroupBox(QStringLiteral("&1. Type first few letters of last name."));
    searchFrame->setObjectName(QStringLiteral("fraSearch0"));
    auto *search = new QHBoxLayout(searchFrame);
    search->addWidget(m_txtSearch, 1);
    search->addWidget(m_cmdSearch);
    layout->addWidget(searchFrame);
    auto *listFrame = new QGroupBox(QStringLiteral("&2. Select patient then click OK button."));
    listFrame->setObjectName(QStringLiteral("fraSearch1"));
    auto *list = new QVBoxLayout(listFrame);
    list->addWidget(m_flexMSHList);
    layout->addWidget(listFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkAuto);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The integer divisions give a window of 541 by 397 pixels.
    resize(8115 / 15, 5955 / 15);

    // The order matters: cmdOK_Click reads the admission number from column 0 and the hospital
    // number from column 1, and PatientList widens the columns by position. A column inserted in
    // front would hand back the wrong value.
    QList<RowsModel::Column> columns;
    for (const auto &[field, heading] :
        { std::pair { "IdNum", "Admission No. " }, std::pair { "HospNum", "Hospital No. " },
            std::pair { "LastName", "Last Name" }, std::pair { "FirstName", "First Name " },
            std::pair { "MiddleName", "Middle Name" }, std::pair { "Sex", "Sex" },
            std::pair { "BirthDate", "BirthDate" }, std::pair { "Age", "Age" } }) {
        RowsModel::Column c;
        c.field = QLatin1String(field);
        c.heading = QLatin1String(heading);
        columns.append(c);
    }
    RowsView::model(m_flexMSHList)->setColumns(columns);
    PickList::upperCaseTyping(m_txtSearch);
    m_txtSearch->installEventFilter(this);
    m_flexMSHList->installEventFilter(this);
    // The tick is read at the moment of the change, so clearing the box stops the reloading while
    // the connection stays in place.
    connect(m_txtSearch, &QLineEdit::textChanged, this, UserAction::guarded([this](const QString &text) {
        if (m_chkAuto->isChecked())
            PatientList(text, ListOption);
    }));
    connect(m_chkAuto, &QCheckBox::toggled, m_cmdSearch, [this](bool on) { m_cmdSearch->setEnabled(!on); });
    connect(m_cmdSearch, &QPushButton::clicked, this, UserAction::guarded([this] { cmdSearch_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, UserAction::guarded([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_flexMSHList, &QTableView::doubleClicked, this, UserAction::guarded([this] { cmdOK_Click(); }));
}

void frmPatientListRad::Form_Load()
{
    // Ticked before the text is set below, because the textChanged handler lists nothing while
    // this box is clear.
    m_chkAuto->setChecked(true);
    m_cmdSearch->setEnabled(false);
    DrugID.clear();
    // Putting the text into the box runs the list; an empty box runs it once as it is.
    if (!SearchString.isEmpty() && m_txtSearch->text() != SearchString)
        m_txtSearch->setText(SearchString);
    else
        PatientList(m_txtSearch->text(), ListOption);
}

// The finder's hospital-number search, whatever the frame's caption says.
void frmPatientListRad::PatientList(const QString &text, int group)
{
    BusyCursor busy;
    RowsModel *model = RowsView::model(m_flexMSHList);
    const std::optional<Rows> rows = gAssessInfo().PatientList(group, 1, text);
    // A search that gives no result empties the grid, so rows of an earlier text cannot be picked
    // for the new one.
    model->setRows(rows ? *rows : Rows());
    // A sixth of the grid's width plus a fixed extra by position. In a grid 600 pixels wide the
    // base is 100: Sex gets 100, Last Name 106 (100 / 15 is cut to 6) and BirthDate 166 (1000 / 15
    // is cut to 66).
    const int w = qRound(m_flexMSHList->width() / 6.0);
    const QList<int> extra { 0, 0, 100 / 15, 100 / 15, 100 / 15, 0, 1000 / 15, 1000 / 15 };
    for (int c = 0; c < extra.size() && c < model->columnCount(); ++c)
        m_flexMSHList->setColumnWidth(c, w + extra.at(c));
    // Makes the first match current, so OK or Enter can take it without a click in the grid.
    if (model->rowCount() > 0)
        RowsView::setCurrentRow(m_flexMSHList, 0);
}

void frmPatientListRad::cmdSearch_Click()
{
    PatientList(m_txtSearch->text(), ListOption);
}

void frmPatientListRad::cmdOK_Click()
{
    isCancel = false;
    const RowsModel *model = RowsView::model(m_flexMSHList);
    const int row = RowsView::currentRow(m_flexMSHList);
    // With no current row the window still closes as accepted, and HospNumber and Idnumber keep
    // their earlier values.
    if (row < 0 || model->columnCount() < 2) {
        accept();
        return;
    }
    const QString registration = model->index(row, 0).data().toString();
    const QString hospital = model->index(row, 1).data().toString();
    // A walk-in has no admission number of its own, so the hospital number fills both results and
    // the table lookup is skipped.
    if (registration == QLatin1String("CASH")) {
        HospNumber = hospital;
        Idnumber = hospital;
        accept();
        return;
    }
    // The number may belong to an in-patient or an out-patient, hence the two tables and the same
    // value bound twice. If neither holds it, the window closes with both results unchanged.
    const Rows found = CurrentConnection().query(
        QStringLiteral("SELECT IDNum FROM PATIENT_DATA.tbPatient2 WHERE IDNum = ? "
                       "UNION ALL SELECT IDNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { registration, registration });
    if (!found.isEmpty()) {
        HospNumber = hospital;
        Idnumber = registration;
    }
    accept();
}

void frmPatientListRad::cmdCancel_Click()
{
    isCancel = true;
    DrugID.clear();
    reject();
}

bool frmPatientListRad::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, because the line edit handles the focus event, and a mouse press that caused it,
    // after this filter; a selection made at once would be lost to the click.
    if (event->type() == QEvent::FocusIn && watched == m_txtSearch)
        QMetaObject::invokeMethod(m_txtSearch, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_txtSearch) {
        // Returning true keeps the key from the dialog, which would otherwise pass Enter on to its
        // default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSearch_Click();
            return true;
        }
        if (key == Qt::Key_Down && m_flexMSHList->isEnabled()) {
            m_flexMSHList->setFocus();
            return true;
        }
    } else if (watched == m_flexMSHList) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
        // Up on the first row goes back to the search box.
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && RowsView::currentRow(m_flexMSHList) <= 0) {
            m_txtSearch->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
