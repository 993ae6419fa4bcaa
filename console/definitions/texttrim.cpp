/*
 * Steps back over trailing white space, then cuts once; an all-blank text becomes empty.
 */
#include "console/definitions/texttrim.h"

void TrimTrailingBlanks(QString& text)
{
    int end = int(text.size());
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
}
