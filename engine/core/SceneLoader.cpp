/*
 * Turns JSON descriptions into live objects in two passes. A Builder first makes objects and
 * components and reads plain field values, while reference fields queue a fixup that runs once the
 * tree exists, so a reference may point to something built later. Building from a scene or a
 * template shares this path, and a failure there discards the recorded roots, aborts the world's
 * build and rethrows. Copying works without the Builder: it mirrors the tree, then passes each
 * component's fields through save and load, with addresses standing in for ids. Both ways meet in
 * loadObjectRef, which only queues work and takes its lookup from the context it is given.
 */
#include "engine/core/SceneLoader.h"

#include <deque>
#include <map>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// One set of ids. Objects and components sit in separate maps, and an id used twice in the same
// map keeps the later entry. A template instance gets a scope without a parent, so its inner
// references cannot see ids of the scene around it.
struct Scope {
    std::map<std::string, Object*> objects;
    std::map<std::string, Component*> components;
    Scope* parent = nullptr;
};

// Counts the object itself and its ancestors: null gives 0, a root 1, a child of a root 2.
int nestingOf(const Object* o) {
    int n = 0;
    for (; o; o = o->parent()) ++n;
    return n;
}

// A key outside this list is an error, so a misspelled one is reported instead of ignored. "set"
// passes here but is refused later on an object that has no "template".
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "template", "set"};

class Builder {
public:
    Builder(World& w, std::string source) : world_(w) { sources_.push_back(std::move(source)); }

    World& world_;
    // A stack of file names. The last one is the file being read now, and fail() puts it in the
    // error.
    std::vector<std::string> sources_;
    // A deque, because push_back leaves existing elements where they are: the Scope pointers held
    // by callers and by queued fixups stay valid while templates add more scopes.
    std::deque<Scope> scopes_;
    // The objects created, parents before their children, in the order endBuild receives them.
    std::vector<Object*> made_;
    // What discard() takes back after a failure; children are not listed on their own.
    std::vector<Object*> roots_;
    // Reference assignments waiting for runFixups, in the order their fields were read. When two
    // of them set the same field, the later one wins.
    std::vector<std::function<void()>> fixups_;

    [[noreturn]] void fail(const std::string& path, const std::string& expected) const {
        throw SceneError(sources_.back(), path, expected);
    }

    Scope* newScope(Scope* parent) {
        scopes_.push_back(Scope{});
        scopes_.back().parent = parent;
        return &scopes_.back();
    }

    // Splits "@hand/Finger" into the id "hand" and the path "Finger"; without a slash the whole
    // body is the id. The innermost scope that knows the id decides, even if the path then leads
    // nowhere. Within a scope an object id hides an equal component id. Failure is a pair of
    // nulls, which the queued fixup turns into an error.
    std::pair<Object*, Component*> resolve(Scope* scope, const std::string& ref) const {
        if (ref.size() < 2 || ref[0] != '@') return {nullptr, nullptr};
        const std::string body = ref.substr(1);
        const size_t slash = body.find('/');
        const std::string id = body.substr(0, slash);
        for (Scope* s = scope; s; s = s->parent) {
            Object* o = nullptr;
            Component* c = nullptr;
            if (auto it = s->objects.find(id); it != s->objects.end()) o = it->second;
            else if (auto ic = s->components.find(id); ic != s->components.end()) {
                c = ic->second;
                o = &c->object();
            }
            if (!o) continue;
            if (slash != std::string::npos) {
                // The path leads to another object, so a component named by the id no longer
                // applies and is dropped.
                o = o->find(body.substr(slash + 1));
                c = nullptr;
            }
            return {o, c};
        }
        return {nullptr, nullptr};
    }

