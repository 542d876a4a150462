/*
 * Loads a request's used and spoiled film counts, remarks, location, technologist and completion
 * time into one window and writes the edited values back. Form_Load sets the grid layout first,
 * because loadUsed and loadRequest do nothing while that layout is empty. Location and RadTech
 * follow their controls as these change, while the other results stay in the widgets until
 * cmdSave_Click collects them. The save comes before the copy into the public members, so a failed
 * save leaves the window open and those members as they were.
 */
#include "frmFilmInventory.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "FilmCountGrid.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "Windows.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Loading and saving address the grid through the same two column numbers, so a change here moves
// both directions together.
constexpr int InventoryUsedColumn = 2;
constexpr int InventorySpoiledColumn = 3;

// Enter in the technologist's code box.
class InventoryEnterFilter : public QObject
{
public:
    InventoryEnterFilter(QObject *parent, std::function<void()> enter)
        : QObject(parent)
        , m_enter(std::move(enter))
    {
    }
    // Returning true keeps Enter from the line edit and from the dialog, where it would press the
    // default button. Other keys and events return false and take their normal course.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_enter();
        return true;
    }

private:
    std::function<void()> m_enter;
};
} // namespace

// The order must match the captions in the constructor: the position of a code is also the id of
// its option. Index 2, for example, is both "BR" here and the "BR - Borrowed" button.
const QStringList frmFilmInventory::LocationCodes { QStringLiteral("QC"), QStringLiteral("RR"),
    QStringLiteral("BR"), QStringLiteral("F") };

