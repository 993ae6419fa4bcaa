#pragma once
// Records of a map's bulk definitions: output lists, their items, header and footer
// recognition, edit-buffer selection and requests.
#include <QByteArray>

#include <cstdint>
#include <vector>

// An address with the range it sweeps; each part holds the address length of its type.
struct BULK_ADRS {
    QByteArray address;
    QByteArray from;
    QByteArray to;
    int16_t type = 0;
};

struct BULKOUTITEM {
    int16_t libCateNo = 0;
    int16_t blkSize = 0;
    int controlSend = 1;
    BULK_ADRS header;
    BULK_ADRS footer;
    std::vector<BULK_ADRS> items;
    std::vector<BULK_ADRS> paramChanges;
};

struct BULKOUT {
    QByteArray name;
    std::vector<uint8_t> items;  // indexes into the output item list
};

// A header or footer the device sends; the framing tables keep a value in `category`.
struct HEADERCTR {
    uint8_t numberPosition = 0;
    uint8_t category = 0;
    BULK_ADRS adrs;
};

struct EDITBUFFSEL_DATA {
    int16_t value = -1;
    int16_t type = 0;
    QByteArray address;
    QByteArray data;
};

struct EDITBUFFSEL {
    int waitTime = 0;
    std::vector<EDITBUFFSEL_DATA> items;
};

struct BULKREQITEM {
    BULK_ADRS adrs;
    int mode = 0;  // nonzero: each answer is a header, data dumps and a footer
};

struct BULKREQ {
    QByteArray name;
    std::vector<BULKREQITEM> items;
};