    // Touches only what the description mentions. A template instance relies on this: the function
    // runs once for the template's description and again for the instance's, and absent keys keep
    // the template's values.
    void readTransform(Object& o, const Json& desc, const std::string& path) {
        LoadContext ctx;
        ctx.world = &world_;
        auto readVec = [&](const char* key, Vec3& v) {
            if (!desc.contains(key)) return false;
            ctx.path = path + "." + key;
            try {
                FieldCodec<Vec3>::load(v, desc[key], ctx);
            } catch (const FieldError& e) {
                fail(e.path(), e.expected());
            }
            return true;
        };
        Vec3 v;
        if (readVec("position", v)) o.setLocalPosition(v);
        if (readVec("rotation", v)) o.setLocalRotation(euler(v));
        if (readVec("scale", v)) o.setLocalScale(v);
        if (desc.contains("name")) {
            if (!desc["name"].is_string()) fail(path + ".name", "a string");
            o.name = desc["name"].get<std::string>();
        }
        if (desc.contains("tag")) {
            if (!desc["tag"].is_string()) fail(path + ".tag", "a string");
            o.tag = desc["tag"].get<std::string>();
        }
        if (desc.contains("layer")) {
            // The type test comes first, so get<int> is not reached for a string or a fraction.
            if (!desc["layer"].is_number_integer() || desc["layer"].get<int>() < 0 || desc["layer"].get<int>() > 31)
                fail(path + ".layer", "a layer number from 0 to 31");
            o.layer = desc["layer"].get<int>();
        }
        if (desc.contains("active")) {
            if (!desc["active"].is_boolean()) fail(path + ".active", "true or false");
            o.setActive(desc["active"].get<bool>());
        }
    }

    // `skip` names members of `values` that are not fields (a component's type, id, enabled).
    void loadFields(Component& c, const Json& values, Scope* scope, const std::string& path, bool strict,
                    std::vector<std::string_view> skip = {}) {
        const ComponentType* type = c.type();
        LoadContext ctx;
        ctx.world = &world_;
        ctx.strict = strict;
        ctx.path = path;
        // Captures the scope by pointer and is copied into the fixups, so the Builder must outlive
        // them.
        ctx.resolveObject = [this, scope](const std::string& ref) { return resolve(scope, ref); };
        try {
            LoadVisitor v(values, ctx, std::move(skip));
            type->visitFields(c, v);
            v.checkUnknown();
        } catch (const FieldError& e) {
            fail(e.path(), e.expected());
        } catch (const ContentError& e) {
            fail(path, e.what());
        }
        // Copied now, because the fixup runs after sources_ has been popped, when back() would
        // name the enclosing file instead of the template.
        const std::string source = sources_.back();
        for (auto& f : ctx.fixups)
            fixups_.push_back([f, source] {
                try {
                    f();
                } catch (const FieldError& e) {
                    // A fixup knows the field's path but not its file; the file is added here.
                    throw SceneError(source, e.path(), e.expected());
                }
            });
    }

