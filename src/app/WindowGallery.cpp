#include "WindowGallery.h"

#include "CommonDialog.h"
#include "RadioSearch.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QToolButton>

namespace WindowGallery {

void useOffscreenScreen(QSize size)
{
    // The platform reads its screens from this file when the application is made; the file goes
    // when the program ends.
    static QTemporaryFile config(QDir::temp().filePath(QStringLiteral("ris-screen-XXXXXX.json")));
    if (!config.open())
        return;
    config.resize(0);
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"
                                R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

namespace {

using Record = Windows::Properties;

// A request of the demo day that waits for its result.
QString waitingRequest(const SqlConnection &c)
{
    return c
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = 'XR' AND Status = 'X'"))
        .toString();
}

// The latest chest PA of the demo day, the department's shortest exam name.
QString shortExamRequest(const SqlConnection &c)
{
    return c
        .scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = 'XR' AND ItemID = 'XR-CHEST-PA'"))
        .toString();
}

// The demo's slip of several lines and its first request.
const QString SlipOfSeveral = QStringLiteral("DC0001X");

QString firstRequestOfSlip(const SqlConnection &c)
{
    return c
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
            { SlipOfSeveral })
        .toString();
}

// The out-patient visit of the demo's patient 0000202.
Record outPatientVisit()
{
    return { { QStringLiteral("IdNum"), QStringLiteral("O24-0011B") },
        { QStringLiteral("HospNum"), QStringLiteral("0000202") } };
}

} // namespace

Windows::Properties demoHandOver(const QString &name, const SqlConnection &c)
{
    const auto request = [&c] { return Record { { QStringLiteral("Requestnum"), waitingRequest(c) } }; };
    if (name == u"frmOutPatient" || name == u"frmPDAF" || name == u"frmReprint")
        return outPatientVisit();
    if (name == u"frmInPatient") // as the ward inbox hands a ward's request over
        return { { QStringLiteral("NursingRequest"), true },
            { QStringLiteral("IdNum"), QStringLiteral("240011") },
            { QStringLiteral("ItemID"), QStringLiteral("XR-CHEST-PA") } };
    if (name == u"frmReceivableEntry") // a billed admission, as the late-charge search hands it over
        return { { QStringLiteral("Header"),
            QVariantMap { { QStringLiteral("txtAdmNo"), QStringLiteral("240111") },
                { QStringLiteral("txtOPDNo"), QStringLiteral("240111") } } } };
    // The pick behind F5 of the out-patient window, every registration listed, and of the
    // in-patient window, every admission listed.
    if (name == u"frmPatientListOPD" || name == u"frmPatientListOPD in-patients") {
        const std::unique_ptr<RadioSearching::Searcher> s = RadioSearching::make(
            name.endsWith(u"in-patients") ? RadioSearching::Inpatient : RadioSearching::Outpatient);
        if (s)
            return { { QStringLiteral("ListCaption"), s->SearchCaption() },
                { QStringLiteral("CurrentCaption"), s->CurrentCaption() },
                { QStringLiteral("PatientQuery"), s->SearchQuery() } };
    }
    // The pick list of the patient's ledger and the slip duplicate: the in-patients of one surname.
    if (name == u"frmPatientList ledger")
        return { { QStringLiteral("ListOption"), 3 }, { QStringLiteral("SearchField"), 3 },
            { QStringLiteral("SearchString"), QStringLiteral("MENDOZA") },
            { QStringLiteral("ComboBoxEnable"), true } };
    if (name == u"frmSearchRequest") // as the request cancellation opens it
        return { { QStringLiteral("CancelMode"), true },
            { QStringLiteral("FormTitle"), QStringLiteral("Requests for Cancellation") },
            { QStringLiteral("SP"), QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel") } };
    // A request whose short exam name and missing file number leave the window no wider than its
    // films' list asks.
    if (name == u"frmFilmInventory short exam")
        return { { QStringLiteral("Requestnum"), shortExamRequest(c) } };
    if (name == u"frmAssess")
        return { { QStringLiteral("HospitalNumber"), QStringLiteral("0000202") } };
    if (name == u"frmCashPatient")
        return { { QStringLiteral("AssessNum"), QStringLiteral("XR998") } };
    if (name == u"frmClearPatient") // the demo's cleared discharge notice
        return { { QStringLiteral("IdNum"), QStringLiteral("240012") } };
    if (name == u"frmCancellation")
        return { { QStringLiteral("Requestnum"), firstRequestOfSlip(c) },
            { QStringLiteral("chargeslip"), SlipOfSeveral } };
    if (name == u"frmSelectExam")
        return { { QStringLiteral("Requestnum"), firstRequestOfSlip(c) } };
    if (name == u"frmCreditMemo") {
        Record memo = outPatientVisit();
        memo.insert(QStringLiteral("RefNum"), SlipOfSeveral);
        // The slip's date as the request search hands it over, month/day/year.
        const QString stored
            = c.scalar(QStringLiteral(
                           "SELECT MIN(TransDate) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
                   { SlipOfSeveral })
                  .toString();
        memo.insert(
            QStringLiteral("TransDate"), Vb::FormatMDY(QDate::fromString(stored.left(10), Qt::ISODate)));
        return memo;
    }
    if (name == u"frmResultEntry") {
        Record result = request();
        result.insert(QStringLiteral("RevenueID"), QStringLiteral("XR"));
        return result;
    }
    if (name == u"frmResultHistory") {
        Record history = request();
        history.insert(QStringLiteral("HospNum"), QStringLiteral("0000203"));
        return history;
    }
    if (name == u"frmPrevious")
        return { { QStringLiteral("HospNum"), QStringLiteral("0000203") } };
    static const QStringList byRequest { QStringLiteral("frmCalciumScoring"), QStringLiteral("frmBorrow"),
        QStringLiteral("frmFilmsUsedEntry"), QStringLiteral("frmFilmsWasteEntry"),
        QStringLiteral("frmFilmInventory"), QStringLiteral("frmFilmsReleased") };
    if (byRequest.contains(name))
        return request();
    if (name == u"frmDateRange")
        return { { QStringLiteral("ReportCode"), QStringLiteral("auditrofa") } };
    if (name == u"frmDaily")
        return { { QStringLiteral("DailyReportKind"), QStringLiteral("DAILYDISCHARGE") } };
    return {};
}

QStringList demoVariants()
{
    return { QStringLiteral("frmPatientListOPD in-patients"), QStringLiteral("frmFilmInventory short exam"),
        QStringLiteral("frmPatientList ledger") };
}

namespace {

// The shown window as its user first sees it: its lists measure their rows when they are first
// painted, so a window is painted once before it is looked at.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
    // A window that grew with its lists is resized by the platform after its layout asked for it.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

} // namespace

bool open(const QString &name, const Windows::Properties &handOver, QWidget *owner,
    const std::function<void(QWidget *)> &look)
{
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        return call.buttons() == Ui::YesNo || call.buttons() == Ui::YesNoCancel ? int(Ui::No) : int(Ui::OK);
    });
    // A file, colour or font dialog is closed with no choice.
    CommonDialog::setFileResponder(
        [](const CommonDialog::FileRequest &) { return std::optional<QString>(); });
    CommonDialog::setColorResponder([] { return std::optional<QColor>(); });
    CommonDialog::setFontResponder([] { return std::optional<CommonDialog::FontChoice>(); });
    bool seen = false;
    Ui::setModalResponder([&](QDialog *d) {
        // The window itself is made over its owner; what it opens of itself is closed unseen.
        if (!seen && d->parentWidget() == owner) {
            seen = true;
            d->show();
            settle(d);
            look(d);
        }
        return int(QDialog::Rejected);
    });
    // A window that is never modal is shown modeless instead; any other warning goes on.
    const Windows::WarningHandler previous = Windows::setWarningHandler({});
    Windows::setWarningHandler([&previous](const QString &text) {
        if (text.endsWith(QLatin1String("cannot be shown modally")))
            return;
        if (previous)
            previous(text);
        else
            qWarning("%s", qPrintable(text));
    });
    const bool modal = Windows::showModal(name, handOver, owner).shown;
    Windows::setWarningHandler(previous);
    if (!modal && !seen) {
        QPointer<QWidget> modeless = Windows::show(name, handOver, owner);
        if (modeless) {
            settle(modeless);
            seen = true;
            look(modeless);
            delete modeless.data();
        }
    }
    // What shows later (a poll's message, a timer's window) is answered the same way, unseen.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    return seen;
}

namespace {

// A press that closes the window or acts on its record rather than showing a part of it.
bool actsOnRecord(QString caption)
{
    static const QRegularExpression acts(
        QStringLiteral(
            R"(^(close|cancel|exit|quit|ok|yes|no|save|print|delete|remove|post|verify|)"
            R"(release|revoke|log ?off|clear|new|add|edit|update|apply|done|find|search|go|retrieve|refresh|\.\.\.)(\b|$))"),
        QRegularExpression::CaseInsensitiveOption);
    caption.remove(QRegularExpression(QStringLiteral("<[^>]*>|&(?!&)")));
    return acts.match(caption.trimmed()).hasMatch();
}

// What a user presses to open a part of the window: its buttons and its links.
QList<QPointer<QWidget>> pressables(QWidget *window)
{
    QList<QPointer<QWidget>> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        auto *button = qobject_cast<QPushButton *>(w);
        auto *tool = qobject_cast<QToolButton *>(w);
        auto *label = qobject_cast<QLabel *>(w);
        const QString caption
            = button ? button->text() : (tool ? tool->text() : (label ? label->text() : QString()));
        const bool link = label && caption.contains(QLatin1String("<a "));
        // A button with a picture only is known by its name: cmdDelete.
        const QString named = QString(w->objectName()).remove(QRegularExpression(QStringLiteral("^[a-z]+")));
        if (((button && !button->menu()) || (tool && !tool->menu()) || link)
            && !actsOnRecord(caption.isEmpty() ? named : caption))
            found << w;
    }
    return found;
}

// The window's own parts that are hidden, a list's scroll bars aside.
QSet<QWidget *> hiddenParts(QWidget *window)
{
    QSet<QWidget *> hidden;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isWindow() && !w->isVisibleTo(window) && !w->objectName().startsWith(QLatin1String("qt_")))
            hidden.insert(w);
    }
    return hidden;
}

