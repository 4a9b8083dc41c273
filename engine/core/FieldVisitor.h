#pragma once
// Each component and record declares its fields once, in a template
//   template <class F> void fields(F& f) { f("speed", speed); f("target", target); }
// and that one declaration serves scene loading, validation, copies and the state dump.
// Values travel as JSON; FieldCodec<T> says how a type is written and read.
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class World;

// A value that is not what the field expects; `path` is the JSON path of the value.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string path, std::string expected)
        : std::runtime_error(path + ": expected " + expected), path_(std::move(path)), expected_(std::move(expected)) {}
    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }

private:
    std::string path_;
    std::string expected_;
};

// What a reader needs besides the JSON: where it is (for errors), whether unknown or
// mistyped members are errors, and how object references are resolved.
class LoadContext {
public:
    World* world = nullptr;
    bool strict = true;
    std::string path = "$";

    // Resolves "@id" or "@id/Child/Path" to an object, and to a component when the id
    // names one; {null, null} when unknown. Set by the scene loader.
    std::function<std::pair<Object*, Component*>(const std::string&)> resolveObject;
    // Copies: maps an original object (and component) to its copy, or keeps it.
    std::function<std::pair<Object*, Component*>(Object*, Component*)> remap;
    // References are resolved once every object exists; the loader runs these then.
    std::vector<std::function<void()>> fixups;

    [[noreturn]] void fail(const std::string& expected) const { throw FieldError(path, expected); }

    // Runs f with `segment` appended to the path.
    template <class F>
    void at(std::string_view segment, F&& f) {
        // Cut back rather than copied: a scene's every field passes through here.
        const size_t saved = path.size();
        path += segment;
        f();
        path.resize(saved);
    }
};

class SaveContext {
public:
    // When set, references are written as addresses so a copy can remap them at once.
    bool forCopy = false;
};

template <class T, class Enable = void>
struct FieldCodec;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, const std::function<Json(const SaveContext&)>& save,
                       const std::function<void(const Json&, LoadContext&)>& load) = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        field(
            name, [&value](const SaveContext& sc) { return FieldCodec<T>::save(value, sc); },
            [&value](const Json& j, LoadContext& lc) { FieldCodec<T>::load(value, j, lc); });
    }
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.fields(v); };

// Writes the fields of a record into a JSON object, in declared order.
class SaveVisitor : public FieldVisitor {
public:
    explicit SaveVisitor(const SaveContext& ctx) : ctx_(ctx) {}
    void field(const char* name, const std::function<Json(const SaveContext&)>& save,
               const std::function<void(const Json&, LoadContext&)>&) override {
        out[name] = save(ctx_);
    }
    Json out = Json::object();

private:
    const SaveContext& ctx_;
};

// Reads the fields of a record from a JSON object. Absent members keep their defaults;
// unknown members are errors only in strict mode.
class LoadVisitor : public FieldVisitor {
public:
    // Members named in `skip` belong to the caller: read as absent, never unknown.
    LoadVisitor(const Json& in, LoadContext& ctx, std::vector<std::string_view> skip = {})
        : in_(in), ctx_(ctx), skip_(std::move(skip)) {}
    void field(const char* name, const std::function<Json(const SaveContext&)>&,
               const std::function<void(const Json&, LoadContext&)>& load) override {
        seen_.push_back(name);
        if (skipped(name)) return;
        auto it = in_.find(name);
        if (it == in_.end()) return;
        const size_t saved = ctx_.path.size();
        (ctx_.path += '.') += name;
        load(*it, ctx_);
        ctx_.path.resize(saved);
    }
    void checkUnknown() const {
        if (!ctx_.strict) return;
        for (auto it = in_.begin(); it != in_.end(); ++it) {
            if (skipped(it.key())) continue;
            bool known = false;
            for (const auto& s : seen_) known = known || s == it.key();
            if (!known) throw FieldError(ctx_.path + "." + it.key(), "a known field (no field named \"" + it.key() + "\")");
        }
    }

private:
    bool skipped(std::string_view key) const {
        for (std::string_view s : skip_)
            if (s == key) return true;
        return false;
    }
    const Json& in_;
    LoadContext& ctx_;
    std::vector<std::string_view> skip_;
    std::vector<std::string> seen_;
};

template <class T>
Json saveRecord(T& record, const SaveContext& ctx = {}) {
    SaveVisitor v(ctx);
    record.fields(v);
    return v.out;
}

template <class T>
void loadRecord(T& record, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("an object");
    LoadVisitor v(j, ctx);
    record.fields(v);
    v.checkUnknown();
}

