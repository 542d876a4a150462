/*
 * Previews the inpatient census for the server's current date. The View button leads to
 * PrintCensus, which has a stored procedure prepare the chosen arrangement and then opens the
 * matching template with the same date. The constructor builds the window with its default
 * colours, and Form_Load, a separate call, only replaces them when a colour scheme is enabled.
 */
#include "frmCensus.h"

#include "ColorScheme.h"
#include "Departments.h"
#include "RadError.h"
#include "ReportDialogLayout.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCensus::frmCensus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCensus"));
    setWindowTitle(QStringLiteral("Inpatient Census"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_band = new QLabel(QStringLiteral("Inpatient Census"), this);
    m_band->setObjectName(QStringLiteral("Label1"));
    // A label does not fill its background by default, so the grey of the palette would not show
    // without this.
    m_band->setAutoFillBackground(true);
    QPalette palette = m_band->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_band->setPalette(palette);
    m_band->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    ReportDialogLayout::atLeast(m_band, 0, 480);
    auto *frame = new QGroupBox(this);
    m_alphabetical = new QRadioButton(QStringLiteral("All patients arranged alphabetically"), frame);
    m_alphabetical->setObjectName(QStringLiteral("optCensus0"));
    m_byStation = new QRadioButton(QStringLiteral("All patients grouped by station"), frame);
    m_byStation->setObjectName(QStringLiteral("optCensus1"));
    // One option is checked from the start, and the shared parent makes the two exclusive, so
    // PrintCensus finds an arrangement chosen.
    m_alphabetical->setChecked(true);
    auto *options = new QVBoxLayout(frame);
    options->setContentsMargins(Vb::TwipsToPixels(240), Vb::TwipsToPixels(120), Vb::TwipsToPixels(240), 4);
    options->addWidget(m_alphabetical);
    options->addWidget(m_byStation);
    auto *view = new QPushButton(QStringLiteral("&View"), this);
    view->setObjectName(QStringLiteral("cmdView"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(view, &QPushButton::clicked, this, &frmCensus::cmdView_Click);
    connect(close, &QPushButton::clicked, this, &frmCensus::cmdClose_Click);

    QVBoxLayout *body = ReportDialogLayout::underBand(this, m_band);
    body->addWidget(frame);
    body->addStretch();
    body->addLayout(ReportDialogLayout::buttonRow({ view, close }, 1400, Qt::AlignRight));
    ReportDialogLayout::fixSize(this, 4680, 2445);
}

void frmCensus::Form_Load()
{
    if (!ColorScheme::enabled())
        return;
    ColorScheme::paintBackground(m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
    ColorScheme::paintText(m_band, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
}

void frmCensus::cmdView_Click()
{
    PrintCensus();
}

void frmCensus::cmdClose_Click()
{
    reject();
}

void frmCensus::PrintCensus()
{
    try {
        // The date is read anew for each view, so a window left open past midnight reports the new
        // day. Procedure and template get the same text, year first and zero-padded: 5 March ends
        // in /03/05.
        const QString day = StoredProcs::GetServerDate().toString(QStringLiteral("yyyy/MM/dd"));
        if (m_byStation->isChecked()) {
            // Lets pending repaints through before the procedure call holds up the window.
            QApplication::processEvents();
            // The procedure must finish before the report reads its tables. If it throws a
            // RadError, control goes to the handler below and no report opens.
            CurrentConnection().callProc(
                QStringLiteral("Patient_Data..sp_adm_censusbystation"), { day, QString() });
            ModFunc::OpenAndPreviewReport(QStringLiteral("patient_data"),
                ReportFiles::templatePath(QStringLiteral("CensusStation.RPT")),
                QStringLiteral("Census Report"), false, { day });
            QApplication::processEvents();
        } else {
            // The same order holds here: prepare first, then preview. The false passed to the
            // preview leaves the group tree off in both branches.
            CurrentConnection().callProc(
                QStringLiteral("Patient_Data..sp_adm_censusallpatient"), { day, QString() });
            ModFunc::OpenAndPreviewReport(QStringLiteral("Patient_Data"),
                ReportFiles::templatePath(QStringLiteral("GrandCensus_GYF.RPT")),
                QStringLiteral("InPatient Census"), false, { day });
        }
    } catch (const RadError &e) {
        // Meant for the server date and the procedures, since OpenAndPreviewReport shows its own
        // failures.
        Ui::MsgBox(e.description(), Ui::OKOnly | Ui::Critical);
    }
}