    void addComponents(Object& o, const Json& list, Scope* scope, const std::string& path) {
        if (!list.is_array()) fail(path, "an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string cpath = path + "[" + std::to_string(i) + "]";
            const Json& desc = list[i];
            if (!desc.is_object()) fail(cpath, "a component object");
            if (!desc.contains("type") || !desc["type"].is_string()) fail(cpath + ".type", "a component type name");
            const std::string typeName = desc["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::get().find(typeName);
            if (!type) fail(cpath + ".type", "a known component type (there is no component \"" + typeName + "\")");
            Component* c = o.addComponentByType(type->index, type->create());
            for (auto it = desc.begin(); it != desc.end(); ++it) {
                if (it.key() == "id") {
                    if (!it.value().is_string()) fail(cpath + ".id", "a string");
                    // Component ids share the scope with object ids, so "@pc" can name a component
                    // directly.
                    scope->components[it.value().get<std::string>()] = c;
                } else if (it.key() == "enabled") {
                    if (!it.value().is_boolean()) fail(cpath + ".enabled", "true or false");
                    c->setEnabled(it.value().get<bool>());
                }
            }
            // The fields straight from the description, without a copy of it.
            loadFields(*c, desc, scope, cpath, true, {"type", "id", "enabled"});
        }
    }

    // `depth` counts templates within templates, `level` objects within objects (a
    // template's own object is the instance's): both are bounded, so a scene nested
    // past them is refused before it runs the loader, or later a walk of the tree,
    // out of stack.
    Object* buildObject(const Json& desc, Object* parent, Scope* scope, const std::string& path, int depth,
                        int level) {
        // Scenes start at 0 and a directly instantiated template at 1; 16 passes and 17 fails.
        // This also ends the recursion of a template that contains itself.
        if (depth > 16) fail(path, "templates nested at most 16 deep");
        if (level > SceneLoader::kMaxNesting)
            fail(path, "objects nested at most " + std::to_string(SceneLoader::kMaxNesting) + " deep (children within children)");
        if (!desc.is_object()) fail(path, "an object");
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (!kObjectKeys.count(it.key()))
                fail(path + "." + it.key(), "a known object key (id, name, tag, layer, active, position, rotation, "
                                            "scale, components, children, template, set)");
        Object* o = nullptr;
        if (desc.contains("template")) {
            if (!desc["template"].is_string()) fail(path + ".template", "a template name");
            const std::string name = desc["template"].get<std::string>();
            if (!world_.content().hasTemplate(name))
                fail(path + ".template", "the name of a template (there is no template \"" + name + "\")");
            const Json& tj = world_.content().templateJson(name);
            // From here errors must name the template's file, and the path restarts at "$" because
            // it now points into that file. The pop below restores the instance's file before its
            // own keys are read.
            sources_.push_back(world_.content().templatePath(name).string());
            // The level is passed on unchanged, since the template's top object takes the
            // instance's place and adds no nesting.
            o = buildObject(tj, parent, newScope(nullptr), "$", depth + 1, level);
            sources_.pop_back();
        } else {
            // Checked before desc.value(), which throws a JSON type error of its own when the name
            // is not a string.
            if (desc.contains("name") && !desc["name"].is_string()) fail(path + ".name", "a string");
            o = &world_.createObject(desc.value("name", std::string("Object")), parent);
            made_.push_back(o);
            if (!parent) roots_.push_back(o);
            if (desc.contains("set")) fail(path + ".set", "no \"set\" outside a template instance");
        }
        // For an instance this comes after the template is built, so the instance's keys override
        // the template's.
        readTransform(*o, desc, path);
        if (desc.contains("id")) {
            if (!desc["id"].is_string()) fail(path + ".id", "a string");
            // For an instance this is the outer scope: the same object can have one id inside the
            // template and another outside it.
            scope->objects[desc["id"].get<std::string>()] = o;
        }
        if (desc.contains("components")) addComponents(*o, desc["components"], scope, path + ".components");
        if (desc.contains("children")) {
            const Json& ch = desc["children"];
            if (!ch.is_array()) fail(path + ".children", "an array of objects");
            for (size_t i = 0; i < ch.size(); ++i)
                buildObject(ch[i], o, scope, path + ".children[" + std::to_string(i) + "]", depth, level + 1);
        }
        // Comes last, so overrides beat the values read before, and their paths can also reach
        // children the instance itself added. References in them use the instance's ids, not the
        // template's.
        if (desc.contains("set")) applyOverrides(*o, desc["set"], scope, path + ".set");
        return o;
    }

    void applyOverrides(Object& o, const Json& set, Scope* scope, const std::string& path) {
        if (!set.is_object()) fail(path, "an object of child paths");
        for (auto it = set.begin(); it != set.end(); ++it) {
            const std::string p = path + "[\"" + it.key() + "\"]";
            Object* target = it.key().empty() ? &o : o.find(it.key());
            if (!target) fail(p, "a child path of the template (no child \"" + it.key() + "\")");
            if (!it.value().is_object()) fail(p, "an object of component types");
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                Component* c = nullptr;
                // Takes the first component of the named type; a second one of that type on the
                // same object is not reached.
                for (auto& comp : target->components())
                    if (comp->typeName() == ct.key()) {
                        c = comp.get();
                        break;
                    }
                if (!c) fail(p + "." + ct.key(), "a component of the template's object (it has no " + ct.key() + ")");
                if (!ct.value().is_object()) fail(p + "." + ct.key(), "an object of field values");
                const Json& values = ct.value();
                if (values.contains("enabled")) {
                    if (!values["enabled"].is_boolean()) fail(p + "." + ct.key() + ".enabled", "true or false");
                    c->setEnabled(values["enabled"].get<bool>());
                }
                loadFields(*c, values, scope, p + "." + ct.key(), true, {"enabled"});
            }
        }
    }

