// The bound of the host's input waiting for its handler: messages and bytes.
#include "host/hostinputqueue.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Bounds are tested with a size that divides MaxBytes evenly: the first test expects the total to
// land exactly on the bound.
constexpr int kLongMessage = 64 * 1024;

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

QByteArray SysEx(int size)
{
    // The fill stays below 0x80, so it counts as data between the 0xF0 start and the 0xF7 end. The
    // size must be at least 2, or the two markers have no place of their own.
    QByteArray m(size, '\x11');
    m[0] = char(0xF0);
    m[size - 1] = char(0xF7);
    return m;
}

TEST(HostInputQueue, LongMessagesBeyondTheByteBoundAreDroppedWholeAndCounted)
{
    HostInputQueue queue;
    const int fit = int(HostInputQueue::MaxBytes / kLongMessage);
    for (int i = 0; i < fit; ++i)
        ASSERT_TRUE(queue.push(0, SysEx(kLongMessage))) << i;
    EXPECT_EQ(queue.bytes(), HostInputQueue::MaxBytes);
    EXPECT_FALSE(queue.push(1, SysEx(kLongMessage)));
    // Even three bytes are refused, because the total stands exactly at the bound.
    EXPECT_FALSE(queue.push(1, SysEx(3)));
    EXPECT_EQ(queue.dropped(), 2u);
    const HostInputQueue::Pending first = queue.take();
    EXPECT_EQ(first.input, 0);
    EXPECT_EQ(first.bytes.size(), kLongMessage);
    EXPECT_FALSE(queue.push(1, SysEx(kLongMessage + 1))) << "one byte more than the room";
    EXPECT_TRUE(queue.push(1, SysEx(kLongMessage))) << "taking one makes room for one";
    EXPECT_EQ(queue.dropped(), 3u);
}

TEST(HostInputQueue, ShortMessagesBeyondTheMessageBoundAreDropped)
{
    HostInputQueue queue;
    for (size_t i = 0; i < HostInputQueue::MaxMessages; ++i)
        ASSERT_TRUE(queue.push(0, QByteArray("\x90\x3C\x7F", 3)));
    EXPECT_FALSE(queue.push(0, QByteArray("\x90\x3C\x00", 3)));
    EXPECT_EQ(queue.dropped(), 1u);
    EXPECT_EQ(queue.bytes(), 3 * HostInputQueue::MaxMessages);
}

TEST(HostInputQueue, EachRunOfDropsIsReportedOnce)
{
    HostInputQueue queue;
    for (size_t i = 0; i < HostInputQueue::MaxBytes / kLongMessage; ++i)
        ASSERT_TRUE(queue.push(0, SysEx(kLongMessage)));
    // The list is shared by the whole file, so it is emptied before counting.
    warnings.clear();
    // The handler is process-wide, so it is put back before the expectations run.
    qInstallMessageHandler(recordWarning);
    for (int i = 0; i < 3; ++i)
        queue.push(0, SysEx(kLongMessage));
    // The room made here lets the next push succeed, which ends the first run. The push after that
    // is refused and opens a second run: 3 + 1 = 4 drops, two warnings.
    queue.take();
    queue.push(0, SysEx(kLongMessage));
    queue.push(0, SysEx(kLongMessage));
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(warnings.size(), 2) << "one run of three drops, then one of one";
    EXPECT_EQ(queue.dropped(), 4u);
}

} // namespace
