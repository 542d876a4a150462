/*
 * Loads and saves the monitoring list's choices through Settings, as one text per key. read()
 * fills a fresh object and turns missing or unusable text into defaults; write() stores the whole
 * object in the same encodings, so a change to a key or an encoding belongs in both. The shown
 * columns have an application and section of their own and can also be read or written alone.
 */
#include "MonitoringPreferences.h"

#include "Settings.h"
#include "Vb.h"

const QString MonitoringPreferences::App = QStringLiteral("KORVANRADIOLOGY");
const QString MonitoringPreferences::Section = QStringLiteral("FRMSTATUSPATIENTLIST");
const QString MonitoringPreferences::ColumnsApp = QStringLiteral("RADIOLOGY");
const QString MonitoringPreferences::ColumnsSection = QStringLiteral("RADIOLOGYMONITORINGCOLUMNS");

namespace {
// The words themselves are stored and compared exactly, so any other text, "1" included, reads as
// unticked.
const QString Checked = QStringLiteral("vbChecked");
const QString Unchecked = QStringLiteral("vbUnchecked");

QString readKey(const QString &key, const QString &fallback = {})
{
    return Settings::GetSetting(MonitoringPreferences::App, MonitoringPreferences::Section, key, fallback);
}

void writeKey(const QString &key, const QString &value)
{
    Settings::SaveSetting(MonitoringPreferences::App, MonitoringPreferences::Section, key, value);
}

// A switch stored as "1"/"0" or "True"/"False"; anything else reads as the fallback.
bool flag(const QString &key)
{
    return Vb::toBool(readKey(key, QStringLiteral("0")), false);
}

// A colour number stored as decimal text; anything that is not one reads as the default.
qint32 colour(const QString &key)
{
    // The text must be a whole number from 0 to 16777215 (0xFFFFFF): "255" is taken, while "-1",
    // "16777216" and "red" give DefaultColour. Parsing into the wider type lets the range be
    // checked before narrowing to qint32.
    bool ok = false;
    const qlonglong v
        = readKey(key, QString::number(MonitoringPreferences::DefaultColour)).trimmed().toLongLong(&ok);
    return ok && v >= 0 && v <= 0xFFFFFF ? qint32(v) : MonitoringPreferences::DefaultColour;
}

QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// A key's position is its column's index: readColumns() and writeColumns() walk both up to
// OptionalCount. A new column needs its key at the same place, and reordering this list alone
// would attach stored choices to other columns.
const QStringList &MonitoringPreferences::columnKeys()
{
    // The order of MonitoringModel::Optional. "chkVerfiedBy" is the stored key's own spelling.
    static const QStringList keys { QStringLiteral("chkTransdate"), QStringLiteral("chkHospNum"),
        QStringLiteral("chkRegNum"), QStringLiteral("chkPatient"), QStringLiteral("chkProcedure"),
        QStringLiteral("chkRoomID"), QStringLiteral("chkAge"), QStringLiteral("chkSex"),
        QStringLiteral("chkRequest"), QStringLiteral("chkSection"), QStringLiteral("chkRadtech"),
        QStringLiteral("chkVerfiedBy"), QStringLiteral("chkTimeVerified") };
    return keys;
}

MonitoringModel::ShownColumns MonitoringPreferences::readColumns()
{
    // Anything but a stored "0" shows the column, in line with the constructor's default.
    MonitoringModel::ShownColumns shown {};
    for (int i = 0; i < MonitoringModel::OptionalCount; ++i)
        shown[i] = Settings::GetSetting(ColumnsApp, ColumnsSection, columnKeys().at(i)) != QLatin1String("0");
    return shown;
}

void MonitoringPreferences::writeColumns() const
{
    for (int i = 0; i < MonitoringModel::OptionalCount; ++i)
        Settings::SaveSetting(ColumnsApp, ColumnsSection, columnKeys().at(i), bit(columns[i]));
}

MonitoringPreferences MonitoringPreferences::read()
{
    MonitoringPreferences p;
    p.showHospNum = readKey(QStringLiteral("SEARCHBYHOSPNUM3")) == Checked;
    p.showResident = readKey(QStringLiteral("SEARCHBYRESIDENT3")) == Checked;
    p.showAccession = readKey(QStringLiteral("SEARCHBYACCESSION3")) == Checked;
    // A control character stands for a missing key, so that a stored "C" can be told from the
    // default "C".
    const QString missing = QStringLiteral("\u0001");
    const QString selectAll = readKey(QStringLiteral("SELECTALL"), missing);
    p.selectAllStored = selectAll != missing;
    p.selectAll = p.selectAllStored ? selectAll : QStringLiteral("C");
    // An order option that does not exist reads as the default.
    const QString field = readKey(QStringLiteral("ORDERFIELDS"), QStringLiteral("1")).trimmed();
    p.orderField = field == QLatin1String("0") ? 0 : 1;
    // The stored digit is inverted: "0" is ascending, while "1", other text or a missing key is
    // descending. write() mirrors this.
    p.ascending = readKey(QStringLiteral("ORDERBY"), QStringLiteral("1")) == QLatin1String("0");
    p.emailColouring = flag(QStringLiteral("EnableEmailColorCoding"));
    p.emailColour = colour(QStringLiteral("EmaiColorCoding"));
    p.imageColouring = flag(QStringLiteral("EnableWithImageColorCoding"));
    p.imageColour = colour(QStringLiteral("WithImageColorCoding"));
    p.autoLoad = flag(QStringLiteral("AutoLoadList"));
    p.columns = readColumns();
    return p;
}

void MonitoringPreferences::write() const
{
    writeKey(QStringLiteral("SEARCHBYHOSPNUM3"), showHospNum ? Checked : Unchecked);
    writeKey(QStringLiteral("SEARCHBYRESIDENT3"), showResident ? Checked : Unchecked);
    writeKey(QStringLiteral("SEARCHBYACCESSION3"), showAccession ? Checked : Unchecked);
    // Written even when none was stored before, so the next read() reports selectAllStored as
    // true.
    writeKey(QStringLiteral("SELECTALL"), selectAll);
    writeKey(QStringLiteral("ORDERFIELDS"), QString::number(orderField));
    writeKey(QStringLiteral("ORDERBY"), ascending ? QStringLiteral("0") : QStringLiteral("1"));
    writeColumns();
    writeKey(QStringLiteral("EnableEmailColorCoding"), bit(emailColouring));
    writeKey(QStringLiteral("EmaiColorCoding"), QString::number(emailColour));
    writeKey(QStringLiteral("EnableWithImageColorCoding"), bit(imageColouring));
    writeKey(QStringLiteral("WithImageColorCoding"), QString::number(imageColour));
    writeKey(QStringLiteral("AutoLoadList"), bit(autoLoad));
}
