#pragma once
// Reading port labels: the number, ';' and the name.
#include <QString>
#include <QStringList>

namespace PortLabel {

inline QString make(int number, const QString& name)
{
    return QStringLiteral("%1%2%3").arg(number).arg(QLatin1Char(';')).arg(name);
}

// Empty pieces are dropped, so a name that holds ';' keeps only what comes before it.
inline QStringList pieces(const QString& label)
{
    return label.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

inline QString name(const QString& label)
{
    const QStringList parts = pieces(label);
    return parts.size() > 1 ? parts.at(1) : QString();
}

// 0 for a label without a number.
inline int number(const QString& label)
{
    const QStringList parts = pieces(label);
    return parts.isEmpty() ? 0 : parts.at(0).toInt();
}

} // namespace PortLabel
