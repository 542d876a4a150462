/*
 * Base dialog that offers a choice of sort orders and previews a report arranged by the chosen
 * one. Derived windows hand their texts, template and options to the protected constructor;
 * Form_Load then applies the colours. View turns the checked button's index into a letter and
 * passes it to the report after the department, so the order of the captions is part of the
 * agreement with the template.
 */
#include "FilmLoanReportWindow.h"

#include "Globals.h"
#include "RadError.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FilmLoanReportWindow::FilmLoanReportWindow(QWidget *parent, const QString &name, const QString &caption,
    const QString &title, const QString &templateFile, const QString &reportCaption,
    const QStringList &captions, const QList<int> &shownOrder, bool repeatLetter)
    : QDialog(parent)
    , m_templateFile(templateFile)
    , m_reportCaption(reportCaption)
    , m_repeatLetter(repeatLetter)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Replaces the whole set of flags, leaving a title bar with just a close button and a size the
    // user cannot drag.
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_band = PickList::makeBand(title);
    auto *body = new QVBoxLayout(this);
    body->addWidget(m_band.band);
    auto *arrange = new QGroupBox(QStringLiteral("Arrange report according to:"));
    auto *options = new QVBoxLayout(arrange);
    // Buttons are created in index order and laid out afterwards in shownOrder, so the letter
    // follows the index and not the place on screen. With shownOrder {1, 0} the top button still
    // gives "B".
    for (int i = 0; i < captions.size(); ++i) {
        auto *o = new QRadioButton(captions.at(i));
        o->setObjectName(QStringLiteral("optSort%1").arg(i));
        m_options << o;
    }
    for (const int i : shownOrder)
        options->addWidget(m_options.at(i));
    // One option is checked from the start, so View has a letter at once. This needs at least one
    // caption.
    m_options.first()->setChecked(true);
    body->addWidget(arrange);
    auto *buttons = new QHBoxLayout;
    auto *view = new QPushButton(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("cmdView"));
    view->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    // Without this, Close would become the default button while it has focus, and Enter would
    // close the window instead of viewing.
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(view);
    buttons->addWidget(close);
    body->addLayout(buttons);
    connect(view, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void FilmLoanReportWindow::Form_Load()
{
    PickList::applyColourScheme(this, m_band);
}

QString FilmLoanReportWindow::sortLetter() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        // Index 0 gives "A", index 2 gives "C".
        if (m_options.at(i)->isChecked())
            return QString(QChar(u'A' + i));
    }
    return QStringLiteral("A");
}

// A customised template is found as every report of the program finds it; the message names
// the standard path when neither exists.
void FilmLoanReportWindow::cmdView_Click()
{
    const QString letter = sortLetter();
    const QString path = ReportFiles::templatePath(m_templateFile);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Checked before opening, so a missing template gets its own message. The cursor is restored
    // first, as the message box would otherwise appear under the busy cursor; override cursors
    // stack, so this return path needs its own restore.
    if (ReportFiles::resolve(m_templateFile).isEmpty()) {
        QGuiApplication::restoreOverrideCursor();
        // Keeps the first two parts of the version, "2.5.1" becoming "2.5"; the title falls back
        // to "1.0" when the application has none set.
        const QString version = QCoreApplication::applicationVersion().section(QLatin1Char('.'), 0, 1);
        Ui::MsgBox(QStringLiteral("The file ") + path
                + QStringLiteral(" does not exists. Please inform Technical Support."),
            Ui::Critical,
            Ui::appTitle() + QLatin1Char(' ') + (version.isEmpty() ? QStringLiteral("1.0") : version));
        return;
    }
    // Parameters go by position: department, letter and, for a report that takes it twice, the
    // letter again.
    QVariantList parameters { G().gRevenueID, letter };
    if (m_repeatLetter)
        parameters << letter;
    try {
        ModFunc::OpenReport(path, QStringLiteral("RADIOLOGY"), parameters);
        // The busy cursor covers only the opening; the preview runs with the normal one.
        QGuiApplication::restoreOverrideCursor();
        ModFunc::ShowReport(
            false, m_reportCaption, false, 1, QString(), QString(), QString(), QString(), QString());
    } catch (const RadError &e) {
        QGuiApplication::restoreOverrideCursor();
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}
