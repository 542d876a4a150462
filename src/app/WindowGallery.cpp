#include "WindowGallery.h"

#include "SqlConnection.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryFile>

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

Windows::Properties demoHandOver(const QString &name, const SqlConnection &c)
{
    if (name == u"frmOutPatient")
        return { { QStringLiteral("IdNum"), QStringLiteral("O24-0011B") },
            { QStringLiteral("HospNum"), QStringLiteral("0000202") } };
    if (name == u"frmClearPatient") // the demo's cleared discharge notice
        return { { QStringLiteral("IdNum"), QStringLiteral("240012") } };
    if (name == u"frmCancellation") {
        // The first request of the demo's slip of several lines.
        const QString slip = QStringLiteral("DC0001X");
        return { { QStringLiteral("Requestnum"),
                     c.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                             "WHERE RefNum = ?"),
                          { slip })
                         .toString() },
            { QStringLiteral("chargeslip"), slip } };
    }
    if (name == u"frmResultEntry") {
        // A request of the demo day that waits for its result.
        return { { QStringLiteral("Requestnum"),
                     c.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                             "WHERE RevenueID = 'XR' AND Status = 'X'"))
                         .toString() },
            { QStringLiteral("RevenueID"), QStringLiteral("XR") } };
    }
    return {};
}

namespace {

// The shown window as its user first sees it: its lists measure their rows when they are first
// painted, so a window is painted once before it is looked at.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

} // namespace

bool open(const QString &name, const Windows::Properties &handOver, QWidget *owner,
    const std::function<void(QWidget *)> &look)
{
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        return call.buttons() == Ui::YesNo || call.buttons() == Ui::YesNoCancel ? int(Ui::No) : int(Ui::OK);
    });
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

QStringList resultEntryPanels()
{
    return { QStringLiteral("pctDoctors"), QStringLiteral("picSupplies"), QStringLiteral("pctPrevious"),
        QStringLiteral("pctResultVersion"), QStringLiteral("pctReasonEdit"),
        QStringLiteral("pctPreviousResults"), QStringLiteral("pctOptions"), QStringLiteral("fraPrevious"),
        QStringLiteral("pctInterpretations") };
}

} // namespace WindowGallery
