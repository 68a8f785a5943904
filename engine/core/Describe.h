/*
 * Picks a FieldCodec from a member's type at compile time and wraps it behind untyped pointers.
 * TypeInfo::Field pairs a function that finds the member with the ops from FieldOpsFor; reading a
 * described object looks its JSON keys up among those fields and runs the ops, which recurse
 * through arrays and nested objects. References to scene objects are recorded during the read and
 * assigned later, so the fields must stay where they are until then. TypeInfo::Method likewise
 * turns a member function into a callable taking an untyped object and argument.
 */
#pragma once

// Included by the .cpp files that describe types: defines how fields are read from scene files
// and copied by Instantiate, and how named methods are called.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/CloneContext.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SmallVector.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

using Json = nlohmann::json;

// Names of an enumeration's values in scene files. Specialise with
//   static constexpr std::pair<const char*, int> values[] = {{"Invasion", 0}, ...};
// Without it, enumerations are written as integers.
template <class E>
struct EnumNames {};

// How a field of type T is read and copied. Specialise for new field types.
template <class T>
struct FieldCodec;

// A JSON number a float holds; a larger one would make the conversion undefined, so readers refuse it.
inline bool FitsFloat(const Json& v) {
    if (!v.is_number()) return false;
    // Read as a double first: 1e39 is finite there but above FLT_MAX, about 3.4e38, and is refused
    // before it is converted.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

namespace detail {

// A type with a static Describe that is not a component; a field refers to a component through Ref
// instead of holding it by value.
template <class T>
concept DescribedValue = !std::is_base_of_v<Component, T> && requires(TypeInfo<T> & t) {
    T::Describe(t);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T, std::size_t N>
struct IsVector<SmallVector<T, N>> : std::true_type {
    using Element = T;
};

inline void ReadFloats(const Json& value, float* out, std::size_t count, ReadContext& context, const char* what) {
    // The code below relies on Fail not returning, or value[i] would run past a short array. The
    // codecs here pass a local array, so the field keeps its old value when a later element is
    // refused.
    if (!value.is_array() || value.size() != count) context.Fail(what, value);
    for (std::size_t i = 0; i < count; ++i) {
        if (!FitsFloat(value[i])) context.Fail(what, value);
        out[i] = value[i].get<float>();
    }
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* TypeName = "a boolean";
    static void Read(const Json& v, bool& out, ReadContext& c) {
        if (!v.is_boolean()) c.Fail(TypeName, v);
        out = v.get<bool>();
    }
    static void Copy(const bool& from, bool& to, CloneContext&) { to = from; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static constexpr const char* TypeName = "an integer";
    static void Read(const Json& v, T& out, ReadContext& c) {
        if (!v.is_number_integer()) c.Fail(TypeName, v);
        // Unsigned values have their own branch because one above the int64 maximum would not
        // survive get<std::int64_t>. For a std::uint8_t, 300 is refused here against 255, while -1
        // takes the other branch and falls below the minimum of 0.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) c.Fail("an integer in range", v);
            out = static_cast<T>(u);
        } else {
            const auto i = v.get<std::int64_t>();
            // The upper bound is compared as unsigned because the maximum of std::uint64_t would
            // turn into -1 as an int64. The i > 0 test keeps negative numbers out of that
            // comparison, where they would look huge.
            if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                c.Fail("an integer in range", v);
            }
            out = static_cast<T>(i);
        }
    }
    static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static constexpr const char* TypeName = "a number";
    static void Read(const Json& v, T& out, ReadContext& c) {
        if (!v.is_number()) c.Fail(TypeName, v);
        // A double field takes a JSON number as it is; a float has to pass FitsFloat first.
        if constexpr (sizeof(T) < sizeof(double)) {
            if (!FitsFloat(v)) c.Fail("a number within the range of a float", v);
        }
        out = v.get<T>();
    }
    static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* TypeName = "a text";
    static void Read(const Json& v, std::string& out, ReadContext& c) {
        if (!v.is_string()) c.Fail(TypeName, v);
        out = v.get<std::string>();
    }
    static void Copy(const std::string& from, std::string& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Vector2> {
    static constexpr const char* TypeName = "[x, y]";
    static void Read(const Json& v, Vector2& out, ReadContext& c) {
        float f[2];
        detail::ReadFloats(v, f, 2, c, TypeName);
        out = Vector2(f[0], f[1]);
    }
    static void Copy(const Vector2& from, Vector2& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr const char* TypeName = "[x, y, z]";
    static void Read(const Json& v, Vector3& out, ReadContext& c) {
        float f[3];
        detail::ReadFloats(v, f, 3, c, TypeName);
        out = Vector3(f[0], f[1], f[2]);
    }
    static void Copy(const Vector3& from, Vector3& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Vector4> {
    static constexpr const char* TypeName = "[x, y, z, w]";
    static void Read(const Json& v, Vector4& out, ReadContext& c) {
        float f[4];
        detail::ReadFloats(v, f, 4, c, TypeName);
        out = Vector4(f[0], f[1], f[2], f[3]);
    }
    static void Copy(const Vector4& from, Vector4& to, CloneContext&) { to = from; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static constexpr const char* TypeName = "Euler angles [x, y, z]";
    static void Read(const Json& v, Quaternion& out, ReadContext& c) {
        float f[3];
        detail::ReadFloats(v, f, 3, c, TypeName);
        out = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static void Copy(const Quaternion& from, Quaternion& to, CloneContext&) { to = from; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static constexpr const char* TypeName = "a colour [r, g, b, a] or \"#rrggbbaa\"";
    static void Read(const Json& v, Color& out, ReadContext& c) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // The shape test must come before the parsing, since std::stoi throws on text without
            // digits. With it passed, "#ff8000" gives 255/255, 128/255 and 0/255, about (1, 0.5,
            // 0), and its seven characters mean an alpha of 1.
            const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                                 s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!shapeOk) c.Fail(TypeName, v);
            auto channel = [&](std::size_t at) {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            out = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
            return;
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) c.Fail(TypeName, v);
        // Alpha starts at 1, so an array of three numbers gives an opaque colour.
        float f[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!FitsFloat(v[i])) c.Fail(TypeName, v);
            f[i] = v[i].get<float>();
        }
        out = Color(f[0], f[1], f[2], f[3]);
    }
    static void Copy(const Color& from, Color& to, CloneContext&) { to = from; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static constexpr const char* TypeName = "a name or number of the enumeration";
    static void Read(const Json& v, E& out, ReadContext& c) {
        using U = std::underlying_type_t<E>;
        // Numbers are accepted even when the enumeration has names, and are checked against the
        // range of the underlying type, not against the listed values.
        if (v.is_number_integer()) {
            U raw{};
            FieldCodec<U>::Read(v, raw, c);
            out = static_cast<E>(raw);
            return;
        }
        if constexpr (requires { EnumNames<E>::values; }) {
            if (v.is_string()) {
                const std::string s = v.get<std::string>();
                for (const auto& [name, value] : EnumNames<E>::values) {
                    if (s == name) {
                        out = static_cast<E>(value);
                        return;
                    }
                }
                // Built only on the way to failing, so that the error can list the accepted names,
                // as in "one of A, B".
                std::string names;
                for (const auto& [name, value] : EnumNames<E>::values)
                    names += (names.empty() ? "" : ", ") + std::string(name);
                c.Fail("one of " + names, v);
            }
        }
        c.Fail(TypeName, v);
    }
    static void Copy(const E& from, E& to, CloneContext&) { to = from; }
};

// Arrays: std::vector, or SmallVector for short lists built without the heap; the same in files.
template <class V>
struct ArrayCodec {
    using T = typename detail::IsVector<V>::Element;
    static constexpr const char* TypeName = "an array";
    static void Read(const Json& v, V& out, ReadContext& c) {
        if (!v.is_array()) c.Fail(TypeName, v);
        // Clearing before the resize gives fresh elements. A described value keeps the fields its
        // object does not name, so old elements would show through.
        out.clear();
        out.resize(v.size());  // sized first: deferred references keep element addresses
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Adds the index to the place errors are reported at: "[2]" for the third element.
            PlaceScope place(c, "[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(v[i], out[i], c);
        }
    }
    static void Copy(const V& from, V& to, CloneContext& context) {
        to.resize(from.size());
        // Elements go through their own codec, so references inside them are remapped to the
        // copied tree.
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], context);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> : ArrayCodec<std::vector<T>> {};
template <class T, std::size_t N>
struct FieldCodec<SmallVector<T, N>> : ArrayCodec<SmallVector<T, N>> {};

namespace detail {

// "@Path/To/Object", "@Path/To/Object:Type", "prefab:name" or null.
template <class T>
void ReadReference(const Json& v, Ref<T>& out, ReadContext& c) {
    // Null and prefab references are settled at once; an "@" path is only recorded, as the object
    // it names may not exist yet.
    constexpr bool wantsObject = std::is_same_v<T, GameObject>;
    const char* expected = wantsObject ? "a reference \"@Path\" or \"prefab:name\" or null"
                                       : "a reference \"@Path\", \"@Path:Type\", \"prefab:name\" or null";
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) c.Fail(expected, v);
    const std::string text = v.get<std::string>();
    if (text.rfind("prefab:", 0) == 0) {
        GameObject* prefab = c.Prefab(std::string_view(text).substr(7));
        if constexpr (wantsObject) {
            out = prefab;
        } else {
            T* component = prefab->GetComponent<T>();
            if (!component) c.Fail("a prefab with the component this field needs", v);
            out = component;
        }
        return;
    }
    if (text.size() < 2 || text[0] != '@') c.Fail(expected, v);
    PendingReference pending;
    const std::size_t colon = text.find(':');
    // For "@A/B:Door" the colon is at 4, so the path is the 3 characters after "@", "A/B", and the
    // component type is "Door". Without a colon the path runs to the end.
    pending.path = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    if (colon != std::string::npos) pending.componentType = text.substr(colon + 1);
    if (wantsObject && !pending.componentType.empty()) c.Fail("a reference to an object, without a component", v);
    // Taken now, because the PlaceScopes that describe this position have ended by the time assign
    // runs.
    pending.place = c.Place();
    // The address is held until the reference is resolved, so the object or array containing the
    // field must not move or die before then.
    Ref<T>* field = &out;
    // Returns an empty text on success, otherwise the reason the target does not fit.
    pending.assign = [field](GameObject* object, Component* component) -> std::string {
        if constexpr (wantsObject) {
            *field = object;
            return "";
        } else {
            // A component named in the file may be of another type, so the cast is checked; with
            // none named, the object is asked for one of the field's type.
            T* typed = component ? dynamic_cast<T*>(component) : object->GetComponent<T>();
            if (!typed) {
                return component ? "expected a component of the field's type, found one of another type"
                                 : "expected an object with a component of the field's type, found one without";
            }
            *field = typed;
            return "";
        }
    };
    c.Defer(std::move(pending));
}

}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* TypeName = "a reference";
    static void Read(const Json& v, Ref<T>& out, ReadContext& c) { detail::ReadReference(v, out, c); }
    // A reference into the tree being copied comes out pointing at the copy; null and outside
    // references stay as they are.
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& context) { to = context.Remap(from); }
};

template <>
struct FieldCodec<Event> {
    static constexpr const char* TypeName = "an array of listeners {\"target\", \"method\", \"arg\"}";
    static void Read(const Json& v, Event& out, ReadContext& c);
    static void Copy(const Event& from, Event& to, CloneContext& context);
};

// Value types described with fields, written as objects: {"Damage": 10, "Owner": "@Player"}.
template <detail::DescribedValue T>
struct FieldCodec<T> {
    static constexpr const char* TypeName = "an object";
    static void Read(const Json& v, T& out, ReadContext& c) {
        if (!v.is_object()) c.Fail(TypeName, v);
        // Fields the file does not name are left alone, so they keep the value out already had.
        const TypeInfo<T>& info = TypeInfo<T>::Get();
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Keys such as "//note" serve as comments in the file and are skipped.
            if (it.key().rfind("//", 0) == 0) continue;
            const FieldInfo* field = info.FindField(it.key());
            // Opened before the unknown-field check, so that error carries the key's place too.
            PlaceScope place(c, it.key());
            if (!field) c.Fail("expected a field of " + info.name() + ", found unknown field '" + it.key() + "'");
            // access gives the member's address and the ops cast it back to the member's type;
            // both were set by the same Field call, so the types agree.
            field->ops->read(it.value(), field->access(&out), c);
        }
    }
    static void Copy(const T& from, T& to, CloneContext& context) {
        TypeInfo<T>::Get().CopyFields(&from, &to, context);
    }
};

template <class T>
const FieldOps& FieldOpsFor() {
    // One table per field type, built on first use and kept to the end of the program, so a
    // FieldInfo can hold its address. The pointers handed to it must really point at a T.
    static const FieldOps ops{
        [](const Json& v, void* field, ReadContext& c) { FieldCodec<T>::Read(v, *static_cast<T*>(field), c); },
        [](const void* from, void* to, CloneContext& context) {
            FieldCodec<T>::Copy(*static_cast<const T*>(from), *static_cast<T*>(to), context);
        },
        FieldCodec<T>::TypeName};
    return ops;
}

namespace detail {

template <class F>
struct MemberFunction;
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
// Const methods take over the traits of non-const ones, so both kinds can be registered.
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};

// P comes without const or reference, so a method taking const std::string& reports "a text". A
// type not listed here needs a TypeInfo to supply its name.
template <class P>
std::string ParameterTypeName() {
    if constexpr (std::is_same_v<P, bool>)
        return "a boolean";
    else if constexpr (std::is_same_v<P, int>)
        return "an integer";
    else if constexpr (std::is_same_v<P, float>)
        return "a number";
    else if constexpr (std::is_same_v<P, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<P, GameObject*>)
        return "an object";
    else
        return TypeInfo<P>::Get().name();
}

}  // namespace detail

template <class T>
template <class M, class C>
TypeInfo<T>& TypeInfo<T>::Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "a field of the type or of a base");
    FieldInfo info;
    info.name = std::move(name);
    // Goes to T first and then to C, so a member inherited from a base is found at the right
    // offset even when T has several bases.
    info.access = [member](void* p) -> void* { return &(static_cast<C&>(*Self(p)).*member); };
    info.ops = &FieldOpsFor<M>();
    AddField(std::move(info));
    return *this;
}

template <class T>
template <class F>
TypeInfo<T>& TypeInfo<T>::Method(std::string name, F method) {
    using Traits = detail::MemberFunction<F>;
    using C = typename Traits::Class;
    using R = typename Traits::Result;
    using Args = typename Traits::Arguments;
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "a method of the type or of a base");
    static_assert(std::tuple_size_v<Args> <= 1, "named methods take no argument or one");
    auto info = std::make_unique<MethodInfo>();
    info->name = name;
    info->id = Name(name);
    if constexpr (std::tuple_size_v<Args> == 1) {
        using P = std::remove_cvref_t<std::tuple_element_t<0, Args>>;
        // Marks the method as needing an argument; Behaviour::InvokeRepeating tests this to refuse
        // it.
        info->parameter = TypeIdOf<P>();
        info->parameterTypeName = detail::ParameterTypeName<P>();
    } else {
        info->parameterTypeName = "nothing";
    }
    info->call = [method](void* p, const void* arg) {
        C& self = static_cast<C&>(*Self(p));
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (std::tuple_size_v<Args> == 1) {
                using P = std::remove_cvref_t<std::tuple_element_t<0, Args>>;
                // arg must point to a P. Its const is cast away so that a method taking P& can be
                // bound as well as one taking P or const P&; through P& the method writes to the
                // caller's value.
                return (self.*method)(*const_cast<P*>(static_cast<const P*>(arg)));
            } else {
                (void)arg;
                return (self.*method)();
            }
        };
        if constexpr (std::is_same_v<R, Routine>) {
            // Calling the method is therefore enough to start its routine, which StartRoutine by
            // name relies on. On an inactive object StartRoutine logs a warning and does not pass
            // the routine to the scheduler.
            static_cast<Behaviour&>(*Self(p)).StartRoutine(invoke());
        } else {
            invoke();
        }
    };
    AddMethod(std::move(info));
    return *this;
}

}  // namespace engine
