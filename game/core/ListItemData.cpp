#include "game/core/ListItemData.h"

#include "engine/store/JsonRecord.h"

std::string ListItemData::ToJson() const { return engine::writeJsonRecord(const_cast<ListItemData&>(*this)); }

std::shared_ptr<ListItemData> ListItemData::FromJson(std::string_view text) {
    auto list = std::make_shared<ListItemData>();
    engine::readJsonRecord(*list, text);
    // A null element is not an item; the list must stay a list of records.
    for (size_t i = 0; i < list->data.size(); ++i)
        if (!list->data[i]) throw engine::RecordError("$.data[" + std::to_string(i) + "]: expected an object");
    return list;
}

ListItemData ListItemData::Copy() const {
    ListItemData out;
    for (const auto& item : data) out.data.push_back(std::make_shared<ItemData>(*item));
    return out;
}
