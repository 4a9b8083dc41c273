/*
 * Turns lines of JSON into a time-ordered list of pointer events, or throws at the first line it
 * cannot use. loadFile reads the file into a string, the string overload of parse wraps it in a
 * stream, and the stream overload does the checking, so each way in obeys the same rules. Nothing
 * is returned until the whole input has passed.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace {

// The range test is negated so that NaN, which fails every comparison, is refused too. It looks at
// the double, before narrowing: 1e300 is refused here and never overflows the float.
float number(const Json& line, const char* key, const std::string& source, int n) {
    auto it = line.find(key);
    if (it == line.end()) throw InputScriptError(source, n, std::string("missing \"") + key + "\"");
    if (!it->is_number() || !(std::abs(it->get<double>()) <= kMaxPointerCoordinate))
        throw InputScriptError(source, n, std::string("\"") + key + "\" must be a number of pixels from -100000 to 100000");
    return it->get<float>();
}

}  // namespace

InputScript InputScript::parse(std::istream& in, const std::string& source) {
    InputScript script;
    std::string text;
    // Counts blank lines as well, so that the number in an error matches the line in a text
    // editor.
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json line;
        try {
            line = parseJsonText(text);
        } catch (const JsonTextError& e) {
            throw InputScriptError(source, n, e.what());
        }
        if (!line.is_object()) throw InputScriptError(source, n, "expected a JSON object");
        PointerEvent e;
        auto t = line.find("t");
        if (t == line.end()) throw InputScriptError(source, n, "missing \"t\" (seconds of game time)");
        if (!t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0)
            throw InputScriptError(source, n, "\"t\" must be a number of seconds, 0 or more");
        e.time = t->get<double>();
        auto type = line.find("type");
        if (type == line.end() || !type->is_string())
            throw InputScriptError(source, n, "missing \"type\" (down, move, up or click)");
        const std::string name = type->get<std::string>();
        if (name == "click") {
            e.type = PointerEvent::Type::Click;
            auto target = line.find("target");
            if (target == line.end() || !target->is_string() || target->get<std::string>().empty())
                throw InputScriptError(source, n, "a click needs \"target\", the name of a control");
            e.target = target->get<std::string>();
        } else {
            if (name == "down") e.type = PointerEvent::Type::Down;
            else if (name == "move") e.type = PointerEvent::Type::Move;
            else if (name == "up") e.type = PointerEvent::Type::Up;
            else throw InputScriptError(source, n, "unknown \"type\" \"" + name + "\" (down, move, up or click)");
            // Braces evaluate left to right, so when both are missing the error names x.
            e.position = {number(line, "x", source, n), number(line, "y", source, n)};
        }
        script.events.push_back(std::move(e));
    }
    // Lines may come in any order of time. A plain sort could swap a down and an up that share t =
    // 1, hence the stable one.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const PointerEvent& a, const PointerEvent& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    std::istringstream in(text);
    return parse(in, source);
}

InputScript InputScript::loadFile(const std::string& path) {
    std::string text;
    const std::string problem = readTextFile(path, text, kInputScriptLimit);
    if (!problem.empty()) throw InputScriptError(path, 0, "the input file " + problem);
    return parse(text, path);
}

}  // namespace engine
