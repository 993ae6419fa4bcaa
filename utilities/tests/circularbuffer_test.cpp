/*
 * Exercises a fixed-size byte ring through its counts, its head and tail positions and the bytes
 * that come back. The single-threaded tests use small rings whose positions can be worked out by
 * hand, covering full, wrapped, discarded and refused transfers. The last test runs a writer
 * thread against a reader and compares a long generated sequence.
 */
#include "utilities/circularbuffer.h"

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Consecutive byte values, so lost or reordered bytes show up: counting(10, 4) is 10, 11, 12, 13.
std::vector<unsigned char> counting(int from, int count)
{
    std::vector<unsigned char> bytes(count);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(from));
    return bytes;
}

TEST(CircularBuffer, WriteStopsWhenFull)
{
    CircularBuffer ring(8);
    const auto bytes = counting(1, 10);
    EXPECT_EQ(ring.write(bytes.data(), 10), 8);
    EXPECT_EQ(ring.avail(), 8);
    // Head and tail meet when the ring is full as well as when it is empty, so avail() is what
    // tells the two apart.
    EXPECT_EQ(ring.head(), ring.tail());
    EXPECT_EQ(ring.write(bytes.data(), 1), 0);

    std::vector<unsigned char> out(10, 0);
    EXPECT_EQ(ring.read(out.data(), 10), 8);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 8), counting(1, 8));
    EXPECT_EQ(ring.avail(), 0);
    EXPECT_EQ(ring.read(out.data(), 1), 0);
}

TEST(CircularBuffer, WrappingWriteKeepsTheOrder)
{
    CircularBuffer ring(8);
    const auto first = counting(10, 6);
    const auto second = counting(20, 5);
    std::vector<unsigned char> out(7, 0);

    ASSERT_EQ(ring.write(first.data(), 6), 6);
    ASSERT_EQ(ring.read(out.data(), 4), 4);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 4), counting(10, 4));
    ASSERT_EQ(ring.write(second.data(), 5), 5);
    // Head stood at 6 and tail at 4. The five bytes go to slots 6, 7, 0, 1 and 2, which leaves
    // head at 3 and 2 + 5 = 7 bytes held.
    EXPECT_EQ(ring.head(), 3);
    EXPECT_EQ(ring.avail(), 7);

    ASSERT_EQ(ring.read(out.data(), 7), 7);
    const std::vector<unsigned char> expected = {14, 15, 20, 21, 22, 23, 24};
    EXPECT_EQ(out, expected);
    // Tail moves from 4 by 7 to 11, which is 3 in a ring of 8.
    EXPECT_EQ(ring.tail(), 3);
}

TEST(CircularBuffer, ContiguousOnlyForUnbrokenBytes)
{
    CircularBuffer ring(8);
    const auto filler = counting(0, 8);
    // head 1, tail 6, 3 bytes held: two before the end of the storage, one at its start.
    ASSERT_EQ(ring.write(filler.data(), 6), 6);
    // Discarding moves tail to 6 without a buffer, so that the next write straddles the end of the
    // storage.
    ASSERT_EQ(ring.read(nullptr, 6), 6);
    const auto held = counting(50, 3);
    ASSERT_EQ(ring.write(held.data(), 3), 3);
    ASSERT_EQ(ring.head(), 1);
    ASSERT_EQ(ring.tail(), 6);

    // Three bytes are held, but they lie in slots 6, 7 and 0, so no single pointer can cover them.
    EXPECT_EQ(ring.contiguous(3), nullptr);
    unsigned char* two = ring.contiguous(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two[0], 50);
    EXPECT_EQ(two[1], 51);
    EXPECT_EQ(ring.avail(), 3) << "a view consumes nothing";

    EXPECT_EQ(ring.read(nullptr, 2), 2);
    EXPECT_EQ(ring.tail(), 0);
    unsigned char* start = ring.contiguous(1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*start, 52);
    // The first view began at slot 6, so six bytes before it is slot 0.
    EXPECT_EQ(start, two - 6) << "the view is the start of the storage";
    EXPECT_EQ(ring.contiguous(2), nullptr) << "more than is held";
}