    // Call only when the whole tree is built. If a fixup throws, the rest do not run and the
    // caller discards the build.
    void runFixups() {
        for (auto& f : fixups_) f();
        fixups_.clear();
    }

    void discard() {
        // Newest root first, the reverse of creation.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) world_.discardUnbuilt(**it);
        roots_.clear();
    }
};

}  // namespace

std::vector<Object*> SceneLoader::build(World& world, const Json& scene, const std::string& source) {
    Builder b(world, source);
    world.beginBuild();
    try {
        if (!scene.is_object()) b.fail("$", "a scene object with \"objects\"");
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() == "generator") {
                if (!it.value().is_string()) b.fail("$.generator", "the path of the script that wrote the scene");
            } else if (it.key() != "objects" && it.key() != "comment") {
                b.fail("$." + it.key(), "only \"objects\" (and \"comment\", \"generator\")");
            }
        if (!scene.contains("objects") || !scene["objects"].is_array()) b.fail("$.objects", "an array of objects");
        Scope* root = b.newScope(nullptr);
        const Json& objects = scene["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            b.buildObject(objects[i], nullptr, root, "$.objects[" + std::to_string(i) + "]", 0, 1);
        b.runFixups();
    } catch (...) {
        b.discard();
        world.abortBuild();
        throw;
    }
    // The build is still open here; the caller closes it with World::endBuild, whereas
    // instantiateTemplate and copy do that themselves.
    return b.made_;
}

Object& SceneLoader::instantiateTemplate(World& world, const std::string& name, Object* parent) {
    // Tested before beginBuild, so there is nothing to undo when it throws.
    if (!world.content().hasTemplate(name)) throw ContentError("no template named \"" + name + "\"");
    Builder b(world, world.content().templatePath(name).string());
    world.beginBuild();
    Object* o = nullptr;
    try {
        // The level continues from the parent: under a child of a root, nestingOf gives 2 and the
        // new object counts as 3. Without a parent it is 1.
        o = b.buildObject(world.content().templateJson(name), parent, b.newScope(nullptr), "$", 1, nestingOf(parent) + 1);
        // buildObject records only parentless objects, so an instance placed under a parent is
        // added here for discard() to find if a fixup throws.
        if (parent) b.roots_.push_back(o);
        b.runFixups();
    } catch (...) {
        b.discard();
        world.abortBuild();
        throw;
    }
    world.endBuild(b.made_);
    return *o;
}

Object& SceneLoader::copy(World& world, const Object& original, Object* parent, const Vec3* position,
                          const Quat* rotation) {
    // Both maps lead from an original to its copy and are what remap consults below.
    std::map<const Object*, Object*> objects;
    std::map<const Component*, Component*> components;
    std::vector<Object*> made;
    world.beginBuild();
    std::function<Object*(const Object&, Object*)> mirror = [&](const Object& src, Object* into) {
        Object& o = world.createObject(src.name, into);
        made.push_back(&o);
        objects[&src] = &o;
        o.tag = src.tag;
        o.layer = src.layer;
        o.setLocalPosition(src.localPosition());
        o.setLocalRotation(src.localRotation());
        o.setLocalScale(src.localScale());
        o.setActive(src.activeSelf());
        for (auto& c : src.components()) {
            // Without a registered type there is nothing to create the copy from, and a component
            // already destroyed is not brought back.
            if (!c->type() || c->isDestroyed()) continue;
            Component* nc = o.addComponentByType(c->type()->index, c->type()->create());
            nc->setEnabled(c->enabled());
            components[c.get()] = nc;
        }
        for (auto& ch : src.children()) mirror(*ch, &o);
        return &o;
    };
    Object* root = mirror(original, parent);
    // Replaces the copied placement on the root only; the children keep their local transforms.
    if (position) root->setPosition(*position);
    if (rotation) root->setRotation(*rotation);
    std::vector<std::function<void()>> fixups;
    for (auto& [src, dst] : components) {
        SaveContext sc;
        // Makes saveObjectRef write addresses instead of paths, so a reference finds exactly its
        // target even when names repeat.
        sc.forCopy = true;
        SaveVisitor save(sc);
        // visitFields takes a non-const component because the same function also serves loading.
        src->type()->visitFields(const_cast<Component&>(*src), save);
        LoadContext lc;
        lc.world = &world;
        lc.strict = false;
        // References within the copied tree move to the copies, others stay. A copied gun that
        // refers to its own muzzle gets the new muzzle, but still refers to the same player
        // outside the tree. The maps are captured by reference, so the fixups have to run before
        // this function returns.
        lc.remap = [&](Object* o, Component* c) -> std::pair<Object*, Component*> {
            auto io = objects.find(o);
            Object* ro = io == objects.end() ? o : io->second;
            Component* rc = c;
            if (c)
                if (auto ic = components.find(c); ic != components.end()) rc = ic->second;
            return {ro, rc};
        };
        LoadVisitor load(save.out, lc);
        dst->type()->visitFields(*dst, load);
        for (auto& f : lc.fixups) fixups.push_back(f);
    }
    for (auto& f : fixups) f();
    world.endBuild(made);
    return *root;
}

