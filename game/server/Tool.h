#pragma once

// Tool::Clone copies fields between records by name. C++ has no reflection,
// so a record takes part by declaring its fields:
//
//     struct Stats {
//         int level = 0;
//         std::string name;
//         static constexpr auto Fields() {
//             return std::make_tuple(ZorvelFW::Field("level", &Stats::level),
//                                    ZorvelFW::Field("name", &Stats::name));
//         }
//     };
//
// For every source field, the target field of the same name (if any) is set:
// a field whose type declares Fields() on both sides is copied field by field
// (recursively), a std::unique_ptr to such a record is created in the target
// when empty and filled the same way (an empty source pointer empties the
// target), and any other field is assigned when its types allow it (values,
// strings, containers, std::function). Fields whose types do not fit are left
// alone, as a field missing from the target is.

#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

namespace ZorvelFW {

template <class Owner, class Member>
struct FieldRef {
    const char* name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr FieldRef<Owner, Member> Field(const char* name, Member Owner::*member) {
    return {name, member};
}

template <class T>
concept DeclaresFields = requires {
    T::Fields();
};

class Tool {
public:
    template <class Source, class Target>
    requires DeclaresFields<Source> && DeclaresFields<Target>
    static void Clone(const Source& sourceObj, Target& targetObj) {
        std::apply(
            [&](const auto&... sourceFields) {
                (CopyField(sourceObj, targetObj, sourceFields), ...);
            },
            Source::Fields());
    }

private:
    template <class T>
    struct IsUniquePtr : std::false_type {};
    template <class T>
    struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {
        using element = T;
    };

    template <class Source, class Target, class SourceField>
    static void CopyField(const Source& sourceObj, Target& targetObj, const SourceField& sf) {
        std::apply(
            [&](const auto&... targetFields) {
                (CopyIfSameName(sourceObj.*(sf.member), targetObj, sf.name, targetFields), ...);
            },
            Target::Fields());
    }

    template <class S, class Target, class TargetField>
    static void CopyIfSameName(const S& value, Target& targetObj, const char* name,
                               const TargetField& tf) {
        if (std::strcmp(name, tf.name) != 0)
            return;
        Assign(value, targetObj.*(tf.member));
    }

    template <class S, class T>
    static void Assign(const S& value, T& target) {
        if constexpr (DeclaresFields<S> && DeclaresFields<T>) {
            Clone(value, target);
        } else if constexpr (IsUniquePtr<S>::value && IsUniquePtr<T>::value) {
            using SE = typename IsUniquePtr<S>::element;
            using TE = typename IsUniquePtr<T>::element;
            if constexpr (DeclaresFields<SE> && DeclaresFields<TE>) {
                if (!value) {
                    target.reset();
                    return;
                }
                if (!target)
                    target = std::make_unique<TE>();
                Clone(*value, *target);
            }
        } else if constexpr (std::is_assignable_v<T&, const S&>) {
            target = value;
        }
    }
};

}  // namespace ZorvelFW
