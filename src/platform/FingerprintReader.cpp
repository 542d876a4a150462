/*
 * Turns tagged byte strings into features, templates and match results, and makes such samples
 * from an identity text without any hardware. Samples leave the simulated reader through
 * SampleAcquired; an enrolment connected to that signal collects the good ones while it runs and
 * hands the full set to enrol(), whose template matches() can compare with later features. The
 * static functions share no state, only the byte layout: a sample is its tag, one quality byte and
 * 64 ridge bytes, a template its tag and 64 averaged bytes.
 */
#include "FingerprintReader.h"

#include "KeyboardOnClick.h"
#include "Settings.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const QByteArray SampleTag = QByteArrayLiteral("FPS1");
const QByteArray TemplateTag = QByteArrayLiteral("FPT1");
constexpr int Ridges = 64;
constexpr int NoiseSpan = 7; // a touch moves each ridge value by at most +-3
constexpr int MatchThreshold = 12; // mean difference per ridge value; other fingers differ by ~85

// SHA-256 gives 32 bytes a block, so 64 bytes take blocks 0 and 1. The same seed gives the same
// bytes, which keeps a finger's ridges equal from touch to touch.
QByteArray stream(const QByteArray &seed, int length)
{
    QByteArray out;
    for (int block = 0; out.size() < length; ++block)
        out += QCryptographicHash::hash(seed + QByteArray::number(block), QCryptographicHash::Sha256);
    return out.left(length);
}

// Both arrays must hold at least 64 bytes, which matches() checks first. The division drops the
// remainder, so a total of 831 still yields 12.
int meanDifference(const QByteArray &a, const QByteArray &b)
{
    int total = 0;
    for (int i = 0; i < Ridges; ++i)
        total += std::abs(int(quint8(a.at(i))) - int(quint8(b.at(i))));
    return total / Ridges;
}

} // namespace

std::unique_ptr<FingerprintReader> FingerprintReader::open()
{
    const QString kind = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"),
        QStringLiteral("FINGERPRINT"), QStringLiteral("Reader"), QStringLiteral("simulated"));
    if (kind.compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
        return std::make_unique<SimulatedFingerprintReader>();
    return nullptr;
}

int FingerprintReader::quality(const QByteArray &sample)
{
    // Only the tag and the presence of the quality byte are checked here, not the full length;
    // take() asks features() for that first.
    return sample.startsWith(SampleTag) && sample.size() > SampleTag.size() ? int(sample.at(SampleTag.size()))
                                                                            : int(NoQualityInfo);
}

QByteArray FingerprintReader::features(const QByteArray &sample)
{
    if (!sample.startsWith(SampleTag) || sample.size() != SampleTag.size() + 1 + Ridges)
        return {};
    return sample.right(Ridges);
}

QImage FingerprintReader::picture(const QByteArray &sample, QSize size)
{
    QImage image(8, 8, QImage::Format_Grayscale8);
    const QByteArray f = features(sample);
    for (int i = 0; i < Ridges && !f.isEmpty(); ++i)
        image.setPixel(i % 8, i / 8, qRgb(quint8(f.at(i)), quint8(f.at(i)), quint8(f.at(i))));
    return image.scaled(size.isValid() ? size : QSize(64, 64));
}

QByteArray FingerprintReader::enrol(const QList<QByteArray> &samples)
{
    if (samples.size() != FingerprintEnrolment::SamplesNeeded)
        return {};
    QList<int> sums(Ridges, 0);
    for (const QByteArray &s : samples) {
        const QByteArray f = features(s);
        if (f.isEmpty())
            return {};
        for (int i = 0; i < Ridges; ++i)
            sums[i] += quint8(f.at(i));
    }
    QByteArray templ = TemplateTag;
    // Averaging evens out the noise of single touches: 100, 101, 103 and 99 sum to 403 and are
    // stored as 100.
    for (int sum : sums)
        templ.append(char(sum / int(samples.size())));
    return templ;
}

