#pragma once

#include <cups/cups.h>

#include <QByteArray>
#include <QString>

// Points this program's print service at the given socket (a service of the test's own, or none
// at all), as the workstation's setting would.
namespace PrintService {

inline void pointAt(const QString &socket)
{
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());
}

} // namespace PrintService
