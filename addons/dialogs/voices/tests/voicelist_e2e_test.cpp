// The part voice list through terla-host's parts in this process, on the loopback driver
// with terla-host's simulated rack behind "Loopback 1": a click on a strip's voice name
// opens the part's voice list, each voice the user moves to reaches the rack as the part's
// program (with the bank select when the bank changes), Cancel sends the starting voice
// back and OK keeps the new one.
#include "host/tests/rackendtoend.h"
#include "memapi/imemapi.h"
#include "utilities/dialogscript.h"
#include "utilities/iterlavoicedata.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint8_t MixPart = 0x37;
constexpr uint8_t BankMSB = 0x00, BankLSB = 0x01, Program = 0x02;
constexpr uint8_t PresetMSB = 0x3F;
// Strip 4 plays part 4, instance 3.
constexpr int Part = 3;
// The voice memory's categories of the first two banks.
constexpr short NormalPreset1 = 3, NormalPreset2 = 4;
// Two voices before the end of Normal Preset 1 (3F 00): moving down three crosses into
// Normal Preset 2 (3F 01).
constexpr uint8_t StartProgram = 126;

QByteArray partChange(uint8_t parameter, uint8_t value)
{
    return parameterChange(MixPart, Part, parameter, value);
}

// A click straight on the label, wherever the mixer's window shows it.
void click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class VoiceListEndToEnd : public RackEndToEnd {
protected:
    // Starts terla-host and waits for strip 4 of the mixer; false when it did not show.
    bool startProgram()
    {
        return RackEndToEnd::startProgram([&] { return findStrip(); });
    }

    // Strip 4's voice name and the memory API behind the strip. The voice names sit on the
    // mixer view in staggered rows, each above its strip: the one nearest strip 4's left edge.
    bool findStrip()
    {
        if (QWidget* pan = shownControl<QWidget>("ChPan", Part)) {
            for (QWidget* strip = pan; strip->parentWidget(); strip = strip->parentWidget()) {
                QWidget* view = strip->parentWidget();
                QLabel* nearest = nullptr;
                for (QLabel* name : view->findChildren<QLabel*>(QStringLiteral("ChVoiceName"), Qt::FindDirectChildrenOnly)) {
                    if (!nearest || std::abs(name->x() - strip->x()) < std::abs(nearest->x() - strip->x()))
                        nearest = name;
                }
                if (nearest) {
                    m_voiceName = nearest;
                    m_api = dynamic_cast<TMemProxy*>(pan)->memAPI();
                    return true;
                }
            }
        }
        return false;
    }

    // The system-exclusive messages the editor sent to the rack since the last call, once
    // the rack's part 4 plays that program.
    QList<QByteArray> sentOnceProgram(uint8_t program)
    {
        return sentOnceDone([&] { return rack().editByte(MixPart, Part, Program) == program; });
    }

    // The part's voice as the strip names it for a program.
    QString partVoiceName(int program)
    {
        QString text;
        m_api->MAPI_valueText(Part, 6, &text, nullptr, program, 0, MixPart, Program);
        return text;
    }

    // Puts part 4 on the starting voice, opens its voice list with a click on the strip's
    // voice name, moves down three voices, then closes the list with `close`.
    void browseThreeVoicesThenPress(const char* close)
    {
        // Names of their own for the starting voice and the one OK keeps.
        auto* voices = dynamic_cast<ITerlaVoiceData*>(m_api->MAPI_qself());
        ASSERT_NE(voices, nullptr);
        voices->setVoiceName(NormalPreset1, StartProgram, QStringLiteral("Start Pad"));
        voices->setVoiceName(NormalPreset2, 1, QStringLiteral("Chosen Key"));
        ASSERT_EQ(m_api->MAPI_setValue(MixPart, Program, Part, StartProgram, 0, 1), S_OK);
        sentOnceProgram(StartProgram);
        ASSERT_TRUE(waitFor([&] { return m_voiceName->text() == partVoiceName(StartProgram); }));
        m_startName = m_voiceName->text();
        EXPECT_TRUE(m_startName.contains("Start Pad")) << m_startName.toStdString();

        NS_Utilities::DialogScript script([&](const NS_Utilities::DialogRequest& request) {
            NS_Utilities::DialogAnswer answer;
            // The add-on's own class, from the library the shell loaded.
            QDialog* list = request.dialog;
            if (request.kind != NS_Utilities::DialogKind::ModalRun || !list || !list->inherits("VoiceList"))
                return answer;
            list->show();
            auto* voices = list->findChild<QListWidget*>(QStringLiteral("VoiceListBox"));
            EXPECT_TRUE(voices && voices->currentItem());
            if (!voices || !voices->currentItem())
                return answer;
            EXPECT_EQ(voices->currentItem()->text().left(5), "PRE1-") << "the part's bank";
            for (const uint8_t program : {uint8_t(127), uint8_t(0), uint8_t(1)}) {
                QTest::keyClick(voices, Qt::Key_Down);
                m_browsed.push_back(sentOnceProgram(program));
            }
            QTest::mouseClick(list->findChild<QPushButton*>(QString::fromLatin1(close)), Qt::LeftButton);
            answer.result = list->result();
            m_closed = sentOnceProgram(answer.result == QDialog::Accepted ? 1 : StartProgram);
            return answer;
        });
        click(m_voiceName);
        ASSERT_EQ(script.requestCount(), 1u) << "one voice list was run";
    }

    QLabel* m_voiceName = nullptr;
    IMemAPI* m_api = nullptr;
    QString m_startName;
    std::vector<QList<QByteArray>> m_browsed;
    QList<QByteArray> m_closed;
};