frmFilmInventory::frmFilmInventory(QWidget *parent)
    : FilmRequestWindow(parent, QStringLiteral("frmFilmInventory"), QStringLiteral("Film Inventory "),
        QStringLiteral("Film Inventory (Used/Spoiled)"), QStringLiteral("Exit Film Inventory Form; "))
{
    // The file number stands beside the exam, so that the window fits the smallest screen.
    auto *fileNum = new QHBoxLayout;
    fileNum->addWidget(new QLabel(QStringLiteral("File Num.:")));
    // This text stays until loadRequest puts the request's FileNum in its place.
    m_fileNum = new QLabel(QStringLiteral("99999"));
    m_fileNum->setObjectName(QStringLiteral("lblFileNum"));
    fileNum->addWidget(m_fileNum);
    m_films->addLayout(fileNum, 0, 3);

    auto *causes = new QGroupBox(QStringLiteral("Causes of Spoilage/Wastage"));
    m_remarks = new QTextEdit;
    m_remarks->setObjectName(QStringLiteral("txtRemarks"));
    // Pasted formatting is dropped, in keeping with cmdSave_Click, which stores the plain text
    // only.
    m_remarks->setAcceptRichText(false);
    m_remarks->setMaximumHeight(40);
    (new QVBoxLayout(causes))->addWidget(m_remarks);

    auto *where = new QGroupBox(QStringLiteral("Location"));
    // Two options a row, for the same reason.
    auto *whereLayout = new QGridLayout(where);
    auto *group = new QButtonGroup(this);
    const QStringList captions { QStringLiteral("QC - Quality Control"), QStringLiteral("RR - Reading Room"),
        QStringLiteral("BR - Borrowed"), QStringLiteral("F - Filed") };
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i));
        option->setObjectName(QStringLiteral("optLocation%1").arg(i));
        group->addButton(option, i);
        // Option 0 goes to row 0, column 0; option 1 to row 0, column 1; option 2 starts row 1.
        whereLayout->addWidget(option, i / 2, i % 2);
        m_locations << option;
        connect(option, &QRadioButton::clicked, this, [this, i] { optLocation_Click(i); });
    }

    auto *tech = new QGroupBox(QStringLiteral("Rad. Tech."));
    auto *techLayout = new QGridLayout(tech);
    m_radCode = new QLineEdit;
    m_radCode->setObjectName(QStringLiteral("txtRadCode"));
    m_radTech = new QLabel(QStringLiteral("Rad. Tech"));
    m_radTech->setObjectName(QStringLiteral("lblRadTech"));
    // The request's reference number, shown once the request is read.
    m_reference = new QLabel;
    m_reference->setObjectName(QStringLiteral("lblChargeSlip"));
    techLayout->addWidget(m_radCode, 0, 0);
    techLayout->addWidget(m_radTech, 0, 1);
    techLayout->addWidget(m_reference, 1, 0, 1, 2);
    // textChanged also fires for setText, so RadTech takes the code that loadRequest puts in the
    // box as well as what the user types.
    connect(m_radCode, &QLineEdit::textChanged, this, [this](const QString &text) { RadTech = text; });
    m_radCode->installEventFilter(new InventoryEnterFilter(this, [this] { txtRadCode_KeyPress(); }));

    auto *done = new QGroupBox(QStringLiteral("Date Done"));
    auto *doneLayout = new QHBoxLayout(done);
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dtDateDone"));
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit;
    m_time->setObjectName(QStringLiteral("dtTimeDone"));
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    doneLayout->addWidget(m_date);
    doneLayout->addWidget(m_time);

    // Beside the films rather than below them, so that the window fits the smallest screen at a
    // larger desktop font too.
    auto *details = new QVBoxLayout;
    // The frames stand from top to bottom in the order of this list.
    for (QGroupBox *frame : { causes, where, tech, done })
        details->addWidget(frame);
    details->addStretch();
    m_filmsRow->addLayout(details);
    connect(cmdSave(), &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmFilmInventory::Form_Load()
{
    const Globals &g = G();
    PickList::applyColourScheme(this, m_band);
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Open Film Inventory Form; "));
    const FilmGridLayout layout = FilmGridLayout::perExamination(g.gSiteCode, g.gSectionForm);
    // Must come before the two loads, which test the layout and use its row count for their loops.
    grid()->applyLayout(layout);
    // Until the request's own date is read, the date done is the server's today.
    const QDateTime now = CurrentConnection().serverNow();
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    // Without a request number nothing can be read or recorded, so the window opens with the date
    // and time set but saving disabled.
    if (Requestnum.trimmed().isEmpty()) {
        cmdSave()->setEnabled(false);
        return;
    }
    // Both loads share one try block: an error while reading the used films also skips the
    // request, and saving is disabled in either case.
    try {
        loadUsed();
        loadRequest();
    } catch (const RadError &e) {
        cmdSave()->setEnabled(false);
        showError(e.description());
        return;
    }
    // Films are counted in the X-ray and CT sections only, for a request of the department.
    cmdSave()->setEnabled(!layout.isEmpty() && m_lblRequest->text() == Requestnum);
}

void frmFilmInventory::loadUsed()
{
    if (grid()->gridLayout().isEmpty())
        return;
    const Rows used = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_FilmUsed"),
        { Requestnum.trimmed(), G().gRevenueID, QString(), QString() });
    // With no rows returned, the column keeps the heading and cells that the layout gave it.
    if (used.isEmpty())
        return;
    grid()->setHeader(InventoryUsedColumn, QStringLiteral("Used"));
    const FilmCounts::Counts counts = FilmCounts::fromRow(used, QStringLiteral("Film"));
    // Rows passed to setCell start at 1 and counts at 0, so row 1 shows counts.at(0).
    for (int row = 1; row <= grid()->gridLayout().rows(); ++row)
        grid()->setCell(row, InventoryUsedColumn, QString::number(counts.at(row - 1)));
}

