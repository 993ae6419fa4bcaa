/*
 * Keeps settings made on the shared loopback driver from reaching the next test, and builds byte
 * arrays from plain integers without casts.
 */
#pragma once
// The loopback reset around each back-end test.
#include "transport/tests/heldwinmidi.h"

#include "platform/midiloopback.h"

#include <gtest/gtest.h>

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { midiLoopback().reset(); }
    void TearDown() override { midiLoopback().reset(); }
};

inline QByteArray qbytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}