QString FingerprintReader::instanceId(const QByteArray &templ)
{
    return QString::fromLatin1(QCryptographicHash::hash(templ, QCryptographicHash::Sha1).toHex().left(8))
        .toUpper();
}

bool FingerprintReader::matches(const QByteArray &templ, const QByteArray &features)
{
    if (!templ.startsWith(TemplateTag) || templ.size() != TemplateTag.size() + Ridges
        || features.size() != Ridges)
        return false;
    return meanDifference(templ.mid(TemplateTag.size()), features) <= MatchThreshold;
}

QByteArray SimulatedFingerprintReader::sample(const QString &identity, int touch, int quality)
{
    const QByteArray finger = stream(identity.toUtf8(), Ridges);
    const QByteArray noise = stream(identity.toUtf8() + '#' + QByteArray::number(touch), Ridges);
    QByteArray out = SampleTag;
    out.append(char(quality));
    for (int i = 0; i < Ridges; ++i) {
        // A noise byte of 20 adds 20 % 7 - 3 = 3. A ridge of 254 would then be 257 and is held at
        // 255; cut to a byte it would become 1 and look like another finger.
        const int value = int(quint8(finger.at(i))) + int(quint8(noise.at(i))) % NoiseSpan - NoiseSpan / 2;
        out.append(char(std::clamp(value, 0, 255)));
    }
    return out;
}

void SimulatedFingerprintReader::touch(const QString &identity, int touchNumber, int quality)
{
    emit SampleAcquired(sample(identity, touchNumber, quality));
}

QWidget *SimulatedFingerprintReader::showPanel(QWidget *owner)
{
    auto *panel = new QDialog(owner, Qt::Tool);
    panel->setObjectName(QStringLiteral("frmSimulatedReader"));
    panel->setWindowTitle(QStringLiteral("Fingerprint reader (simulated)"));
    // Closing deletes the panel, so the returned pointer must not be used after that.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    auto *finger = new QLineEdit(panel);
    finger->setObjectName(QStringLiteral("txtSimulatedFinger"));
    finger->setPlaceholderText(QStringLiteral("e.g. RAD01/RI"));
    KeyboardOnClick::install(finger);
    auto *press = new QPushButton(QStringLiteral("&Touch"), panel);
    press->setObjectName(QStringLiteral("cmdTouch"));
    // The count belongs to the reader, so a reopened panel goes on with new touch numbers and
    // therefore new noise.
    connect(
        press, &QPushButton::clicked, this, [this, finger] { touch(finger->text().trimmed(), ++m_touches); });
    connect(this, &QObject::destroyed, panel, &QWidget::close);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Finger"), finger);
    form->addRow(press);
    panel->show();
    return panel;
}

FingerprintEnrolment::FingerprintEnrolment(FingerprintReader *reader, QObject *parent)
    : QObject(parent)
{
    // A null reader, as open() may return, is accepted; the enrolment then receives no samples.
    if (reader)
        connect(reader, &FingerprintReader::SampleAcquired, this, &FingerprintEnrolment::take);
}

void FingerprintEnrolment::Start()
{
    m_good.clear();
    m_running = true;
}

void FingerprintEnrolment::Stop()
{
    m_good.clear();
    m_running = false;
}

void FingerprintEnrolment::take(const QByteArray &sample)
{
    if (!m_running)
        return;
    emit SampleReady(sample);
    // A malformed sample counts as NoQualityInfo whatever its quality byte says, so it cannot
    // enter the set and make enrol() return an empty template.
    const int q = FingerprintReader::features(sample).isEmpty() ? FingerprintReader::NoQualityInfo
                                                                : FingerprintReader::quality(sample);
    if (q == FingerprintReader::Good)
        m_good.append(sample);
    emit SampleQuality(q);
    if (m_good.size() == SamplesNeeded) {
        // The enrolment is stopped and its list emptied before Done goes out, so a slot may call
        // Start() at once without losing the new run.
        m_running = false;
        emit Done(FingerprintReader::enrol(std::exchange(m_good, {})));
    }
}
