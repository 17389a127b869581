/*
 * Runs the calls and listeners stored in an event, and converts the calls to and from content
 * values. Reading a call resolves its target object, then a component on it, then checks the
 * operation and its argument count. Errors travel as strings, an empty one meaning success, and
 * the output is assigned only after the last check. Calls added directly through addCall skip
 * those checks, so invoke still looks at the error of each call it makes.
 */
#include "platform/scene_event.h"

#include "platform/content_codec.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zubo {

void SceneEvent::invoke() {
    // Copies: a handler may change this event (or destroy its owner's fields).
    std::vector<EventCall> calls = calls_;
    std::vector<std::function<void()>> listeners = listeners_;
    for (const EventCall& call : calls) {
        // Looked up inside the loop, not beforehand, so a target destroyed by an earlier call of
        // the same invoke is skipped as well.
        Component* target = call.target.get();
        if (!target) continue;
        auto err = target->engine().call(*target, call.operation, call.args);
        if (!err.empty())
            target->engine().services().log().error("event call \"" + call.operation + "\" on \"" +
                                                    target->object().name() + "\": " + err);
    }
    for (const auto& listener : listeners) listener();
}

std::string FieldCodec<EventCall>::read(const Value& v, EventCall& out) {
    ValueMapReader r;
    SceneObject* object = nullptr;
    std::string component, op;
    if (!(r.open(v, "a call {target, component, op, args}", {"target", "component", "op", "args"}) &&
          r.opt("component", component) && r.req("op", op)))
        return r.error();
    const Value* target = r.find("target");
    // A missing target, a value of another type and a null reference all leave object null and end
    // in the same error.
    if (auto* o = target ? target->as<SceneObject*>() : nullptr) object = *o;
    if (!object) return "target: a reference to an object";
    std::vector<Value> args;
    if (const Value* a = r.find("args")) {
        auto* l = a->as<Value::List>();
        if (!l) return "args: a list";
        args = *l;
    }
    Component* found = nullptr;
    for (const auto& c : object->components()) {
        const TypeInfo* t = c->type();
        // Without a component name, the first component offering the operation wins. With a name,
        // the first of that type wins even if it lacks the operation, which is then reported as an
        // "op" error below.
        if (t && (component.empty() ? t->operation(op) != nullptr : t->name == component)) {
            found = c.get();
            break;
        }
    }
    if (!found) {
        if (component.empty())
            return "target: an object with a component that has the operation \"" + op + "\" (\"" + object->name() +
                   "\" has none)";
        return "component: a \"" + component + "\" on \"" + object->name() + "\"";
    }
    const OperationInfo* info = found->type()->operation(op);
    if (!info) return "op: an operation of \"" + found->type()->name + "\" (\"" + op + "\" is not one)";
    // Only the number of arguments is compared, not their types. Leaving out "args" counts as an
    // empty list, so it suits only operations of arity 0.
    if (info->arity != int(args.size()))
        return "args: " + std::to_string(info->arity) + " argument" + (info->arity == 1 ? "" : "s") + " for \"" + op +
               "\"";
    out.target = found;
    out.operation = op;
    out.args = std::move(args);
    return {};
}

Value FieldCodec<EventCall>::write(const EventCall& c) {
    Component* t = c.target.get();
    // A call whose target is gone is written with a null target and no component, a form that read
    // refuses.
    Value::Map m{{"target", t ? &t->object() : static_cast<SceneObject*>(nullptr)}};
    if (t && t->type()) m.emplace_back("component", t->type()->name);
    m.emplace_back("op", c.operation);
    m.emplace_back("args", Value::List(c.args));
    return m;
}

std::string FieldCodec<SceneEvent>::read(const Value& v, SceneEvent& out) {
    std::vector<EventCall> calls;
    auto err = FieldCodec<std::vector<EventCall>>::read(v, calls);
    // A value that is no list gets a description of the expected shape; for a list, the inner
    // error says more and is passed on.
    if (!err.empty()) return v.as<Value::List>() ? err : "a list of calls {target, component, op, args}";
    out.setCalls(std::move(calls));
    return {};
}

Value FieldCodec<SceneEvent>::write(const SceneEvent& e) {
    return FieldCodec<std::vector<EventCall>>::write(e.calls());
}

}  // namespace zubo
