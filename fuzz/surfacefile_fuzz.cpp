// A surface definition file may be edited by hand. Every reader runs on the input, and
// what was read is then walked the way the surface manager walks it: window routes and
// their steps, and display messages at every segment. Nothing may crash or hang.
#include "console/definitions/inificache.h"
#include "console/surface/lcddisplay.h"
#include "console/surface/surfacereader.h"
#include "console/surface/windowroute.h"
#include "utilities/dialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString ScratchFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("surface.tpr"));
}

void Walk(const SURFACE_DEFINITION& d)
{
    Route route = d.initialRoute;
    for (int i = 0; i < 32; ++i) {
        WindowIndexOfRoute(d.trees, route);
        RouteChildCount(d.trees, route);
        Route next;
        if (!SteppedRoute(d.trees, route, i % 3 ? +1 : -1, i % 2 != 0, &next))
            break;
        route = next;
    }
    for (const KEY_ON_JUMP_INFO& jump : d.jumps)
        WindowIndexOfRoute(d.trees, jump.route);
    CLcdDisplay lcd;
    lcd.Setup(d.segments, 0x7D, 0x2C);
    for (int s = -1; s <= lcd.SegmentCount(); ++s) {
        lcd.MakeLcdMsg(s, s & 1, true, "segment", 7);
        lcd.MakeLcdTextMsg(s, 0, QByteArray("a text longer than one field"), 1);
        lcd.MakeLcdPartMsg(s, 1, "ABCDEF", 6);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const NS_Utilities::DialogHandler silent =
        NS_Utilities::setDialogHandler([](const NS_Utilities::DialogRequest& r) { return NS_Utilities::defaultDialogAnswer(r); });
    const QString path = ScratchFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ForgetCachedFile(path);
    SURFACE_DEFINITION d;
    CSurfaceReport report;
    CSurfaceReader reader(d, report);
    reader.ReadAll(path);
    reader.LoadPartsIni(path);
    Walk(d);
    return 0;
}