TEST(CircularBuffer, NullDestinationDiscards)
{
    CircularBuffer ring(16);
    const auto bytes = counting(0, 12);
    ring.write(bytes.data(), 12);
    EXPECT_EQ(ring.read(nullptr, 5), 5);
    EXPECT_EQ(ring.avail(), 7);
    unsigned char next = 0;
    ASSERT_EQ(ring.read(&next, 1), 1);
    EXPECT_EQ(next, 5);
    // Of 12 bytes, 5 were discarded and 1 was read, so a request for 100 yields the 6 left.
    EXPECT_EQ(ring.read(nullptr, 100), 6);
}

TEST(CircularBuffer, RefusesSizesAndLengthsOfZeroOrBelow)
{
    unsigned char byte = 7;
    for (int32_t size : {0, -1, -4096}) {
        SCOPED_TRACE(size);
        CircularBuffer empty(size);
        EXPECT_EQ(empty.size(), 0);
        EXPECT_EQ(empty.write(&byte, 1), 0);
        EXPECT_EQ(empty.read(&byte, 1), 0);
        EXPECT_EQ(empty.contiguous(1), nullptr);
        EXPECT_EQ(empty.avail(), 0);
    }

    CircularBuffer ring(8);
    ASSERT_EQ(ring.write(&byte, 1), 1);
    // INT32_MIN is included because it has no positive counterpart, so a length check that negates
    // would fail on it.
    for (int32_t length : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ring.write(&byte, length), 0);
        EXPECT_EQ(ring.read(&byte, length), 0);
        EXPECT_EQ(ring.contiguous(length), nullptr);
        EXPECT_EQ(ring.avail(), 1);
    }
    // Unlike a null destination in read, which discards, a null source stores nothing.
    EXPECT_EQ(ring.write(nullptr, 4), 0) << "nothing to copy from";
    EXPECT_EQ(ring.avail(), 1);
}

// One writer and one reader with uneven chunk sizes; every byte must arrive once, in order.
TEST(CircularBuffer, OneWriterOneReaderKeepTheByteSequence)
{
    // Over two million bytes through 1021 slots wrap the ring about 2054 times, at offsets that
    // shift against the chunk sizes.
    constexpr int64_t Total = 1 << 21;
    CircularBuffer ring(1021);
    // The added i >> 8 changes the pattern from one run of 256 bytes to the next, so a slip of
    // exactly 256 bytes is noticed too.
    auto byteAt = [](int64_t i) { return static_cast<unsigned char>((i * 131 + (i >> 8)) & 0xFF); };

    std::thread writer([&] {
        std::vector<unsigned char> chunk(700);
        int64_t sent = 0;
        for (int round = 0; sent < Total; ++round) {
            const int32_t want = static_cast<int32_t>(std::min<int64_t>(1 + (round * 37) % 700, Total - sent));
            for (int32_t k = 0; k < want; ++k)
                chunk[k] = byteAt(sent + k);
            int32_t done = 0;
            while (done < want) {
                // The ring may take just part of a chunk, so the rest is offered again from where
                // it stopped.
                const int32_t stored = ring.write(chunk.data() + done, want - done);
                if (stored == 0)
                    std::this_thread::yield();
                done += stored;
            }
            sent += want;
        }
    });

    int64_t received = 0;
    int64_t mismatches = 0;
    std::vector<unsigned char> in(900);
    for (int round = 0; received < Total; ++round) {
        const int32_t want = 1 + (round * 53) % 900;
        int32_t got = 0;
        if (round % 3 == 0) {
            // Null when fewer bytes are held or they wrap; got then stays 0, and the next round
            // uses read, which can cross the end.
            if (const unsigned char* view = ring.contiguous(want)) {
                std::copy(view, view + want, in.begin());
                // The view is copied out first, because this read frees its slots for the writer
                // to overwrite.
                got = ring.read(nullptr, want);
            }
        } else {
            got = ring.read(in.data(), want);
        }
        if (got == 0)
            std::this_thread::yield();
        // Compared by absolute position in the sequence, so one lost byte would upset the
        // comparisons after it too.
        for (int32_t k = 0; k < got; ++k)
            mismatches += in[k] != byteAt(received + k);
        received += got;
    }
    writer.join();

    EXPECT_EQ(received, Total);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ring.avail(), 0);
}

} // namespace
