/*
 * Finds a name's last three characters in a table whose row number is the kind: "X.LD5" gives 2.
 * The dot is not checked.
 */
#include "console/documents/documentkind.h"

#include <QStringList>

int DocumentKindFromExtension(const QString& name)
{
    static const QStringList kKinds[] = {{"td2"}, {"tv4"}, {"td6", "ld1", "ld5"}, {"td7", "ld2", "ld4"}, {"td9", "lk3"},
                                         {"sd7", "ld6"}};
    const QString extension = name.right(3).toLower();
    for (int kind = 0; kind < int(std::size(kKinds)); ++kind) {
        if (kKinds[kind].contains(extension))
            return kind;
    }
    return -1;
}
