// terla-host from its start to its page being shown (offscreen, loopback ports): the time
// the program prints for itself, and the whole run up to its end.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Upper bound for one launch. waitForFinished returns false once it passes, so a program that
// hangs ends the benchmark with an error.
constexpr int RunLimitMs = 60000;

// The milliseconds terla-host printed, or -1.
double pageShownMs(QProcess& process)
{
    // Reads whatever the program wrote to standard output, so this is called after the process has
    // finished, when the line is complete.
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("page shown after (\\d+) ms")).match(out);
    // The pattern takes digits only, so a real time is zero or more and -1 stays free to mean "no
    // such line".
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

void BM_StartToPageShown(benchmark::State& state)
{
    // One temporary home serves every iteration: runs after the first find the settings and data
    // that earlier ones left there, and the user's own stay untouched.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("TERLA_MIDI_DRIVER"), QStringLiteral("loopback"));
    double total = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TERLA_HOST_PROGRAM),
                      {QStringLiteral("--startup-time"), QStringLiteral("--screenshot"),
                       home.filePath(QStringLiteral("window.png")), home.filePath(QStringLiteral("p.terlaproject"))});
        // The wait also returns false when the program could not be started. The exit code is
        // looked at only after a completed wait.
        if (!process.waitForFinished(RunLimitMs) || process.exitCode() != 0) {
            state.SkipWithError("terla-host did not run to its end");
            return;
        }
        const double shown = pageShownMs(process);
        if (shown < 0) {
            state.SkipWithError("terla-host printed no start-up time");
            return;
        }
        total += shown;
    }
    // A mean over the runs: five launches of 400 ms sum to 2000, and 2000 / 5 reports 400.
    state.counters["page_shown_ms"] = benchmark::Counter(total / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_StartToPageShown)->Unit(benchmark::kMillisecond)->Iterations(5);