// ---- codecs of the basic types ----

template <>
struct FieldCodec<bool> {
    static Json save(const bool& v, const SaveContext&) { return v; }
    static void load(bool& v, const Json& j, LoadContext& c) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer() && !c.strict) v = j.get<long long>() != 0;
        else c.fail("true or false");
    }
};

template <>
struct FieldCodec<int> {
    static Json save(const int& v, const SaveContext&) { return v; }
    static void load(int& v, const Json& j, LoadContext& c) {
        if (!j.is_number_integer()) c.fail("an integer");
        const long long x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) c.fail("an integer that fits 32 bits");
        v = int(x);
    }
};

template <>
struct FieldCodec<float> {
    static Json save(const float& v, const SaveContext&) { return double(v); }
    static void load(float& v, const Json& j, LoadContext& c) {
        // 1e39 is a double but no float: it would come out as infinity.
        if (!j.is_number() || !std::isfinite(j.get<float>())) c.fail("a number that fits a float");
        v = j.get<float>();
    }
};

template <>
struct FieldCodec<std::string> {
    static Json save(const std::string& v, const SaveContext&) { return v; }
    static void load(std::string& v, const Json& j, LoadContext& c) {
        if (!j.is_string()) c.fail("a string");
        v = j.get<std::string>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json save(const T& v, const SaveContext&) { return int(v); }
    static void load(T& v, const Json& j, LoadContext& c) {
        if (!j.is_number_integer()) c.fail("an integer (enumeration value)");
        v = T(j.get<int>());
    }
};

template <int N>
struct VecCodec {
    template <class V>
    static Json save(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(double(v[i]));
        return a;
    }
    template <class V>
    static void load(V& v, const Json& j, LoadContext& c) {
        if (!j.is_array() || j.size() != N) c.fail("an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number() || !std::isfinite(j[i].template get<float>()))
                c.fail("an array of " + std::to_string(N) + " numbers that fit a float");
            v[i] = j[i].template get<float>();
        }
    }
};
template <>
struct FieldCodec<Vec2> {
    static Json save(const Vec2& v, const SaveContext&) { return VecCodec<2>::save(v); }
    static void load(Vec2& v, const Json& j, LoadContext& c) { VecCodec<2>::load(v, j, c); }
};
template <>
struct FieldCodec<Vec3> {
    static Json save(const Vec3& v, const SaveContext&) { return VecCodec<3>::save(v); }
    static void load(Vec3& v, const Json& j, LoadContext& c) { VecCodec<3>::load(v, j, c); }
};
template <>
struct FieldCodec<Vec4> {
    static Json save(const Vec4& v, const SaveContext&) { return VecCodec<4>::save(v); }
    static void load(Vec4& v, const Json& j, LoadContext& c) { VecCodec<4>::load(v, j, c); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static Json save(const Quat& q, const SaveContext&) { return VecCodec<3>::save(eulerAngles(q)); }
    static void load(Quat& q, const Json& j, LoadContext& c) {
        Vec3 e;
        VecCodec<3>::load(e, j, c);
        q = euler(e);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json save(const std::vector<T>& v, const SaveContext& sc) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<T>::save(x, sc));
        return a;
    }
    static void load(std::vector<T>& v, const Json& j, LoadContext& c) {
        if (!j.is_array()) c.fail("an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            c.at("[" + std::to_string(i) + "]", [&] { FieldCodec<T>::load(v[i], j[i], c); });
    }
};

// Records (anything with fields()) nest as JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T>>> {
    static Json save(const T& v, const SaveContext& sc) { return saveRecord(const_cast<T&>(v), sc); }
    static void load(T& v, const Json& j, LoadContext& c) { loadRecord(v, j, c); }
};

// A record shared by several holders (a list and whoever picked an element of it);
// null reads and writes as null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<HasFields<T>>> {
    static Json save(const std::shared_ptr<T>& v, const SaveContext& sc) {
        return v ? saveRecord(*v, sc) : Json(nullptr);
    }
    static void load(std::shared_ptr<T>& v, const Json& j, LoadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto fresh = std::make_shared<T>();
        loadRecord(*fresh, j, c);
        v = std::move(fresh);
    }
};

// Reference codecs (RefField.h) need Object and Component; these do the untyped work.
Json saveObjectRef(const Object* o, const Component* c, const SaveContext& sc);
// Reads a reference value; `assign` runs once every object of the build exists.
void loadObjectRef(const Json& j, LoadContext& c, std::function<void(Object*, Component*)> assign);

}  // namespace engine
