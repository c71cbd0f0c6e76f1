#pragma once
// The data-access layer's failure: either kind carries the text the user is shown.
#include <QByteArray>
#include <QString>
#include <exception>

class DbError : public std::exception {
public:
    // Ole: the database or its client refused the work. Ado: the layer itself refused it
    // (no connection, an unknown field or parameter, a row that cannot be found for posting).
    enum Kind { Ole, Ado };

    // parameter: the number (from 1) of the bound value that the database refused to read, or 0.
    DbError(Kind kind, const QString &message, int parameter = 0)
        : m_kind(kind), m_message(message), m_utf8(message.toUtf8()), m_parameter(parameter)
    {
    }

    Kind kind() const { return m_kind; }
    int parameter() const { return m_parameter; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
    int m_parameter;
};