void press(QWidget *w)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        button->click();
        return;
    }
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]*)")re"));
    auto *label = static_cast<QLabel *>(w);
    emit label->linkActivated(href.match(label->text()).captured(1));
}

} // namespace

void eachPanel(QWidget *window, const std::function<void(QWidget *part)> &look)
{
    for (const QPointer<QWidget> &w : pressables(window)) {
        if (!window->isVisible())
            return;
        if (!w || !w->isEnabled() || !w->isVisibleTo(window))
            continue;
        const QSet<QWidget *> hidden = hiddenParts(window);
        press(w);
        settle(window);
        if (!window->isVisible())
            return;
        // A part is a frame or box of controls that shows now, within a part that showed before.
        QList<QWidget *> opened;
        for (QWidget *part : hidden) {
            if (part->isVisibleTo(window) && !hidden.contains(part->parentWidget())
                && !part->findChildren<QWidget *>().isEmpty())
                opened << part;
        }
        for (QWidget *part : std::as_const(opened)) {
            look(part);
            part->hide();
        }
        settle(window);
    }
}

QStringList resultEntryPanels()
{
    return { QStringLiteral("pctDoctors"), QStringLiteral("picSupplies"), QStringLiteral("pctPrevious"),
        QStringLiteral("pctResultVersion"), QStringLiteral("pctReasonEdit"),
        QStringLiteral("pctPreviousResults"), QStringLiteral("pctOptions"), QStringLiteral("fraPrevious"),
        QStringLiteral("pctInterpretations") };
}

} // namespace WindowGallery