// ---- untyped reference reading and writing ----

Json saveObjectRef(const Object* o, const Component* c, const SaveContext& sc) {
    if (!o) return nullptr;
    if (sc.forCopy) {
        Json j = Json::object();
        // Meaningful only within this process while the object lives; copy() reads it back at
        // once.
        j["object"] = reinterpret_cast<uintptr_t>(o);
        if (c) j["component"] = reinterpret_cast<uintptr_t>(c);
        return j;
    }
    // The component is not written: loading a plain object reference takes the first component of
    // the wanted type.
    return "@" + o->path();
}

void loadObjectRef(const Json& j, LoadContext& c, std::function<void(Object*, Component*)> assign) {
    if (j.is_null()) {
        // Even null is queued. Set directly, a null in an instance's "set" would be overwritten
        // later by the template's own queued reference.
        c.fixups.push_back([assign] { assign(nullptr, nullptr); });
        return;
    }
    // Accepted only with a remap, which copy() supplies; in a scene file this form falls through
    // to the error below.
    if (j.is_object() && j.contains("object") && c.remap) {
        Object* o = reinterpret_cast<Object*>(j["object"].get<uintptr_t>());
        Component* comp = j.contains("component") ? reinterpret_cast<Component*>(j["component"].get<uintptr_t>()) : nullptr;
        // Copied for the lambda, because the context is gone by the time the fixup runs.
        auto remap = c.remap;
        c.fixups.push_back([=] {
            auto r = remap(o, comp);
            assign(r.first, r.second);
        });
        return;
    }
    if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@')
        c.fail("a reference \"@id\" or \"@id/Child/Path\", or null");
    if (!c.resolveObject) c.fail("a reference that can be resolved here");
    const std::string ref = j.get<std::string>();
    const std::string path = c.path;
    auto resolver = c.resolveObject;
    c.fixups.push_back([=] {
        auto r = resolver(ref);
        if (!r.first) throw FieldError(path, "a reference to an existing object (nothing is named \"" + ref + "\")");
        assign(r.first, r.second);
    });
}

void FieldCodec<Prefab>::load(Prefab& p, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        p.name.clear();
        return;
    }
    if (!j.is_string()) c.fail("a template name");
    const std::string name = j.get<std::string>();
    // Without a world or content to ask, the name is taken unchecked.
    if (c.world && c.world->hasContent() && !c.world->content().hasTemplate(name))
        c.fail("the name of a template (there is no template \"" + name + "\")");
    p.name = name;
}

// Only the path is saved, so copying a component reads the file again through here. Without a
// world the path is set and the text left as it was.
void FieldCodec<TextAsset>::load(TextAsset& t, const Json& j, LoadContext& c) {
    if (!j.is_string()) c.fail("the path of a text file in the content folder");
    t.path = j.get<std::string>();
    if (!c.world) return;
    try {
        t.text = c.world->content().readText(t.path);
    } catch (const ContentError& e) {
        c.fail(std::string("a readable text file of the content (") + e.what() + ")");
    }
}

}  // namespace engine
