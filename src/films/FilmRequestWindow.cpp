/*
 * Builds and runs the common part of the film windows for one request. A derived window constructs
 * the frames, may add a reference number, loads the request through showStoredCounts or
 * showRequest, and remembers the loaded counts with keepShownCounts. The labels then serve as the
 * store that shownRequest reads back for saving. Closing compares the grid with the remembered
 * counts before it lets the window go, and done logs the exit on the way out.
 */
#include "FilmRequestWindow.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "Departments.h"
#include "FilmCountGrid.h"
#include "Globals.h"
#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Plain text format keeps a name or description containing markup characters from being rendered
// as rich text.
QLabel *filmLabel(const char *name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

FilmRequestWindow::FilmRequestWindow(QWidget *parent, const QString &name, const QString &caption,
    const QString &title, const QString &exitText)
    : QDialog(parent)
    , m_exitText(exitText)
{
    setObjectName(name);
    setWindowTitle(caption);
    m_band = PickList::makeBand(title);
    m_body = new QVBoxLayout(this);
    m_body->addWidget(m_band.band);

    auto *patient = new QGroupBox(QStringLiteral("Patient Info"));
    auto *names = new QHBoxLayout(patient);
    names->addWidget(m_lblLastName = filmLabel("lblLastName", QStringLiteral("LAST NAME")));
    names->addWidget(m_lblFirstName = filmLabel("lblFirstName", QStringLiteral("FIRST NAME")));
    names->addWidget(m_lblMiddleName = filmLabel("lblMiddleName", QStringLiteral("MIDDLE NAME")));
    m_body->addWidget(patient);

    auto *file = new QGroupBox(QStringLiteral("File Info"));
    m_fileInfo = new QGridLayout(file);
    // Holds the addresses of the label members, so the loop below can create each label and store
    // it in its member.
    const std::tuple<QLabel **, const char *, const char *> fileLabels[]
        = { { &m_lblRequest, "lblRequest", "Request #" }, { &m_lblHospital, "lblHospital", "Hospital #" },
              { &m_lblAdmission, "lblAdmission", "Admission #" } };
    int column = 0;
    for (const auto &[label, labelName, caption] : fileLabels) {
        *label = filmLabel(labelName, QStringLiteral("99999"));
        m_fileInfo->addWidget(new QLabel(QLatin1String(caption)), 0, column);
        m_fileInfo->addWidget(*label, 1, column++);
    }
    m_body->addWidget(file);

    m_filmsFrame = new QGroupBox(QStringLiteral("Films"));
    m_films = new QGridLayout(m_filmsFrame);
    m_films->addWidget(new QLabel(QStringLiteral("Exam:")), 0, 0);
    m_films->addWidget(m_lblExamID = filmLabel("lblExamID", QStringLiteral("99999")), 0, 1);
    m_films->addWidget(m_lblExam = filmLabel("lblExam", QStringLiteral("EXAM DESCRIPTION")), 0, 2);
    m_films->setColumnStretch(2, 1);
    m_grid = new FilmCountGrid;
    // Room for nine lines of text: with a font height of 16 this is 9 * 20 + 8 = 188 pixels.
    m_grid->setMinimumHeight(9 * (fontMetrics().height() + 4) + 8);
    m_films->addWidget(m_grid, 2, 0, 1, 4);
    m_filmsRow = new QHBoxLayout;
    m_filmsRow->addWidget(m_filmsFrame, 1);
    m_body->addLayout(m_filmsRow, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("&Close"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setAutoDefault(false);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    m_body->addLayout(buttons);
    // Close is connected here, while Save has no handler in this class and is left to the window
    // built on it.
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Uses column 3, next to the three file numbers. Call it before the request is loaded, because
// showRequest fills the label only when it exists.
void FilmRequestWindow::addReference(const char *name)
{
    m_fileInfo->addWidget(new QLabel(QStringLiteral("Reference #")), 0, 3);
    m_reference = filmLabel(name, QStringLiteral("99999"));
    m_fileInfo->addWidget(m_reference, 1, 3);
}

bool FilmRequestWindow::showStoredCounts(const QString &procedure, const QString &countPrefix, int column)
{
    // Save goes off before the load and stays off on every path out of this method, so switching
    // it on is up to the caller.
    m_save->setEnabled(false);
    if (Requestnum.trimmed().isEmpty())
        return false;
    try {
        const Rows r = CurrentConnection().callProc(procedure, { G().gSectionGType, Requestnum.trimmed() });
        if (!showRequest(r))
            return false;
        // Grid rows count from 1, as the column names do: row 3 with the prefix "Film" reads
        // "Film3".
        for (int row = 1; row <= m_grid->gridLayout().rows(); ++row)
            m_grid->setCell(row, column, r.first(countPrefix + QString::number(row)));
        return true;
    } catch (const RadError &e) {
        showError(e.description());
        return false;
    }
}

bool FilmRequestWindow::showRequest(const Rows &r)
{
    if (r.isEmpty())
        return false;
    const std::pair<QLabel *, const char16_t *> shown[] = { { m_lblHospital, u"HospNum" },
        { m_lblAdmission, u"IdNum" }, { m_lblLastName, u"LastName" }, { m_lblFirstName, u"FirstName" },
        { m_lblMiddleName, u"MiddleName" }, { m_lblExamID, u"Code" }, { m_lblExam, u"Description" } };
    for (const auto &[label, column] : shown)
        label->setText(r.first(column));
    m_lblRequest->setText(Requestnum);
    if (m_reference)
        m_reference->setText(r.first(u"RefNum"));
    return true;
}

// Reads the labels, so it is meaningful only after showRequest has returned true; before that it
// would give the "99999" placeholders.
FilmRecords::Request FilmRequestWindow::shownRequest() const
{
    return { Requestnum.trimmed(), m_lblHospital->text(), m_lblAdmission->text(),
        m_reference ? m_reference->text() : QString() };
}

void FilmRequestWindow::setFilms(const FilmCounts::Counts &counts)
{
    // Maps the zero-based slots to the numbered members: slot 0 goes to Film1, slot 7 to Film8.
    int *films[FilmCounts::Slots] = { &Film1, &Film2, &Film3, &Film4, &Film5, &Film6, &Film7, &Film8 };
    for (int n = 0; n < FilmCounts::Slots; ++n)
        *films[n] = counts.value(n);
}

bool FilmRequestWindow::countRefused(std::initializer_list<int> columns) const
{
    // Stops at the first problem, so the user gets one message at a time, in the order the columns
    // were passed.
    for (int column : columns) {
        if (const QString problem = m_grid->countProblem(column); !problem.isEmpty()) {
            Ui::MsgBox(problem, Ui::Exclamation, Ui::appTitle());
            return true;
        }
    }
    return false;
}

bool FilmRequestWindow::authorised()
{
    // The administrator is not asked at all when no login is required.
    return !G().gLoginIDRequired || ModFunc::AdminAuthorize();
}

void FilmRequestWindow::showError(const QString &description)
{
    Ui::MsgBox(description, Ui::Critical);
}

// Close logs the exit text, and closing logs it again.
void FilmRequestWindow::cmdClose_Click()
{
    if (!closeAgreed())
        return;
    // Tells the caller not to use the counts.
    Valid = false;
    clsFunction::Update_LogFile(G().gLogUserCode, m_exitText);
    // Calls the base class directly, because this class's own reject would put the question a
    // second time. The base still ends in done, which writes the second log entry.
    QDialog::reject();
}

// Escape and the close box ask as Close does.
void FilmRequestWindow::reject()
{
    if (closeAgreed())
        QDialog::reject();
}

// Call it again after reloading the column, or the comparison on closing would use the earlier
// counts.
void FilmRequestWindow::keepShownCounts(int column)
{
    m_countColumn = column;
    m_shownCounts = m_grid->cells(column);
}

bool FilmRequestWindow::closeAgreed() const
{
    // The column stays -1 until keepShownCounts is called, and then no question is asked. The
    // texts are compared, so a count changed and typed back the same counts as unchanged.
    return m_countColumn < 0 || m_grid->cells(m_countColumn) == m_shownCounts || Ui::abandonEntry();
}

// Accepting and rejecting both pass through here, so a saved window logs its exit too.
void FilmRequestWindow::done(int result)
{
    clsFunction::Update_LogFile(G().gLogUserCode, m_exitText);
    QDialog::done(result);
}
