/*
 * Writes and reads small records as JSON through writeJsonRecord and readJsonRecord. Each record
 * type lists its members in one fields template, which serves both directions. Bad input raises a
 * RecordError that gives the path of the faulty value or says what the parser could not take.
 */
#include <gtest/gtest.h>

#include "engine/store/JsonRecord.h"

namespace {

struct Part {
    int id = 0;
    std::string name;
    bool unlocked = false;
    // The order of the calls is the order of the keys when writing; reading matches by name.
    template <class F>
    void fields(F& f) {
        f("id", id);
        f("name", name);
        f("unlocked", unlocked);
    }
};

struct Parts {
    std::vector<std::shared_ptr<Part>> data;
    float scale = 1;
    template <class F>
    void fields(F& f) {
        f("data", data);
        f("scale", scale);
    }
};

}  // namespace

TEST(JsonRecord, WritesCompactInDeclaredOrder) {
    Parts p;
    // Part is an aggregate, so it is built with braces first; make_shared itself initialises with
    // parentheses.
    p.data.push_back(std::make_shared<Part>(Part{-1, "Default", true}));
    p.data.push_back(std::make_shared<Part>(Part{2, "Zed \"Z\"", false}));
    EXPECT_EQ(engine::writeJsonRecord(p),
              R"({"data":[{"id":-1,"name":"Default","unlocked":true},{"id":2,"name":"Zed \"Z\"","unlocked":false}],"scale":1.0})");
}

TEST(JsonRecord, ReadsAnyOrderIgnoresUnknownAndKeepsDefaults) {
    Parts p;
    // The empty object still makes a Part, with its members at their defaults.
    engine::readJsonRecord(p, R"( { "extra": {"x": 1}, "data": [ {"unlocked": true, "colour": "red", "id": 7}, {} ] } )");
    ASSERT_EQ(p.data.size(), 2u);
    EXPECT_EQ(p.data[0]->id, 7);
    EXPECT_TRUE(p.data[0]->unlocked);
    EXPECT_EQ(p.data[0]->name, "");
    EXPECT_EQ(p.data[1]->id, 0);
    EXPECT_FALSE(p.data[1]->unlocked);
    EXPECT_EQ(p.scale, 1.0f);
}

TEST(JsonRecord, BadTextSaysWhatIsWrongAndWhere) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 1e400 overflows a double and fails in the parser, while 1e39 fits one but exceeds the float
    // limit of about 3.4e38, so only the check on the field catches it.
    const Case cases[] = {
        {R"({"data":[{"id":1},)", "not valid JSON"},
        {R"({"data":[{"id":"one"}]})", "$.data[0].id: expected an integer"},
        {R"({"data":{}})", "$.data: expected an array"},
        {R"([1,2])", "$: expected an object"},
        {R"({"data":[{"id":1e400}]})", "number overflow parsing '1e400'"},
        {R"({"data":[],"scale":1e39})", "$.scale: expected a number that fits a float"},
    };
    for (const Case& c : cases) {
        Parts p;
        try {
            engine::readJsonRecord(p, c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const engine::RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " gave: " << e.what();
        }
    }
}
