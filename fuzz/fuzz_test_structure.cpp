// Feeds arbitrary bytes to the integrity test's walk over the chain of blocks, as a whole file.

#include "FuzzContainer.h"
#include "container/IntegrityTest.h"
#include "support/Stream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static pyxa::fuzz::TFuzzContainer state("walk");
    {
        pyxa::TFileStream file(state.Container.FileName(), pyxa::TFileMode::Create);
        file.Write(data, static_cast<int64_t>(size));
    }
    pyxa::TestStructure(state.Container);
    return 0;
}
