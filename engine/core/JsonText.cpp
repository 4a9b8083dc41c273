#include "engine/core/JsonText.h"

namespace engine {

namespace {

// Finds where a text that the parser refused goes wrong: the parser's own error
// for a number that overflows says what but not where.
class WhereItFails : public nlohmann::json_sax<Json> {
public:
    size_t position = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // `at` is just past the token; the column shown is where the token starts.
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) override {
        position = at >= token.size() ? at - token.size() : 0;
        return false;
    }
};

void lineAndColumn(std::string_view text, size_t position, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The parser's message without its "[json.exception...] parse error at ...:" head and
// without the text it last read or a number it quotes.
std::string reasonOf(const std::string& message, bool parseError) {
    std::string r = message;
    if (const size_t at = r.find("parse error"); at != std::string::npos)
        if (const size_t colon = r.find(": ", at); colon != std::string::npos) r = r.substr(colon + 2);
    if (const size_t close = r.find("] "); r.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        r = r.substr(close + 2);
    if (const size_t quoted = r.find("; last read:"); quoted != std::string::npos) r.resize(quoted);
    // Other errors quote the text they stopped at (a number too large); a parse error's
    // other quotes are the grammar's own ("expected '['").
    if (const size_t quoted = r.find(" '"); !parseError && quoted != std::string::npos) r.resize(quoted);
    return r;
}

}  // namespace

Json parseJsonText(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        int line = 0, column = 0;
        lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        throw JsonTextError(std::string("not valid JSON (") + e.what() + ")", line, column, reasonOf(e.what(), true));
    } catch (const Json::exception& e) {
        WhereItFails sax;
        Json::sax_parse(text, &sax);
        int line = 0, column = 0;
        lineAndColumn(text, sax.position, line, column);
        throw JsonTextError("not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                                " (" + e.what() + ")",
                            line, column, reasonOf(e.what(), false));
    }
}

}  // namespace engine
