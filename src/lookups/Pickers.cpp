#include "Pickers.h"

#include "Departments.h"
#include "Rows.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultsFile.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Runs the choice when Enter is pressed in the grid.
class EnterChooses : public QObject
{
public:
    EnterChooses(QObject *parent, std::function<void()> choose)
        : QObject(parent)
        , m_choose(std::move(choose))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_choose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_choose;
};

// The patient chosen in the request master list, or nothing when the list was closed.
bool pickPatient(frmRequestMaster &master)
{
    master.Form_Load();
    Ui::ShowModal(&master);
    return master.Valid;
}

// The first row's date column as the original showed a date in text, trimmed.
QString dateText(const Rows &rows, const QString &column)
{
    const QString stored = rows.text(0, column).trimmed();
    const QDateTime when = Vb::ParseIso(stored);
    return when.isValid() ? Vb::FormatDateTimeText(when).trimmed() : stored;
}

Rows checkStation(const QString &procedure, const QString &registrationNumber, const QString &itemCode,
    const QString &departmentCode)
{
    return CurrentConnection().callProc(
        procedure, { registrationNumber.trimmed(), itemCode.trimmed(), departmentCode.trimmed() });
}

} // namespace

namespace ModFunc {

QString PickResultFile(const QString &searchText)
{
    frmRequestMaster master;
    master.SearchCriteria = searchText;
    master.setWindowTitle(QString());
    if (!pickPatient(master))
        return {};
    frmResultsFile results;
    results.HospNum = master.ResultCode;
    results.PatientName = master.RecordName;
    results.RadCode = master.RadCode;
    results.FormTitle = QString();
    results.Form_Load();
    Ui::ShowModal(&results);
    return results.Valid ? results.ResultCode : QString();
}

QString PickRequest()
{
    frmRequestMaster master;
    if (!pickPatient(master))
        return {};
    frmRequestFile requests;
    requests.HospNum = master.ResultCode;
    requests.PatientName = master.RecordName;
    requests.Form_Load();
    Ui::ShowModal(&requests);
    return requests.Valid ? requests.ResultCode : QString();
}

bool ConfirmRepeatNurseExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode)
{
    const Rows found = checkStation(
        QStringLiteral("STATION..Nurse_CheckExamStatus"), registrationNumber, itemCode, departmentCode);
    if (found.isEmpty())
        return false;
    const QString question = QStringLiteral(" The Item is already requested at ")
        + dateText(found, QStringLiteral("RequestDate")) + QStringLiteral(". Do you want to proceed? ");
    return Ui::MsgBox(question, Ui::OKCancel, QStringLiteral("Message ")) == Ui::Cancel;
}

bool ConfirmRepeatPostedExam(
    const QString &registrationNumber, const QString &itemCode, const QString &departmentCode)
{
    const Rows found = checkStation(
        QStringLiteral("STATION..Nurse_CheckExam_Posted"), registrationNumber, itemCode, departmentCode);
    if (found.isEmpty())
        return false;
    const QString question = QStringLiteral("This Request has been PROCCESSED TODAY AT ")
        + dateText(found, QStringLiteral("processdate")) + QStringLiteral("! Do you wish to REPEAT it ?");
    return Ui::MsgBox(question, Ui::YesNo | Ui::Critical, QStringLiteral("Message ")) == Ui::No;
}

} // namespace ModFunc

namespace PickList {

QTableView *makeGrid(QWidget *window)
{
    return RowsView::make(QStringLiteral("grdList"), window);
}

QPushButton *makeButton(const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void fill(QTableView *grid, const Rows &rows)
{
    RowsView::model(grid)->setRows(rows);
    RowsView::setCurrentRow(grid, 0);
}

void onChoose(QTableView *grid, QWidget *window, const std::function<void()> &choose)
{
    QObject::connect(grid, &QTableView::doubleClicked, window, [choose] { choose(); });
    grid->installEventFilter(new EnterChooses(grid, choose));
}

PatientList makePatientList(
    QDialog *window, const std::function<void()> &select, const std::function<void()> &close)
{
    PatientList list { new QLabel, makeGrid(window), makeButton(QStringLiteral("Select"), "cmdSelect") };
    list.name->setObjectName(QStringLiteral("lblName"));
    auto *cmdClose = makeButton(QStringLiteral("Close"), "cmdClose");
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(list.name);
    layout->addWidget(list.grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(list.select);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    window->resize(600, 400);
    QObject::connect(list.select, &QPushButton::clicked, window, [select] { select(); });
    QObject::connect(cmdClose, &QPushButton::clicked, window, [close] { close(); });
    onChoose(list.grid, window, select);
    return list;
}

QString chosenCode(const QTableView *grid)
{
    const auto *model = qobject_cast<const RowsModel *>(grid->model());
    const int row = RowsView::currentRow(grid);
    if (!model || row < 0 || model->columnCount() == 0)
        return {};
    return model->index(row, 0).data().toString().trimmed();
}

} // namespace PickList
