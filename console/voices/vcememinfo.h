#pragma once
// Records of the voice memory: categories, their blocks and their stored voices.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One block of a voice image.
struct VCEMEM_ADRS {
    QByteArray address;
    int offset = 0;  // in the image: the sum of the sizes of the rows before
    int type = 0;    // message type
};

// Two blocks that hold the same data.
struct VCEMEM_DUPLICATE_ADRS {
    QByteArray first;
    QByteArray second;
    int offset = 0;  // running sum of the first blocks' sizes
    int type = 0;
};

// Where a category keeps a text of its own in the device's memory (voice headers).
struct VCEMEM_MEM_INFO {
    int maxSize = 0;  // 0 for none
    QByteArray address;
    int16_t type = 0;
};

// One voice category; the whole record is handed to the bulk engine.
struct VCEMEM_INFO {
    int edit = 0;     // nonzero: gets a default image, its voices can be initialised
    int current = 0;  // nonzero: the edit buffer, no stored voices
    QString name;
    uint8_t categoryType = 0;
    QByteArray categoryAddress;
    uint8_t categoryNumber1 = 0;
    int16_t categoryNumber2 = 0;
    uint8_t nameType = 0;
    QByteArray nameAdrs;
    uint8_t nameLength = 0;
    int16_t nameNumber = 0;
    int nameDuplicate = 1;  // 0: names are unique within the category
    int16_t defaultVoice = 0;
    int16_t voiceNameDefLen = -1;  // -1: none; an initialised voice's name is cut to it
    int presetVoice = 0;           // nonzero: the voices go into the preset file
    int16_t bulkOutList = -1;
    uint8_t voiceNum = 0;
    uint8_t templateIndex = 0;  // library header template
    int imageSize = 0;
    std::vector<VCEMEM_ADRS> blocks;
    std::vector<QByteArray> images;  // voiceNum images of imageSize bytes; none for the edit buffer
};

struct VCEMEM_INIT_INFO {
    int category = 0;
    QByteArray image;
};

// The description handed out.
struct VCEMEM_CATEGORY {
    char name[64];
    uint8_t templateIndex;
    uint8_t voiceCount;
    int edit;
    int nameLength;
};
static_assert(sizeof(VCEMEM_CATEGORY) == 76, "the description keeps its 76-byte layout");

// A memory template of "voice_memory_template": read, not used elsewhere.
struct PARAM_BLKADRINFO {
    int first = 0;
    QByteArray addresses[4];
    int last = 0;
};
