// Compare mode and the edit voice's name: the name that the swap brings into the edit
// buffer is announced, and a name box that writes back what it is told writes nothing.
#include "console/tests/api/apifixture.h"
#include "console/tests/api/recordingservices.h"
#include "console/tests/fixtures/recordingport.h"
#include "utilities/iterlavoicedata.h"

#include <QStringList>

namespace {

constexpr int kNormalUser1 = 0;
constexpr int kVoice = 5;
constexpr int kNormalType = 0;
// A parameter change of the normal edit voice's name characters (41 00 00-09).
constexpr char kNameWrite[] = "F0 7D 10 5A 41 00 0";

class CompareName : public ApiFixture {
protected:
    void SetUp() override
    {
        ApiFixture::SetUp();
        api->MAPI_setPortAccessor(&port, nullptr, 0, &services);
        voices().setVoiceName(kNormalUser1, kVoice, QStringLiteral("Stored"));
        ASSERT_TRUE(voices().loadVoice(kNormalUser1, kVoice, false));
        voices().createVoiceNameNotifiers();
        voices().setEditVoiceName(QStringLiteral("Edited"), kNormalType);
        ASSERT_EQ(voices().editVoiceName(), "Edited");
        QCoreApplication::sendPostedEvents();
        voices().setDocumentDirty(false);
        port.messages.clear();
        // The toolbar's name box: shows each announced name without the stored padding and
        // writes what it shows back, as if the user had typed it.
        QObject::connect(&companion(), &TerlaIMemAPIQObject::editVoiceNameChanged, &companion(),
                         [this](const QString& name, int type) {
                             announced << name.trimmed();
                             voices().setEditVoiceName(name.trimmed(), type);
                         });
    }
    ITerlaVoiceData& voices() { return *dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()); }
    QByteArrayList NameWrites() const
    {
        QByteArrayList writes;
        for (const QByteArray& message : port.messages)
            if (message.startsWith(kNameWrite))
                writes << message;
        return writes;
    }

    RecordingPort port;
    RecordingServices services;
    QStringList announced;
};

TEST_F(CompareName, TheSwapAnnouncesTheStoredNameAndWritesNoName)
{
    voices().setCompareMode(true);
    EXPECT_EQ(voices().editVoiceName().trimmed(), "Stored") << "stored names are padded with spaces";
    EXPECT_TRUE(announced.contains("Stored")) << "the box is told of the stored voice's name";
    EXPECT_TRUE(NameWrites().isEmpty()) << NameWrites().join('\n').constData();
    EXPECT_FALSE(voices().documentDirty()) << "comparing is no edit";

    announced.clear();
    port.messages.clear();
    voices().setCompareMode(false);
    EXPECT_EQ(voices().editVoiceName().trimmed(), "Edited");
    EXPECT_TRUE(announced.contains("Edited"));
    EXPECT_TRUE(NameWrites().isEmpty()) << NameWrites().join('\n').constData();
}

TEST_F(CompareName, ANameTypedAfterTheSwapIsWritten)
{
    voices().setCompareMode(true);
    voices().setCompareMode(false);
    port.messages.clear();
    voices().setEditVoiceName(QStringLiteral("Typed"), kNormalType);
    EXPECT_EQ(voices().editVoiceName(), "Typed");
    EXPECT_FALSE(NameWrites().isEmpty());
}

} // namespace
