#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <memory>

class QWidget;

// A fingerprint reader and the operations on what it reads: a sample becomes features, four
// good samples of one finger become an enrolled template, and a template is compared with the
// features of a new sample. The reader is chosen in the settings ("KORVANRADIOLOGY",
// "FINGERPRINT", "Reader"): "simulated" (the default) or "none". No vendor reader is supported
// on this platform; the simulated one serves tests and the demonstration.
class FingerprintReader : public QObject
{
    Q_OBJECT
public:
    // Sample quality codes, as the enrolment reports them.
    enum Quality {
        Good = 0,
        NoQualityInfo,
        TooLight,
        TooDark,
        TooNoisy,
        LowContrast,
        NotEnoughFeatures,
        NoCentralRegion
    };

    // The reader the settings choose; null when none is attached.
    static std::unique_ptr<FingerprintReader> open();

    // The quality a sample was taken with.
    static int quality(const QByteArray &sample);
    // The features of a sample; empty when the sample is not one.
    static QByteArray features(const QByteArray &sample);
    // A picture of the sample, scaled to `size`.
    static QImage picture(const QByteArray &sample, QSize size);
    // The template of four good samples of one finger; empty unless there are four.
    static QByteArray enrol(const QList<QByteArray> &samples);
    // A short name of a template, for display.
    static QString instanceId(const QByteArray &templ);
    // True when the features come from the finger the template was made of.
    static bool matches(const QByteArray &templ, const QByteArray &features);

signals:
    void SampleAcquired(const QByteArray &sample);
};

// A reader that produces samples on request: each finger has an identity, and every touch of it
// gives that finger's ridge values plus a little noise of its own, so that samples of one finger
// match and samples of different fingers do not.
class SimulatedFingerprintReader : public FingerprintReader
{
    Q_OBJECT
public:
    // A sample of the finger `identity`; `touch` numbers the touch (its noise).
    static QByteArray sample(const QString &identity, int touch, int quality = Good);
    // Puts the finger on the reader: the sample arrives as SampleAcquired.
    void touch(const QString &identity, int touch, int quality = Good);
    // A small window beside `owner` in which a person names a finger and touches the reader
    // with it; it closes with the owner. Returns the panel, for the owner to place it.
    QWidget *showPanel(QWidget *owner);

private:
    int m_touches = 0;
};

// One enrolment: takes samples until four good ones make a template. Reports each step as the
// enrolment window shows it.
class FingerprintEnrolment : public QObject
{
    Q_OBJECT
public:
    static constexpr int SamplesNeeded = 4;

    explicit FingerprintEnrolment(FingerprintReader *reader, QObject *parent = nullptr);
    void Start();
    void Stop();
    bool running() const { return m_running; }

signals:
    void SampleReady(const QByteArray &sample);
    void SampleQuality(int quality);
    void Done(const QByteArray &templ);

private:
    void take(const QByteArray &sample);

    QList<QByteArray> m_good;
    bool m_running = false;
};
