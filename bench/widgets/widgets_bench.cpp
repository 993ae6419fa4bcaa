// Refreshing many bound controls after a notify-all, and building the looks of a knob
// and a fader.
#include "bench/common/offscreenapplication.h"
#include "widgets/fader.h"
#include "widgets/images/imagegenerator.h"
#include "widgets/knob.h"
#include "widgets/onoffbutton.h"
#include "widgets/tests/testmodel.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times one refresh that must reach many bound controls, and separately the cost of drawing or
// generating a single picture. The refresh case sets up a BoundWindow, stores new values with the
// clock paused, and then times only the model's refresh. The look cases use no model: they set a
// value on one parentless control and paint it straight into a pixmap. Each case obtains the
// offscreen application before it creates a pixmap or widget, because Qt needs an application
// object for both.
QPixmap generated(const char* name) { return QPixmap::fromImage(WidgetImages::makeImage(QString::fromLatin1(name))); }

// A window of knobs, faders and buttons, each bound to a parameter of its own.
struct BoundWindow {
    // Control i is bound to address "1/i", and i % 3 picks its type: 200 controls give 67 knobs,
    // 67 faders and 66 buttons. The strips are generated once and shared by all controls of a
    // type.
    explicit BoundWindow(int controls)
    {
        const QPixmap knobStrip = generated("terla_knob1states.png");
        const QPixmap thumb = generated("terla_SliderKnob.png");
        const QPixmap mute = generated("terla_MuteBtn.png");
        for (int i = 0; i < controls; ++i) {
            model->define(1, i, {0, 127, 64, -1});
            const QString address = QStringLiteral("1/%1").arg(i);
            if (i % 3 == 0) {
                auto* knob = new CDial(&window, "knob");
                knob->setCombinedImage(knobStrip);
                knob->setnSubImages(29);
                knob->setNamedAddress(address);
            } else if (i % 3 == 1) {
                auto* fader = new CFader(&window, "fader");
                fader->setThumbImage(thumb);
                fader->resize(20, 132);
                fader->setNamedAddress(address);
            } else {
                auto* button = new COnOffButton(&window, "mute");
                button->setCombinedImage(mute);
                button->setnSubImages(6);
                button->setNamedAddress(address);
            }
        }
        model->MAPI_applyLayer(&window, 0);
    }
    QApplication& app = offscreenApplication(); // before any widget
    // Members are destroyed in reverse order, so the window and its child controls go before this
    // reference to the model is dropped.
    ApiPtr<TestModel> model{new TestModel};
    QWidget window;
};

void BM_RefreshAfterNotifyAll(benchmark::State& state)
{
    const int controls = static_cast<int>(state.range(0));
    BoundWindow bound(controls);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Every stored value differs from the one of the round before, so no control can skip the
        // refresh as unchanged. In round 1, control 0 gets 1 and control 127 gets 0.
        for (int i = 0; i < controls; ++i)
            bound.model->store(1, i, 0, (i + round) % 128);
        state.ResumeTiming();
        bound.model->refreshAllObservers();
    }
    auto* first = bound.window.findChild<CDial*>();
    // The knob made first is bound to parameter 0, whose last stored value is (0 + round) % 128.
    if (!first || first->value() != round % 128)
        state.SkipWithError("the refresh did not reach the controls");
    state.SetItemsProcessed(state.iterations() * controls);
}
BENCHMARK(BM_RefreshAfterNotifyAll)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_KnobLook(benchmark::State& state)
{
    offscreenApplication();
    CDial knob(nullptr, "knob");
    knob.setCombinedImage(generated("terla_knob1states.png"));
    knob.setnSubImages(29);
    knob.setRange(0, 127);
    knob.resize(26, 26);
    QPixmap look(26, 26);
    int value = 0;
    for (auto _ : state) {
        knob.setValue(++value % 128);
        look.fill(Qt::transparent);
        // The painter ends with each pass; a pixmap cannot be filled while a painter is still
        // active on it.
        QPainter painter(&look);
        knob.repaintScreenPrimitive(painter);
    }
}
BENCHMARK(BM_KnobLook)->Unit(benchmark::kMicrosecond);

void BM_FaderLook(benchmark::State& state)
{
    offscreenApplication();
    CFader fader(nullptr, "fader");
    fader.setThumbImage(generated("terla_SliderKnob.png"));
    fader.resize(20, 132);
    QPixmap look(20, 132);
    int value = 0;
    for (auto _ : state) {
        // Passes 1 to 1023, then 0, so consecutive passes never ask for the same value.
        fader.setValue(++value % 1024);
        look.fill(Qt::black);
        QPainter painter(&look);
        fader.repaintScreenPrimitive(painter);
    }
}
BENCHMARK(BM_FaderLook)->Unit(benchmark::kMicrosecond);

void BM_GenerateKnobStrip(benchmark::State& state)
{
    offscreenApplication();
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetImages::makeImage(QStringLiteral("terla_knob1states.png")));
}
BENCHMARK(BM_GenerateKnobStrip)->Unit(benchmark::kMillisecond);

} // namespace
