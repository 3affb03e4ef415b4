#pragma once
// Opening accepts index documents of at most the given size for the life of the object, so that a
// test of the bound needs no gigabytes.

#include "container/CompressedIndex.h"

#include <cstdint>

namespace pyxa::test {

class IndexDocumentLimit {
public:
    explicit IndexDocumentLimit(int64_t bytes) { LimitIndexDocumentsTo(bytes); }
    ~IndexDocumentLimit() { LimitIndexDocumentsTo(-1); }
    IndexDocumentLimit(const IndexDocumentLimit&) = delete;
    IndexDocumentLimit& operator=(const IndexDocumentLimit&) = delete;
};

}  // namespace pyxa::test
