#pragma once
// Plain records (anything with fields()) as JSON text: written compact, members in
// declared order; read leniently: members in any order, unknown members ignored,
// absent members left at their defaults. A value of the wrong kind or text that is
// not JSON is a RecordError that says where.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Json.h"
#include "engine/core/JsonText.h"

namespace engine {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
std::string writeJsonRecord(T& record) {
    return saveRecord(record).dump();
}

template <class T>
void readJsonValue(T& record, const Json& json) {
    LoadContext ctx;
    ctx.strict = false;
    try {
        loadRecord(record, json, ctx);
    } catch (const FieldError& e) {
        throw RecordError(e.what());
    }
}

template <class T>
void readJsonRecord(T& record, std::string_view text) {
    Json json;
    try {
        json = parseJsonText(text);
    } catch (const JsonTextError& e) {
        throw RecordError(e.what());
    }
    readJsonValue(record, json);
}

}  // namespace engine
