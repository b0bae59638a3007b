#pragma once

#include <QString>
#include <exception>

namespace veltaro {

// Base of every refusal or failure the user may read: it carries the Spanish sentence.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A data rule refused an operation; the message goes to the help bar and the operation is
// cancelled, leaving the row as it was.
class Refusal : public Error
{
public:
    using Error::Error;
};

// A typed value that the field cannot hold ("abc" for a number, a date that does not exist).
class InvalidValue : public Refusal
{
public:
    using Refusal::Refusal;
};

// A silent cancel: the operation stops without any message.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operación cancelada"; }
};

// The database refused or failed a statement. The message is already in Spanish; the engine's
// own text is kept apart for logs and error reports.
class DatabaseError : public Error
{
public:
    DatabaseError(QString message, QString detail = {})
        : Error(std::move(message)), m_detail(std::move(detail)) {}
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

// A figure of the plan became too large to hold (its count of ten-thousandths passed 2⁶³):
// the calculation stops with this message rather than show wrapped numbers.
class AmountOverflow : public Error
{
public:
    AmountOverflow()
        : Error(QStringLiteral("Las cifras del plan son demasiado grandes para calcularlas (alguna pasa de "
                               "900 billones). Revise los importes y las unidades introducidos."))
    {
    }
};

// Reading or writing the plan file failed.
class FileError : public Error
{
public:
    using Error::Error;
};

} // namespace veltaro
