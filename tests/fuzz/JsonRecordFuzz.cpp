// libFuzzer: saved lists of items (the JSON records of the settings store). A bad text
// must be a RecordError; a good one writes out and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/JsonRecord.h"
#include "game/core/ListItemData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<ListItemData> list;
    try {
        list = ListItemData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::RecordError&) {
        return 0;
    }
    const std::string once = list->ToJson();
    if (ListItemData::FromJson(once)->ToJson() != once) std::abort();
    return 0;
}