void frmFilmInventory::loadRequest()
{
    if (grid()->gridLayout().isEmpty())
        return;
    const Rows r = CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), { G().gSectionGType, Requestnum.trimmed() });
    // When showRequest refuses the result, the fields below keep their initial values, including
    // the server's date and time.
    if (!showRequest(r))
        return;
    m_fileNum->setText(r.first(u"FileNum"));
    m_remarks->setPlainText(r.first(u"WastageCause"));
    m_radCode->setText(r.first(u"RadTechCode"));
    m_radTech->setText(r.first(u"RadTech"));
    // The date of the section's own examination is preferred. TransDate is used only when that
    // field is empty, and a text that does not parse leaves the server's time in place.
    QString done = r.first(G().gSectionForm == QLatin1String("CTSCAN") ? u"CTDate" : u"XrayDate");
    if (done.isEmpty())
        done = r.first(u"TransDate");
    if (const QDateTime when = Vb::ParseIso(done); when.isValid()) {
        m_date->setDate(when.date());
        m_time->setTime(when.time());
    }
    // indexOf gives -1 for a code that is not in the list; then no option is checked and Location
    // is not changed. "RR" gives 1 and checks the second option.
    const int location = int(LocationCodes.indexOf(r.first(u"Location")));
    if (location >= 0) {
        m_locations.at(location)->setChecked(true);
        // setChecked does not emit clicked, so Location has to be set by a direct call.
        optLocation_Click(location);
    }
    grid()->setHeader(InventorySpoiledColumn, QStringLiteral("Spoiled"));
    const FilmCounts::Counts spoiled = FilmCounts::fromRow(r, QStringLiteral("FilmWaste"));
    for (int row = 1; row <= grid()->gridLayout().rows(); ++row)
        grid()->setCell(row, InventorySpoiledColumn, QString::number(spoiled.at(row - 1)));
}

void frmFilmInventory::optLocation_Click(int index)
{
    // value() returns an empty string for an index outside the list instead of failing.
    Location = LocationCodes.value(index);
}

void frmFilmInventory::txtRadCode_KeyPress()
{
    Windows::showModal(QStringLiteral("frmSearchRadTech"),
        { { QStringLiteral("SearchText"), m_radCode->text().trimmed() } }, this);
}

void frmFilmInventory::cmdSave_Click()
{
    // The counts are tested first, so authorised() runs only when neither column is refused.
    // Nothing is read or written before both have passed.
    if (countRefused({ InventoryUsedColumn, InventorySpoiledColumn }) || !authorised())
        return;
    const Globals &g = G();
    const FilmCounts::Counts used = grid()->counts(InventoryUsedColumn);
    const FilmCounts::Counts spoiled = grid()->counts(InventorySpoiledColumn);
    const QString remarks = m_remarks->toPlainText();
    const QString code = m_lblExamID->text().trimmed();
    // The C locale keeps the AM/PM marker the same whatever the desktop's language. A time of
    // 14:05:09 becomes "02:05:09 PM", after the date and one space.
    const QString when = Vb::FormatMDY(m_date->date()) + QLatin1Char(' ')
        + QLocale::c().toString(m_time->time(), QStringLiteral("hh:mm:ss AP"));
    try {
        FilmRecords::saveInventory(CurrentConnection(),
            { g.gSectionGType, Requestnum.trimmed(), code, used, spoiled, remarks,
                ActivityLog::ActingEmployee(), Location, RadTech, when });
    } catch (const RadError &e) {
        showError(e.description());
        return;
    }
    setFilms(used);
    // The pointers let one loop fill eight separate properties. Entry n must be WasteFilm(n+1),
    // and the list must have exactly Slots entries: a larger Slots would leave null pointers that
    // the loop writes through.
    int *waste[FilmCounts::Slots] = { &WasteFilm1, &WasteFilm2, &WasteFilm3, &WasteFilm4, &WasteFilm5,
        &WasteFilm6, &WasteFilm7, &WasteFilm8 };
    for (int n = 0; n < FilmCounts::Slots; ++n)
        *waste[n] = spoiled.at(n);
    Remarks = remarks;
    Code = code;
    XrayDateTime = when;
    // Set, like the values above, before accept() ends the dialog, so that a caller woken by the
    // close finds the complete result.
    Valid = true;
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save and Exit Film Inventory Form; "));
    accept();
}