TEST_F(VoiceListEndToEnd, EachVoiceMovedToReachesTheRackWithTheBankWhenItChanges)
{
    ASSERT_TRUE(startProgram());
    browseThreeVoicesThenPress("CancelButton");
    ASSERT_EQ(m_browsed.size(), 3u);
    EXPECT_EQ(m_browsed[0], QList<QByteArray> {partChange(Program, 127)}) << "same bank: the program only";
    EXPECT_EQ(m_browsed[1], (QList<QByteArray> {partChange(BankMSB, PresetMSB), partChange(BankLSB, 1),
                                                partChange(Program, 0)}))
        << "into Normal Preset 2";
    EXPECT_EQ(m_browsed[2], QList<QByteArray> {partChange(Program, 1)});

    // Cancel: the starting voice with its bank goes back, and the strip names it. The
    // companion then puts back the voice parameters it kept, which sends those of the parts.
    ASSERT_GE(m_closed.size(), 3);
    EXPECT_EQ(m_closed.mid(0, 3), (QList<QByteArray> {partChange(BankMSB, PresetMSB), partChange(BankLSB, 0),
                                                      partChange(Program, StartProgram)}));
    for (const QByteArray& message : m_closed.mid(3))
        EXPECT_GT(uint8_t(message.at(6)), Program) << "no other voice selection: " << message.toHex().data();
    EXPECT_EQ(rack().editByte(MixPart, Part, BankLSB), 0);
    EXPECT_TRUE(waitFor([&] { return m_voiceName->text() == m_startName; })) << m_voiceName->text().toStdString();

    EXPECT_EQ(quit(*m_program), 0);
}

TEST_F(VoiceListEndToEnd, OKKeepsTheNewVoiceAndTheStripNamesIt)
{
    ASSERT_TRUE(startProgram());
    browseThreeVoicesThenPress("OKButton");
    // OK sends the chosen voice once more, with its bank.
    EXPECT_EQ(m_closed, (QList<QByteArray> {partChange(BankMSB, PresetMSB), partChange(BankLSB, 1),
                                            partChange(Program, 1)}));
    EXPECT_EQ(rack().editByte(MixPart, Part, BankLSB), 1);
    EXPECT_EQ(rack().editByte(MixPart, Part, Program), 1);
    const QString newName = partVoiceName(1);
    EXPECT_TRUE(waitFor([&] { return m_voiceName->text() == newName; })) << m_voiceName->text().toStdString();
    EXPECT_TRUE(newName.contains("Chosen Key")) << newName.toStdString();

    EXPECT_EQ(quit(*m_program), 0);
}

} // namespace
