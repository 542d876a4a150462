#pragma once

#include <QString>
#include <exception>

// An error raised by the database layer, a conversion or a component. Its description is the
// text the windows put into their failure messages.
class RadError : public std::exception
{
public:
    explicit RadError(QString description, QString source = {})
        : m_description(std::move(description))
        , m_source(std::move(source))
        , m_what(m_description.toUtf8())
    {
    }

    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// A database statement failed.
class DbError : public RadError
{
public:
    using RadError::RadError;
};

// A value could not be converted (the original runtime's "Type mismatch").
class ConversionError : public RadError
{
public:
    explicit ConversionError(const QString &value = {})
        : RadError(QStringLiteral("Type mismatch"), value)
    {
    }
};
